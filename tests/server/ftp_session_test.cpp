/*
 * Tests FtpSession, which drives a CurlFtpClient and adds logon, an account check hook, an
 * inactivity timer, status and progress reporting, and handling of the cancel flag. Each test has
 * a ProcessState, a ScriptedUi that collects messages and statuses, and a FakeProgress, and points
 * the session at the shared FtpKit. Some tests run real logons and transfers. Others call the
 * event handlers FTP1Status, FTP1Packet, FTP1Error, FTP1Failure and FTP1TransactionStop directly
 * and check the status line, progress bar, timer and cancel flag.
 */
#include "core/cancel_flag.h"
#include "server/curl_ftp_client.h"
#include "server/ftp_session.h"
#include "support/ftp_kit.h"
#include "support/process_state.h"
#include "support/scripted_ui.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace zaf;
using namespace zaf::server;
using namespace zaf::test;

namespace {

// Keeps the last counts and whether the bar is showing, so tests can tell what the session showed
// and when it hid it.
struct FakeProgress : TransferProgress {
    bool shown = false;
    qint64 done = -1, total = -1;
    void showProgress(qint64 d, qint64 t) override { shown = true; done = d; total = t; }
    void hideProgress() override { shown = false; }
};

class Session : public ::testing::Test {
protected:
    Session() { ensureCoreApplication(); }
    void SetUp() override
    {
        ZAF_REQUIRE_FTP_KIT(sharedFtpKit());
        session.setSettings(kitSettings(sharedFtpKit()));
        session.setProgress(&progress);
    }

    ProcessState state;
    ScriptedUi ui;
    FakeProgress progress;
    // The session owns its client; tests reach it through session.client().
    FtpSession session{std::make_unique<CurlFtpClient>()};
};

TEST_F(Session, ALogonArmsTheInactivityTimerAndItDisconnects)
{
    ASSERT_TRUE(session.ftp_logon());
    EXPECT_TRUE(ui.statuses.contains(QStringLiteral("Logging on to ZAF server")));
    EXPECT_TRUE(session.timer2().isActive());
    // 120000 ms is two minutes of inactivity before the session disconnects.
    EXPECT_EQ(session.timer2().interval(), 120000);
    // Calling the timer handler directly stands in for the timer firing: it disconnects, stops the
    // timer and restores the help prompt without raising a message.
    session.Timer2Timer();
    EXPECT_FALSE(session.connected());
    EXPECT_FALSE(session.timer2().isActive());
    EXPECT_EQ(ui.statuses.last(), QStringLiteral("Press F1 for help"));
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(Session, ALogonThatFailsSaysSoAndTheCallerAddsItsOwnMessage)
{
    ServerSettings nowhere = kitSettings(sharedFtpKit());
    nowhere.password = QStringLiteral("not the account's");
    session.setSettings(nowhere);
    EXPECT_FALSE(session.logonIfNeeded());
    // The session's own "Connection Failure" comes first, then the caller's message; the timer is
    // not armed after a failed logon.
    EXPECT_EQ(ui.messages, (QStringList{QStringLiteral("Connection Failure"),
                                        QStringLiteral("Error connecting to server.  Please try again later.")}));
    EXPECT_FALSE(session.timer2().isActive());
}

TEST_F(Session, TheAccountCheckCanStopTheLogon)
{
    int checks = 0;
    // A false result from accountCheck ends the logon after one call, leaving the session
    // disconnected.
    session.accountCheck = [&checks] { ++checks; return false; };
    EXPECT_FALSE(session.ftp_logon());
    EXPECT_EQ(checks, 1);
    EXPECT_FALSE(session.connected());
}

TEST_F(Session, TheProbeNeedsNoAccountCheckAndSaysWhenTheServerIsAway)
{
    // testConnection must not run accountCheck; ADD_FAILURE fails the test if it does.
    session.accountCheck = [] { ADD_FAILURE() << "the probe ran the account check"; return false; };
    EXPECT_TRUE(session.testConnection());
    // Disconnects the probe's connection so the next probe has to connect afresh.
    session.Timer2Timer();
    ServerSettings away = kitSettings(sharedFtpKit());
    away.ftpPort = 1; // nothing listens there
    session.setSettings(away);
    EXPECT_FALSE(session.testConnection());
    EXPECT_EQ(ui.statuses.last(), QStringLiteral("Error connecting to server.  Please try again later."));
}

TEST_F(Session, DirectoriesAreMadeLevelByLevel)
{
    ASSERT_TRUE(session.ftp_logon());
    const QString dir = session.ensureDiverDirectory(QStringLiteral("Dora"), QStringLiteral("dora@example.org"));
    // The path is user_data, then the first two letters of the name ("Dora" gives "Do"), then the
    // name and email joined by an underscore.
    EXPECT_EQ(dir, QStringLiteral("/home/zaf/user_data/Do/Dora_dora@example.org"));
    EXPECT_TRUE(QFileInfo(sharedFtpKit().localPath(dir)).isDir());
    // Again, with every level there already.
    EXPECT_NO_THROW(session.ensureDiverDirectory(QStringLiteral("Dora"), QStringLiteral("dora@example.org")));
    // ".." as a diver name must throw rather than make a directory outside user_data.
    EXPECT_THROW(session.ensureDiverDirectory(QStringLiteral(".."), QStringLiteral("x")), FtpError);
    // The account may not write in the update area, so even ensureDirectory throws there.
    EXPECT_THROW(session.ensureDirectory(QStringLiteral("/home/zaf/update0.6x/new")), FtpError);
}

TEST_F(Session, TransferEventsDriveTheStatusLineAndTheProgressBar)
{
    // Status text is shown with a "Status: " prefix.
    session.FTP1Status(QStringLiteral("Connected"));
    EXPECT_EQ(ui.statuses.last(), QStringLiteral("Status: Connected"));
    // The sending flag picks the word: false gives "Receiving", true gives "Sending".
    session.FTP1Packet(512, 2048, false);
    EXPECT_EQ(ui.statuses.last(), QStringLiteral("Receiving 512 out of 2048"));
    EXPECT_TRUE(progress.shown);
    EXPECT_EQ(progress.done, 512);
    EXPECT_EQ(progress.total, 2048);
    session.FTP1Packet(100, 300, true);
    EXPECT_EQ(ui.statuses.last(), QStringLiteral("Sending 100 out of 300"));
    session.FTP1TransactionStop();
    EXPECT_FALSE(progress.shown);
    // A finished transaction hides the bar and arms the inactivity timer again.
    EXPECT_TRUE(session.timer2().isActive());
}

TEST_F(Session, AnErrorOrAFailureCancelsAndDisconnects)
{
    for (int round = 0; round < 2; ++round) {
        // The previous round left the cancel flag set, so each round clears it before logging on.
        setCancel(false);
        ASSERT_TRUE(session.ftp_logon());
        bool handled = false;
        if (round == 0) {
            session.FTP1Error(56, QStringLiteral("Connection reset"));
            EXPECT_TRUE(ui.statuses.contains(QStringLiteral("Error: Connection reset")));
        } else {
            // The failure handler must set handled to true.
            session.FTP1Failure(handled);
            EXPECT_TRUE(handled);
            EXPECT_TRUE(ui.statuses.contains(QStringLiteral("Transfer Failure : Aborting")));
        }
        EXPECT_TRUE(cancelRequested());
        EXPECT_FALSE(session.connected());
        EXPECT_EQ(ui.statuses.last(), QStringLiteral("Press F1 for help"));
    }
}

TEST_F(Session, ACancelDuringATransferStopsIt)
{
    sharedFtpKit().putFile(QStringLiteral("/home/zaf/user_data/cancel.bin"), QByteArray(8 << 20, 'c'));
    ASSERT_TRUE(session.ftp_logon());
    setCancel(false);
    // The Cancel button is pressed while the transfer lets pending messages run.
    session.client().events.packet = [this](qint64 done, qint64 total, bool sending) {
        session.FTP1Packet(done, total, sending);
        if (done > 0)
            setCancel(true);
    };
    const QString target = state.home.filePath(QStringLiteral("cancel.bin"));
    EXPECT_THROW(session.client().download(QStringLiteral("/home/zaf/user_data/cancel.bin"), target), FtpError);
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_FALSE(session.connected());
    EXPECT_TRUE(ui.statuses.contains(QStringLiteral("Transfer Failure : Aborting")));
}

TEST_F(Session, ACancelLeftFromBeforeDoesNotStopTheNextTransfer)
{
    sharedFtpKit().putFile(QStringLiteral("/home/zaf/user_data/stale.bin"), QByteArray(1 << 20, 's'));
    ASSERT_TRUE(session.ftp_logon());
    // A flag already set before the download starts must not abort it: the full 1 << 20, or
    // 1,048,576, bytes must arrive.
    setCancel(true);
    const QString target = state.home.filePath(QStringLiteral("stale.bin"));
    EXPECT_NO_THROW(session.client().download(QStringLiteral("/home/zaf/user_data/stale.bin"), target));
    EXPECT_EQ(QFileInfo(target).size(), 1 << 20);
}

} // namespace
