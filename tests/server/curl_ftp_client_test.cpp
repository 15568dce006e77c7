/*
 * Tests CurlFtpClient against a real FTP server run by an FtpKit: the shared kit, or in
 * CurlFtpServerGoes a private one that a test can stop. SetUp requires the kit, points the client
 * at the kit's account and attaches an EventLog that records each event callback by name. Tests
 * connect, move files between a QTemporaryDir and server paths, and check file contents, through
 * kit().localPath on the server side, along with the order of events. Refused commands must throw
 * FtpError and keep the connection. A server that goes away must throw, raise failure or error,
 * and leave the client disconnected.
 */
#include "server/curl_ftp_client.h"
#include "support/ftp_kit.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zaf;
using namespace zaf::server;
using namespace zaf::test;

namespace {

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A missing file reads as "<missing>", so a comparison fails with a visible value instead of
    // matching an empty expectation.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // ASSERT_TRUE in a void helper returns only from this helper; the calling test carries on
    // after a failed open.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Every event the client reports, in order.
struct EventLog {
    QStringList events;
    // Both stay at -1 until the first packet event arrives.
    qint64 lastDone = -1, lastTotal = -1;
    void attach(FtpClient& client)
    {
        client.events.status = [this](const QString&) { events << QStringLiteral("status"); };
        client.events.error = [this](int, const QString&) { events << QStringLiteral("error"); };
        client.events.failure = [this](bool&) { events << QStringLiteral("failure"); };
        client.events.packet = [this](qint64 done, qint64 total, bool sending) {
            // A run of packet events in one direction collapses into a single "sent" or "received"
            // entry, while lastDone and lastTotal keep the latest counts.
            if (!events.endsWith(sending ? QStringLiteral("sent") : QStringLiteral("received")))
                events << (sending ? QStringLiteral("sent") : QStringLiteral("received"));
            lastDone = done;
            lastTotal = total;
        };
        client.events.transactionStart = [this] { events << QStringLiteral("start"); };
        client.events.transactionStop = [this] { events << QStringLiteral("stop"); };
    }
    bool has(const char* name) const { return events.contains(QLatin1String(name)); }
};

class CurlFtp : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZAF_REQUIRE_FTP_KIT(kit());
        ASSERT_TRUE(local.isValid());
        const ServerSettings s = kitSettings(kit());
        client.setAccount(s.host, s.ftpPort, s.user, s.password);
        log.attach(client);
    }
    // Virtual so a derived fixture can supply its own server; SetUp and the tests reach the kit
    // through this call.
    virtual FtpKit& kit() { return sharedFtpKit(); }

    QTemporaryDir local;
    CurlFtpClient client;
    EventLog log;
};

TEST_F(CurlFtp, AWrongPasswordLeavesTheClientDisconnected)
{
    const ServerSettings s = kitSettings(kit());
    // Only the password differs from the kit's account.
    client.setAccount(s.host, s.ftpPort, s.user, QStringLiteral("wrong"));
    client.connect();
    EXPECT_FALSE(client.connected());
    // Once the connect has failed, a command throws FtpError.
    EXPECT_THROW(client.changeDirectory(QStringLiteral("/home/zaf")), FtpError);
}

TEST_F(CurlFtp, FilesTravelBothWaysByteForByte)
{
    client.connect();
    ASSERT_TRUE(client.connected());
    // Line ends, a NUL and high bytes must come back exactly: transfers are binary.
    QByteArray bytes = QByteArrayLiteral("line\r\nline\n\0\xff\xd8\xff");
    // With the 15 leading bytes, including the NUL, the file holds 200,015 bytes, and the last
    // packet of the download must report exactly that as done and total.
    bytes += QByteArray(200000, 'j');
    writeFile(local.filePath(QStringLiteral("up.jpg")), bytes);
    client.setBinary();
    client.makeDirectory(QStringLiteral("/home/zaf/user_data/cu"));
    client.changeDirectory(QStringLiteral("/home/zaf/user_data/cu"));
    // A relative name starts from the directory changed to; blanks travel in names.
    client.upload(local.filePath(QStringLiteral("up.jpg")), QStringLiteral("a picture.jpg"));
    // Reading through localPath checks the bytes as the server stored them, independently of the
    // client's own download.
    EXPECT_EQ(readFile(kit().localPath(QStringLiteral("/home/zaf/user_data/cu/a picture.jpg"))), bytes);

    client.download(QStringLiteral("/home/zaf/user_data/cu/a picture.jpg"), local.filePath(QStringLiteral("down.jpg")));
    EXPECT_EQ(readFile(local.filePath(QStringLiteral("down.jpg"))), bytes);
    EXPECT_EQ(log.lastDone, bytes.size());
    EXPECT_EQ(log.lastTotal, bytes.size());
    const QStringList wanted = {QStringLiteral("start"), QStringLiteral("sent"), QStringLiteral("stop"),
                                QStringLiteral("start"), QStringLiteral("received"), QStringLiteral("stop")};
    QStringList transfers = log.events;
    // Status events come at points the test does not fix, so they are dropped; what remains must
    // be one start, packet and stop run per transfer.
    transfers.removeAll(QStringLiteral("status"));
    EXPECT_EQ(transfers, wanted);
}

TEST_F(CurlFtp, TheSameFileComesAgainOnTheKeptConnection)
{
    // A second check for updates within the inactivity time fetches "upgrade.txt" again.
    kit().putFile(QStringLiteral("/home/zaf/user_data/again.txt"), "again");
    client.connect();
    ASSERT_TRUE(client.connected());
    const QString target = local.filePath(QStringLiteral("again.txt"));
    // Three downloads on one connection; the target is removed each round, so each check sees that
    // round's download and not a leftover.
    for (int round = 0; round < 3; ++round) {
        QFile::remove(target);
        ASSERT_NO_THROW(client.download(QStringLiteral("/home/zaf/user_data/again.txt"), target)) << round;
        EXPECT_EQ(readFile(target), QByteArray("again"));
    }
}

TEST_F(CurlFtp, WhatTheServerRefusesThrowsAndKeepsTheConnection)
{
    client.connect();
    ASSERT_TRUE(client.connected());
    const QString target = local.filePath(QStringLiteral("kept.txt"));
    writeFile(target, "the copy from before");
    writeFile(local.filePath(QStringLiteral("x.exe")), "not from the publisher");

    EXPECT_THROW(client.changeDirectory(QStringLiteral("/home/zaf/no_such_dir")), FtpError);
    EXPECT_THROW(client.download(QStringLiteral("/home/zaf/user_data/no such file.jpg"), target), FtpError);
    // The update area and the account's home are the club's: the account may not write there.
    EXPECT_THROW(client.upload(local.filePath(QStringLiteral("x.exe")), QStringLiteral("/home/zaf/update0.6x/zaf.exe")),
                 FtpError);
    EXPECT_THROW(client.makeDirectory(QStringLiteral("/home/zaf/update0.6x/sub")), FtpError);
    EXPECT_THROW(client.makeDirectory(QStringLiteral("/home/zaf/elsewhere")), FtpError);

    // After five refusals the connection is still up and neither failure nor error was raised, so
    // a refusal shows only as the thrown FtpError.
    EXPECT_TRUE(client.connected());
    EXPECT_FALSE(log.has("failure"));
    EXPECT_FALSE(log.has("error"));
    // The refused download must leave the earlier local copy in place and no ".part" file beside
    // it.
    EXPECT_EQ(readFile(target), QByteArray("the copy from before"));
    EXPECT_FALSE(QFile::exists(kit().localPath(QStringLiteral("/home/zaf/update0.6x/zaf.exe"))));
    EXPECT_FALSE(QFile::exists(target + QStringLiteral(".part")));
}

TEST_F(CurlFtp, TheAccountCannotLeaveTheFileArea)
{
    client.connect();
    ASSERT_TRUE(client.connected());
    // The ".." segments try to climb out of the account's area; the server must refuse, and no
    // local file may appear.
    EXPECT_THROW(client.download(QStringLiteral("/home/zaf/user_data/../../../../ftp.log"),
                                 local.filePath(QStringLiteral("log"))),
                 FtpError);
    EXPECT_FALSE(QFile::exists(local.filePath(QStringLiteral("log"))));
}

// A server of its own, which the test stops.
class CurlFtpServerGoes : public CurlFtp {
protected:
    FtpKit& kit() override { return m_kit; }
    FtpKit m_kit;
};

TEST_F(CurlFtpServerGoes, ATransferToAServerThatWentIsAFailureAndDisconnects)
{
    client.connect();
    ASSERT_TRUE(client.connected());
    writeFile(local.filePath(QStringLiteral("up.jpg")), "bytes");
    // Stopping the kit after connecting makes the server vanish in the middle of a session.
    m_kit.stop();
    EXPECT_THROW(client.upload(local.filePath(QStringLiteral("up.jpg")), QStringLiteral("/home/zaf/user_data/up.jpg")),
                 FtpError);
    // A transfer to a vanished server raises failure, while a directory command in the next test
    // raises error; both end disconnected.
    EXPECT_TRUE(log.has("failure"));
    EXPECT_FALSE(client.connected());
}

TEST_F(CurlFtpServerGoes, ADirectoryCommandToAServerThatWentIsAnError)
{
    client.connect();
    ASSERT_TRUE(client.connected());
    m_kit.stop();
    EXPECT_THROW(client.changeDirectory(QStringLiteral("/home/zaf/user_data")), FtpError);
    EXPECT_TRUE(log.has("error"));
    EXPECT_FALSE(client.connected());
}

TEST_F(CurlFtp, AnAbortFromAnEventStopsTheTransferAndLeavesNoPartOfTheFile)
{
    // 8 << 20 is 8,388,608 bytes, large enough that packet events arrive before the download ends.
    kit().putFile(QStringLiteral("/home/zaf/user_data/big.bin"), QByteArray(8 << 20, 'b'));
    client.connect();
    ASSERT_TRUE(client.connected());
    // This replaces the EventLog's packet handler, so no "received" entry is logged, while failure
    // is still recorded.
    client.events.packet = [this](qint64 done, qint64, bool) {
        if (done > 0)
            client.abort();
    };
    const QString target = local.filePath(QStringLiteral("big.bin"));
    EXPECT_THROW(client.download(QStringLiteral("/home/zaf/user_data/big.bin"), target), FtpError);
    EXPECT_TRUE(log.has("failure"));
    EXPECT_FALSE(QFile::exists(target));
    // Neither the target nor its ".part" file may remain after an abort.
    EXPECT_FALSE(QFile::exists(target + QStringLiteral(".part")));
}

TEST_F(CurlFtp, ADisconnectFromAnEventWaitsForTheRunningTransferToStop)
{
    // The inactivity timer can fire while a transfer lets pending messages run.
    kit().putFile(QStringLiteral("/home/zaf/user_data/timer.bin"), QByteArray(8 << 20, 't'));
    client.connect();
    ASSERT_TRUE(client.connected());
    client.events.packet = [this](qint64 done, qint64, bool) {
        // The connected() guard makes the disconnect run once, although packet events may keep
        // arriving.
        if (done > 0 && client.connected())
            client.disconnect();
    };
    const QString target = local.filePath(QStringLiteral("timer.bin"));
    EXPECT_THROW(client.download(QStringLiteral("/home/zaf/user_data/timer.bin"), target), FtpError);
    EXPECT_FALSE(client.connected());
    EXPECT_FALSE(QFile::exists(target));
    // Clearing the handler lets the second download run to the end on a fresh connection.
    client.events.packet = nullptr;
    client.connect();
    EXPECT_TRUE(client.connected());
    EXPECT_NO_THROW(client.download(QStringLiteral("/home/zaf/user_data/timer.bin"), target));
    // Comparing with == inside EXPECT_TRUE keeps a failure from printing 8 MiB of bytes.
    EXPECT_TRUE(readFile(target) == QByteArray(8 << 20, 't')) << "the whole file, byte for byte";
}

} // namespace
