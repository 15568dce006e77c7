/*
 * Builds a caption for the current picture record and stores it in a separate INI file in the
 * settings directory. The section is the picture's full path with native separators, and the key
 * is "Caption". screenSaverIniPath and screenSaverCaption both feed addToScreenSaver, which does
 * the reading and writing.
 */
#include "ui/pictures/screen_saver_caption.h"

#include "core/ini_settings.h"
#include "store/field_names.h"
#include "store/rules/picture_files.h"
#include "store/engine/table.h"

#include <QDir>

namespace zaf::gui {

QString screenSaverIniPath()
{
    return QDir(settingsDirectory()).filePath(QStringLiteral("QuorvaneSS.INI"));
}

QString screenSaverCaption(const QString& title, const QString& owner, const QString& location,
                           const QString& dateTime)
{
    const QChar quote = QLatin1Char('"');
    return quote + title + quote + QStringLiteral(" by ") + owner + QStringLiteral(", taken in ") + location +
           QStringLiteral(" on ") + dateTime;
}

bool addToScreenSaver(store::Table& pictures)
{
    if (!pictures.isOpen() || pictures.isEmpty())
        return false;
    // An empty path from pictureFilePath counts as no usable file, so nothing is written.
    const QString path = store::pictureFilePath(pictures[fld::FileName].asString());
    if (path.isEmpty())
        return false;
    IniFile ini(screenSaverIniPath());
    // Loading before setting keeps every other picture's section when the whole file is saved
    // back.
    ini.load();
    ini.setValue(QDir::toNativeSeparators(path), QStringLiteral("Caption"),
                 screenSaverCaption(pictures[fld::Title].asString(), pictures[fld::OwnerName].asString(),
                                    pictures[fld::Location].asString(), pictures[fld::DateTime].displayText()));
    return ini.save();
}

} // namespace zaf::gui
