#pragma once

#include <QString>
#include <QStringList>

namespace zaf::server {

/// The shared account's home on the sharing server.
inline constexpr const char* RemoteHome = "/home/zaf";
/// The divers' shared files: pictures, published sites, debug data.
inline constexpr const char* RemoteUserData = "/home/zaf/user_data";
/// "upgrade.txt" and the update files.
inline constexpr const char* RemoteUpdates = "/home/zaf/update0.6x";

/// The levels of a name that came from the server, a record or an import, with backslashes
/// and forward slashes both separating levels; empty when the name would leave the directory
/// it is meant for: an absolute path, a drive letter, a ".." level, a control character, or
/// nothing left to name.
QStringList confinedLevels(const QString& name);

/// The file `name` below `directory` (which ends in a separator); empty when the name is not
/// confined, so nothing outside the directory is ever read or written through it.
QString confinedPath(const QString& directory, const QString& name);

/// The name with forward slashes, as the server stores it below "/home/zaf/user_data";
/// empty when the name is not confined.
QString remoteName(const QString& name);

/// "/home/zaf/user_data/" + `name` with forward slashes; empty when the name is not confined.
QString remotePicturePath(const QString& name);

/// Whether a name is one plain directory or file name: not empty, not "." or "..", without
/// a separator, a colon or a control character.
bool plainLevel(const QString& level);

/// The two levels of a diver's own directory: the first two characters of the user name,
/// then user name + "_" + e-mail address. Empty when either would not be one plain level.
QStringList diverLevels(const QString& userName, const QString& email);

/// "/home/zaf/user_data/" + the diver's two levels; empty when they are not plain levels.
QString diverRemoteDirectory(const QString& userName, const QString& email);

} // namespace zaf::server
