#pragma once

#include <QString>
#include <QStringList>

namespace zaf {

/// The program directory: where the diver's tables, pictures, help and generated site live.
/// Always ends in a separator, so paths are built by plain concatenation.
QString programDirectory();
/// Sets the program directory; a separator is appended when missing.
void setProgramDirectory(const QString& dir);
/// The default home when none is given: the per-user data directory ("~/.local/share/zaf/").
QString defaultProgramDirectory();

/// The folders that may hold the data shipped with the program (help table, web templates,
/// background pictures), in the order they are searched: the build tree when the program runs
/// from it, share/zaf beside the installed program, then the system's data folders.
QStringList shippedDataDirectories();

/// The fixed sub-directories, each ending in a separator.
QString dataDirectory();       ///< data/
QString backupDirectory();     ///< data/backup/
QString picturesDirectory();   ///< pictures/
QString helpDirectory();       ///< help/
QString templatesDirectory();  ///< web_templates/
QString htmlDirectory();       ///< HTML/
QString exportDirectory();     ///< export/
QString backgroundsDirectory();///< backgrounds/
QString updateDirectory();     ///< update/

} // namespace zaf
