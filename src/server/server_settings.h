#pragma once

#include <QString>

namespace zaf::server {

/// Where the sharing server is and how to log on to it. The same host serves the database,
/// the file area and the news pages. Read from section "Sharing Server" of "Quorvane.INI";
/// what is not set there names the local server kit on this computer.
struct ServerSettings {
    QString host;
    int databasePort = 0;
    int ftpPort = 0;
    int webPort = 0;
    QString user;
    QString password;
    QString database;

    /// The settings in force: the settings file over the defaults.
    static ServerSettings load();
    /// The local server kit's values (tools/server_kit uses the same ones).
    static ServerSettings defaults();
    /// "http://host:port/" of the news pages.
    QString webAddress() const;
};

/// The section of "Quorvane.INI" that holds the server settings.
inline constexpr const char* ServerSettingsSection = "Sharing Server";

} // namespace zaf::server
