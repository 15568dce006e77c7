/*
 * Checks ServerSettings::load against an empty settings directory and against a written settings
 * file. Absent values take the defaults, user and database default to "zaf", and ports that are
 * out of range or not numbers fall back to the defaults.
 */
#include "core/ini_settings.h"
#include "server/server_settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zaf;
using namespace zaf::server;

namespace {

// Points the settings directory at a temporary one for the guard's lifetime and resets it to empty
// on destruction, so a test never reads settings from outside.
struct SettingsDirGuard {
    QTemporaryDir dir;
    SettingsDirGuard() { setSettingsDirectory(dir.path()); }
    ~SettingsDirGuard() { setSettingsDirectory({}); }
    void write(const QByteArray& text)
    {
        QFile f(quorvaneIniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
};

} // namespace

TEST(ServerSettings, NothingConfiguredNamesTheLocalKit)
{
    SettingsDirGuard guard;
    const ServerSettings s = ServerSettings::load();
    const ServerSettings d = ServerSettings::defaults();
    EXPECT_EQ(s.host, d.host);
    EXPECT_EQ(s.databasePort, d.databasePort);
    EXPECT_EQ(s.ftpPort, d.ftpPort);
    EXPECT_EQ(s.user, QStringLiteral("zaf"));
    // The default web address is built from the default host and web port.
    EXPECT_EQ(s.webAddress(), QStringLiteral("http://127.0.0.1:8407/"));
}

TEST(ServerSettings, TheSettingsFileOverridesAndBadPortsFallBack)
{
    SettingsDirGuard guard;
    // FTP Port 70000 is above 65535 and Web Port is not a number, so both fall back to the
    // defaults, while Database Port 3306 is taken.
    guard.write("[Sharing Server]\r\nHost=dive-club.example\r\nDatabase Port=3306\r\n"
                "FTP Port=70000\r\nWeb Port=abc\r\nPassword=secret\r\n");
    const ServerSettings s = ServerSettings::load();
    EXPECT_EQ(s.host, QStringLiteral("dive-club.example"));
    EXPECT_EQ(s.databasePort, 3306);
    EXPECT_EQ(s.ftpPort, ServerSettings::defaults().ftpPort);
    EXPECT_EQ(s.webPort, ServerSettings::defaults().webPort);
    EXPECT_EQ(s.password, QStringLiteral("secret"));
    // The file names no database, so the default stays.
    EXPECT_EQ(s.database, QStringLiteral("zaf"));
}
