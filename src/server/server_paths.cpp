#include "server/server_paths.h"

#include <QStringList>

namespace zaf::server {

bool plainLevel(const QString& level)
{
    if (level.isEmpty() || level == QLatin1String("..") || level == QLatin1String("."))
        return false;
    for (QChar c : level) {
        // A colon makes a drive letter or a stream name on some systems; control characters
        // have no business in a file name that travels between installations.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20 ||
            c.unicode() == 0x7f)
            return false;
    }
    return true;
}

QStringList confinedLevels(const QString& name)
{
    QString text = name;
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (text.startsWith(QLatin1Char('/')) || text.contains(QLatin1Char(':')))
        return {};
    QStringList levels;
    for (const QString& level : text.split(QLatin1Char('/'))) {
        // "a//b" and "a/./b" name the same file as "a/b"; they are no way out.
        if (level.isEmpty() || level == QLatin1String("."))
            continue;
        if (!plainLevel(level))
            return {};
        levels.append(level);
    }
    return levels;
}

QString confinedPath(const QString& directory, const QString& name)
{
    const QStringList levels = confinedLevels(name);
    if (levels.isEmpty() || directory.isEmpty())
        return {};
    return directory + levels.join(QLatin1Char('/'));
}

QString remoteName(const QString& name)
{
    return confinedLevels(name).join(QLatin1Char('/'));
}

QString remotePicturePath(const QString& name)
{
    const QString remote = remoteName(name);
    return remote.isEmpty() ? QString() : QLatin1String(RemoteUserData) + QLatin1Char('/') + remote;
}

QStringList diverLevels(const QString& userName, const QString& email)
{
    const QStringList levels = {userName.left(2), userName + QLatin1Char('_') + email};
    for (const QString& level : levels)
        if (!plainLevel(level))
            return {};
    return levels;
}

QString diverRemoteDirectory(const QString& userName, const QString& email)
{
    const QStringList levels = diverLevels(userName, email);
    return levels.isEmpty() ? QString() : QLatin1String(RemoteUserData) + QLatin1Char('/') + levels.join(QLatin1Char('/'));
}

} // namespace zaf::server
