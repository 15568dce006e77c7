#pragma once

#include <QString>

namespace zaf::store {
class Table;
}

namespace zaf::gui {

/// The full path of "QuorvaneSS.INI", in the settings directory beside "Quorvane.INI".
QString screenSaverIniPath();

/// The caption the screen saver shows under a picture:
/// "Title" by Owner, taken in Location on date.
QString screenSaverCaption(const QString& title, const QString& owner, const QString& location,
                           const QString& dateTime);

/// "Add to Screen Saver": writes the current picture record's caption under the section of
/// its file's full path, key "Caption". Nothing for no record or a name outside the pictures
/// directory; a file that cannot be written is let go. True when it was written.
bool addToScreenSaver(store::Table& pictures);

} // namespace zaf::gui
