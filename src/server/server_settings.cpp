/*
 * Builds the sharing server's connection settings. load() starts from defaults() and then reads
 * each key of the server section of the settings file. Any key that is missing, blank or, for a
 * port, not a usable port number keeps its default. webAddress() builds the news-page address from
 * the host and web port in force.
 */
#include "server/server_settings.h"

#include "core/ini_settings.h"

namespace zaf::server {
namespace {

int portValue(const IniFile& ini, const char* key, int fallback)
{
    bool ok = false;
    const int port = ini.value(QLatin1String(ServerSettingsSection), QLatin1String(key)).trimmed().toInt(&ok);
    // Only 1 to 65535 is accepted, after trimming: " 2121 " gives 2121, while "0", "70000" or
    // "abc" give the fallback.
    return ok && port > 0 && port < 65536 ? port : fallback;
}

QString textValue(const IniFile& ini, const char* key, const QString& fallback)
{
    const QString text = ini.value(QLatin1String(ServerSettingsSection), QLatin1String(key)).trimmed();
    // A value made only of spaces trims to empty and so counts as unset.
    return text.isEmpty() ? fallback : text;
}

} // namespace

ServerSettings ServerSettings::defaults()
{
    ServerSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.databasePort = 3307;
    s.ftpPort = 2121;
    s.webPort = 8407;
    s.user = QStringLiteral("zaf");
    s.password = QStringLiteral("vospelk");
    s.database = QStringLiteral("zaf");
    return s;
}

ServerSettings ServerSettings::load()
{
    const ServerSettings d = defaults();
    IniFile ini(quorvaneIniPath());
    ini.load();
    ServerSettings s;
    s.host = textValue(ini, "Host", d.host);
    s.databasePort = portValue(ini, "Database Port", d.databasePort);
    s.ftpPort = portValue(ini, "FTP Port", d.ftpPort);
    s.webPort = portValue(ini, "Web Port", d.webPort);
    s.user = textValue(ini, "User", d.user);
    s.password = textValue(ini, "Password", d.password);
    s.database = textValue(ini, "Database", d.database);
    return s;
}

QString ServerSettings::webAddress() const
{
    return QStringLiteral("http://%1:%2/").arg(host).arg(webPort);
}

} // namespace zaf::server
