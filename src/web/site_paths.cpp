/*
 * Works out where the site lives locally and on the web, which template file to use, and the file
 * name of each record's page.
 */
#include "web/site_paths.h"

#include "core/program_dir.h"
#include "server/server_paths.h"

#include <QFileInfo>

namespace zaf::web {

QString siteDirectory(const QString& userName, const QString& email)
{
    const QStringList levels = server::diverLevels(userName, email);
    // No levels means the name or address was refused, and callers treat the empty result as no
    // site.
    if (levels.isEmpty())
        return {};
    return htmlDirectory() + levels.join(QLatin1Char('/')) + QLatin1Char('/');
}

QString publishedAddress(const QString& webAddress, const QString& userName, const QString& email)
{
    QString address = webAddress;
    if (!address.endsWith(QLatin1Char('/')))
        address += QLatin1Char('/');
    // For the name "Ann Lee" and address e, the path is "An/Ann%20Lee_e/".
    QString path = userName.left(2) + QLatin1Char('/') + userName + QLatin1Char('_') + email + QLatin1Char('/');
    path.replace(QLatin1Char(' '), QLatin1String("%20"));
    return address + QStringLiteral("zaf/user_data/") + path + QStringLiteral("index.html");
}

QString templatePath(const QString& fileName)
{
    const QString custom = templatesDirectory() + QStringLiteral("custom/") + fileName;
    if (QFileInfo(custom).isFile())
        return custom;
    return templatesDirectory() + fileName;
}

QString pageFileName(const QString& prefix, const QString& key)
{
    const QString name = prefix + key.trimmed() + QStringLiteral(".html");
    return server::plainLevel(name) ? name : QString();
}

} // namespace zaf::web
