#include "core/cancel_flag.h"
#include "server/curl_ftp_client.h"
#include "server/ftp_session.h"
#include "support/ftp_kit.h"
#include "support/scripted_ui.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

using namespace zaf;
using namespace zaf::server;
using namespace zaf::test;

namespace {

// Far more than the system buffers between the two ends hold, so a stopped server stalls
// the transfer well before its end.
constexpr qint64 kFileBytes = 64 << 20;

/// Lets a stopped server go on after `ms`, so a transfer that waits without limit still ends
/// and the test can report how long it took.
class Watchdog {
public:
    Watchdog(int pid, int ms)
        : m_thread([this, pid, ms] {
              std::unique_lock lock(m_mutex);
              if (!m_done.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_finished; }))
                  ::kill(pid, SIGCONT);
          })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_one();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

/// The file area's session on a file server of its own, which the test stops in the middle
/// of a transfer: the connections stay open and nothing more moves on them.
class StalledTransfer : public ::testing::Test {
protected:
    enum class Direction { Upload, Download };

    void SetUp() override
    {
        ZAF_REQUIRE_FTP_KIT(kit);
        ASSERT_TRUE(local.isValid());
        session.setSettings(kitSettings(kit));
        QFile file(local.filePath(QStringLiteral("big.bin")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(kFileBytes));
        file.close();
        kit.putFile(QStringLiteral("/home/zaf/user_data/big.bin"), QByteArray(kFileBytes, 'b'));
        ASSERT_TRUE(session.ftp_logon());
        // The server stops once the first bytes went, as the window's events run for them
        // (the count of none comes before the commands that open the transfer).
        ui.onProcessEvents = [this] {
            static const QRegularExpression bytesMoved(QStringLiteral("^(Sending|Receiving) [1-9]"));
            const bool moving = !ui.statuses.isEmpty() && bytesMoved.match(ui.statuses.last()).hasMatch();
            if (!stalled.isValid() && moving && kit.freeze())
                stalled.start();
            if (stalled.isValid() && onStall)
                onStall();
        };
    }
    void TearDown() override { kit.stop(); }

    /// Runs the transfer; true when it failed (threw).
    bool transfer(Direction direction)
    {
        try {
            if (direction == Direction::Upload)
                session.client().upload(local.filePath(QStringLiteral("big.bin")), QStringLiteral("/home/zaf/user_data/up.bin"));
            else
                session.client().download(QStringLiteral("/home/zaf/user_data/big.bin"), local.filePath(QStringLiteral("down.bin")));
        } catch (const FtpError&) {
            return true;
        }
        return false;
    }

    ScriptedUi ui;
    FtpKit kit;
    QTemporaryDir local;
    FtpSession session{std::make_unique<CurlFtpClient>()};
    QElapsedTimer stalled;           ///< since the server stopped
    std::function<void()> onStall;   ///< runs with the window's events once the server stopped
};

TEST_F(StalledTransfer, AStalledUploadIsGivenUpWithinTheStallLimit)
{
    // Past the limit itself, what a loaded test machine may add to the library's own timing.
    // Generous: a transfer that does not give up goes on until the watchdog wakes the server
    // and then ends well, which fails below whatever the slack.
    const qint64 slackMs = 10000;
    const qint64 bound = (FtpWaits::StallSeconds + FtpWaits::StallNoticeSeconds) * 1000 + slackMs;
    Watchdog watchdog(kit.serverPid(), int(bound) + 5000);
    EXPECT_TRUE(transfer(Direction::Upload)) << "the transfer went on";
    ASSERT_TRUE(stalled.isValid()) << "the server was never stopped";
    EXPECT_LT(stalled.elapsed(), bound);
    EXPECT_FALSE(session.connected());
    EXPECT_EQ(ui.statuses.last(), QStringLiteral("Press F1 for help")) << "the failure event disconnected";
}

TEST_F(StalledTransfer, CancelDuringAStallEndsTheTransferWithinASecond)
{
    for (const Direction direction : {Direction::Upload, Direction::Download}) {
        SCOPED_TRACE(direction == Direction::Upload ? "upload" : "download");
        onStall = nullptr;
        stalled.invalidate();
        setCancel(false);
        if (!session.connected()) {
            ASSERT_TRUE(session.ftp_logon());
        }
        // The diver presses Cancel after a second of the stall.
        qint64 cancelledAt = -1;
        onStall = [&] {
            if (cancelledAt < 0 && stalled.elapsed() > 1000) {
                cancelledAt = stalled.elapsed();
                setCancel(true);
            }
        };
        Watchdog watchdog(kit.serverPid(), 10000);
        EXPECT_TRUE(transfer(direction));
        ASSERT_TRUE(stalled.isValid()) << "the server was never stopped";
        ASSERT_GE(cancelledAt, 0) << "Cancel was never pressed";
        EXPECT_LT(cancelledAt, 4000) << "the window's events did not run during the stall";
        EXPECT_LT(stalled.elapsed() - cancelledAt, 3000) << "the transfer went on after Cancel";
        EXPECT_FALSE(QFile::exists(local.filePath(QStringLiteral("down.bin"))));
        onStall = nullptr;
        kit.thaw();
    }
}

} // namespace
