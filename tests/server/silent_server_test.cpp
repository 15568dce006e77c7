#include "core/cancel_flag.h"
#include "server/password_hash.h"
#include "server_fixture.h"
#include "support/silent_server.h"

#include <QElapsedTimer>

using namespace zaf;
using namespace zaf::server;
using zaf::test::StoreTest;

namespace {

// Past the wait itself, what a synchronization may take for the rest of its work on a loaded
// machine; still below the wait of a second connect.
constexpr qint64 kWorkMs = 8000;

/// A database server that takes the connection and never answers, a file server that
/// answers, and Jo with three unsent dives.
class SilentDatabase : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        ASSERT_NE(silent.port(), 0);
        ServerSettings s = ServerSettings::defaults();
        s.databasePort = silent.port();
        session = std::make_unique<ServerSession>(makeMariaDbConnection(), s);
        ftpSession.setSettings(s);
        for (int n = 1; n <= 3; ++n)
            addRecord(data.DiveLog_Table, {{"DiverName", "Jo"}, {"DiveNumber", QString::number(n)}});
    }

    SyncOutcome synchronize()
    {
        AccountCheckContext account{*session, data, known, [] { return QStringLiteral("reef42"); },
                                    [this] { return ftpSession.testConnection(); }, [](bool) {},
                                    QStringLiteral("support@example.org")};
        SyncContext c{*session, data, account, ftpSession};
        clock.start();
        return Update_Server_Records(c);
    }

    test::SilentServer silent;
    std::unique_ptr<ServerSession> session;
    test::FakeFtpClient* ftp = new test::FakeFtpClient(state.home.path() + QStringLiteral("/ftproot"));
    FtpSession ftpSession{std::unique_ptr<FtpClient>(ftp)};
    ServerAccount known;
    QElapsedTimer clock;
};

TEST_F(SilentDatabase, TheSynchronizationStopsAtTheFirstConnectWithOneMessage)
{
    struct Case {
        const char* name;
        bool passwordKnown; ///< the account was checked before: the first connect is a record's
        QString message;
    };
    const Case cases[] = {
        {"account check first", false, QStringLiteral("Could not connect to server.")},
        {"records first", true, QStringLiteral("Error connecting to server.  Please try again later.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.messages.clear();
        known.forget();
        if (c.passwordKnown)
            known.setServerPassword(hashPassword(QStringLiteral("reef42")));
        const SyncOutcome outcome = synchronize();
        EXPECT_LT(clock.elapsed(), qint64(SqlWaits::ConnectSeconds) * 1000 + kWorkMs)
            << "one wait for the server, not one per record";
        EXPECT_EQ(ui.messages, QStringList{c.message});
        EXPECT_EQ(outcome.sent, 0);
        EXPECT_EQ(unsent(data.DiveLog_Table), 3);
    }
}

TEST_F(SilentDatabase, CancelEndsTheWaitAtOnce)
{
    // The diver presses Cancel a second into the wait; the window runs the click among its
    // pending events.
    qint64 cancelledAt = -1;
    ui.onProcessEvents = [&] {
        if (cancelledAt < 0 && clock.isValid() && clock.elapsed() > 1000) {
            cancelledAt = clock.elapsed();
            setCancel(true);
        }
    };
    const SyncOutcome outcome = synchronize();
    ASSERT_GE(cancelledAt, 0);
    EXPECT_LT(cancelledAt, 4000) << "the window's events did not run during the wait";
    EXPECT_LT(clock.elapsed() - cancelledAt, 3000) << "the wait went on after Cancel";
    EXPECT_FALSE(outcome.ran);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(unsent(data.DiveLog_Table), 3);
}

} // namespace
