#pragma once

#include <QString>
#include <QStringList>

namespace zaf::server {

/// The stamps this program was shipped with; "upgrade.txt" is compared against them.
struct InstalledStamps {
    static QString program() { return QStringLiteral("May 19 12:00"); }
    static QString help() { return QStringLiteral("May 19 12:00"); }
    static QString templates() { return QStringLiteral("Nov 22 22:15"); }
    static QString updater() { return QStringLiteral("Nov 14 14:59"); }
};

/// What one reading of "upgrade.txt" found: which parts have an update and its stamp (at
/// most 20 characters each).
struct UpdateList {
    bool help = false;
    bool templates = false;
    bool updater = false;
    bool program = false;
    /// A "ZAF.EXE" line named the installed program's stamp.
    bool programIsLatest = false;
    QString helpStamp;
    QString templatesStamp;
    QString updaterStamp;
    QString programStamp;

    /// Reads one line: a component's name, one separator character and its stamp. Names are
    /// found whatever their letter case; the stamp is taken from the line as written.
    void readLine(const QString& line);
};

/// Reads "upgrade.txt" as raw bytes (lines end in CR LF or LF); `stop` is asked before each
/// line and ends the reading early when it answers true.
template <typename Stop>
UpdateList readUpdateList(const QByteArray& text, Stop stop)
{
    UpdateList list;
    for (const QByteArray& line : text.split('\n')) {
        if (stop())
            break;
        list.readLine(QString::fromLatin1(line.endsWith('\r') ? line.chopped(1) : line));
    }
    return list;
}

} // namespace zaf::server
