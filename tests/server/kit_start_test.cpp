// Starting the sharing server kit again: what kit.env says must be where the kit listens.
#include "qstring_printer.h"

#include "server/curl_ftp_client.h"
#include "server/sql_connection.h"
#include "support/ftp_kit.h"
#include "support/test_kit.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace zaf;
using namespace zaf::server;
using namespace zaf::test;

namespace {

// Gives an empty array when the file cannot be opened, so a kit.env that is missing before the
// start and after it still compares equal instead of stopping the test.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates before writing so that putting back a shorter saved text leaves no tail of a longer
// one; a failed open fails the running test, and ASSERT_TRUE returns from this helper only, not
// from the test.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

TEST(KitStart, OtherPortsWhileTheKitRunsAreRefusedAndItsSettingsKept)
{
    const std::optional<ServerSettings> kit = TestKit::settings();
    if (!kit) {
        if (TestKit::required())
            FAIL() << "ZAF_TEST_KIT_DIR names no running sharing server kit";
        GTEST_SKIP() << "no sharing server kit: set ZAF_TEST_KIT_DIR to a running kit or run scripts/test.sh";
    }
    const QString env = TestKit::dir() + QStringLiteral("/kit.env");
    // The bytes of kit.env before start.sh runs are kept for two uses: to check that the refused
    // start changed nothing, and to write them back afterwards.
    const QByteArray before = readAll(env);
    QStringList ports{QStringLiteral("--ports")};
    // Three ports from freeLocalPort follow --ports, so start.sh is asked to move a kit that is
    // already running.
    for (int i = 0; i < 3; ++i)
        ports << QString::number(freeLocalPort());

    QProcess start;
    start.start(QStringLiteral(ZAF_SOURCE_DIR "/tools/server_kit/start.sh"), QStringList{TestKit::dir()} + ports);
    ASSERT_TRUE(start.waitForFinished(60000));
    const QByteArray after = readAll(env);
    // The restore comes before every EXPECT so that a failing check still leaves kit.env as it was
    // for the tests that follow.
    writeAll(env, before); // the other tests keep their kit whatever happened

    EXPECT_NE(start.exitCode(), 0) << "started on " << ports.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(start.readAllStandardError().contains("stop it")) << "says how to change the ports";
    EXPECT_EQ(after, before);
    // Still where kit.env says.
    std::unique_ptr<SqlConnection> db = makeMariaDbConnection();
    // Connecting with the settings read before the start shows the kit still answers where kit.env
    // says.
    EXPECT_TRUE(db->connect(*kit)) << db->errorText().toStdString();
}

TEST(KitStart, APidFileNamingAnotherProcessDoesNotPassForTheServer)
{
    FtpKit kit;
    ZAF_REQUIRE_FTP_KIT(kit);
    // The kit is stopped first so that its pid file can be overwritten with the number of a live
    // process that is not the server.
    kit.stop();
    // The server is gone and its number now belongs to some other program.
    QProcess other;
    other.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(other.waitForStarted());
    // The pid file now names the sleep process; restart must not take that process for a running
    // server, and must start a real one that answers on the kit's port.
    writeAll(kit.directory() + QStringLiteral("/ftp.pid"), QByteArray::number(other.processId()) + '\n');

    EXPECT_EQ(kit.restart(), 0);
    CurlFtpClient client;
    const ServerSettings s = kitSettings(kit);
    client.setAccount(s.host, s.ftpPort, s.user, s.password);
    client.connect();
    EXPECT_TRUE(client.connected()) << "nothing answers on port " << kit.port();
    client.disconnect();

    // Stopping the kit ends its own server, never the other program.
    kit.stop();
    // A false result means sleep is still running half a second after the stop; the kill and wait
    // that follow end it, so it does not outlive the test.
    EXPECT_FALSE(other.waitForFinished(500)) << "the other program was ended";
    other.kill();
    other.waitForFinished();
}

} // namespace
