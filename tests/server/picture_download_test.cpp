/*
 * Tests PictureDownload against the shared FTP kit. Each test puts files into Olga's folder in the
 * kit's user_data area and asks for them by names written as picture records store them. It then
 * checks three things: the file in the local pictures directory, the statuses and messages
 * recorded by ScriptedUi, and which picture records the fetch hook was asked for. The fixture
 * replaces record lookup and fetching with a list the test fills and a list it reads, so no
 * database is touched. Lists of names are tested for stopping at a blank line, going on past a
 * missing file, and ending on a cancel.
 */
#include "core/cancel_flag.h"
#include "core/config_record.h"
#include "core/program_dir.h"
#include "server/curl_ftp_client.h"
#include "server/ftp_session.h"
#include "server/picture_download.h"
#include "support/ftp_kit.h"
#include "support/process_state.h"
#include "support/scripted_ui.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace zaf;
using namespace zaf::server;
using namespace zaf::test;

namespace {

const QString kOwner = QStringLiteral("Olga");
const QString kEmail = QStringLiteral("olga@example.org");
const QString kMissing = QStringLiteral("Error downloading picture.  It may no longer exist.");
const QString kRemoved = QStringLiteral("Error downloading picture.  It may have been removed by the owner.");

QString stored(const QString& file)
{
    return QStringLiteral("Ol\\Olga_olga@example.org\\") + file;
}

class Pictures : public ::testing::Test {
protected:
    Pictures() { ensureCoreApplication(); }
    void SetUp() override
    {
        // Every test needs the shared FTP kit. The session gets the kit's account, and picture
        // sharing is turned on so that downloads are tried unless a test turns it off again.
        ZAF_REQUIRE_FTP_KIT(sharedFtpKit());
        session.setSettings(kitSettings(sharedFtpKit()));
        config().enablePictureSharing = true;
        // hasPictureRecord answers from `records`, and fetchPictureRecord appends
        // "name|owner|email" to `fetched`, so a test can compare exactly which record fetches were
        // made.
        download.hasPictureRecord = [this](const QString& name) { return records.contains(name); };
        download.fetchPictureRecord = [this](const QString& name, const QString& owner, const QString& email) {
            fetched << name + QLatin1Char('|') + owner + QLatin1Char('|') + email;
        };
    }
    void share(const QString& file, const QByteArray& bytes)
    {
        // The server path holds the same folders as stored(), with forward slashes, under
        // /home/zaf/user_data.
        sharedFtpKit().putFile(QStringLiteral("/home/zaf/user_data/Ol/Olga_olga@example.org/") + file, bytes);
    }
    static QString localFile(const QString& file)
    {
        // The place a downloaded picture should land: the same owner folders under
        // picturesDirectory().
        return picturesDirectory() + QStringLiteral("Ol/Olga_olga@example.org/") + file;
    }

    ProcessState state;
    ScriptedUi ui;
    FtpSession session{std::make_unique<CurlFtpClient>()};
    PictureDownload download{session};
    QStringList records;
    QStringList fetched;
};

TEST_F(Pictures, APictureArrivesInItsOwnersDirectoryAndItsRecordIsFetched)
{
    share(QStringLiteral("1.jpg"), "\xff\xd8 picture one");
    EXPECT_EQ(download.downloadPicture(stored(QStringLiteral("1.jpg")), kOwner, kEmail),
              PictureDownload::Outcome::Downloaded);
    QFile file(localFile(QStringLiteral("1.jpg")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\xff\xd8 picture one"));
    EXPECT_TRUE(ui.statuses.contains(QStringLiteral("Downloading Picture")));
    EXPECT_EQ(ui.statuses.last(), QStringLiteral("Done."));
    // The record is asked for under a forward-slash name, even though the request used
    // backslashes.
    EXPECT_EQ(fetched, QStringList{QStringLiteral("Ol/Olga_olga@example.org/1.jpg|Olga|olga@example.org")});
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(Pictures, APictureWithARecordHereFetchesNoRecord)
{
    share(QStringLiteral("2.jpg"), "two");
    // The record is already known locally, so downloading the picture must not fetch it again.
    records << QStringLiteral("Ol/Olga_olga@example.org/2.jpg");
    download.downloadPicture(stored(QStringLiteral("2.jpg")), kOwner, kEmail);
    EXPECT_TRUE(fetched.isEmpty());
}

TEST_F(Pictures, WithoutPictureSharingTheDiverIsSentToTheConfiguration)
{
    config().enablePictureSharing = false;
    int configurations = 0;
    download.showConfiguration = [&configurations] { ++configurations; };
    EXPECT_EQ(download.downloadPicture(stored(QStringLiteral("1.jpg")), kOwner, kEmail),
              PictureDownload::Outcome::SharingOff);
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("You must enable Picture Sharing to do a network download.")});
    EXPECT_EQ(configurations, 1);
    // With sharing off, no connection is opened at all; the diver gets one message and one call to
    // showConfiguration.
    EXPECT_FALSE(session.connected());
}

TEST_F(Pictures, APictureTheServerDoesNotHaveSaysSo)
{
    EXPECT_EQ(download.downloadPicture(stored(QStringLiteral("gone.jpg")), kOwner, kEmail),
              PictureDownload::Outcome::Failed);
    EXPECT_EQ(ui.messages, QStringList{kMissing});
    EXPECT_FALSE(QFile::exists(localFile(QStringLiteral("gone.jpg"))));
    // A file the server lacks gives the single-download message kMissing, saves nothing locally
    // and leaves the session connected.
    EXPECT_TRUE(session.connected());
}

TEST_F(Pictures, ANameThatWouldLeaveThePicturesDirectoryIsRefused)
{
    // A record copied from another diver names a file outside the shared area and a place
    // outside the pictures directory; neither the server nor the disk is touched there.
    sharedFtpKit().putFile(QStringLiteral("/home/zaf/update0.6x/zaf.exe"), "program");
    // Four ways out: parent steps leaving the shared area, parent steps under a two-letter folder,
    // a drive-letter path and an absolute path. Each gets Refused with its own message, and no
    // file is written and no record fetched.
    const QString escapes[] = {QStringLiteral("..\\..\\update0.6x\\zaf.exe"), QStringLiteral("Ol\\..\\..\\data\\x.jpg"),
                               QStringLiteral("C:\\pictures\\x.jpg"), QStringLiteral("/etc/x.jpg")};
    for (const QString& name : escapes) {
        EXPECT_EQ(download.downloadPicture(name, kOwner, kEmail), PictureDownload::Outcome::Refused) << name.toStdString();
    }
    EXPECT_EQ(ui.messages.size(), 4);
    EXPECT_FALSE(QFile::exists(programDirectory() + QStringLiteral("update0.6x/zaf.exe")));
    EXPECT_FALSE(QFile::exists(programDirectory() + QStringLiteral("zaf.exe")));
    EXPECT_FALSE(QDir(dataDirectory()).exists(QStringLiteral("x.jpg")));
    EXPECT_TRUE(fetched.isEmpty());
}

TEST_F(Pictures, ADivesListStopsAtItsFirstBlankLine)
{
    share(QStringLiteral("a.jpg"), "a");
    share(QStringLiteral("b.jpg"), "b");
    int shown = 0;
    // The line of spaces between the CR LF pairs counts as blank, so b.jpg after it is never asked
    // for and the per-picture callback runs once.
    const int arrived = download.downloadPictureList(stored(QStringLiteral("a.jpg")) + QStringLiteral("\r\n  \r\n") +
                                                         stored(QStringLiteral("b.jpg")),
                                                     kOwner, kEmail, [&shown] { ++shown; });
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(QFile::exists(localFile(QStringLiteral("a.jpg"))));
    EXPECT_FALSE(QFile::exists(localFile(QStringLiteral("b.jpg"))));
    EXPECT_TRUE(ui.statuses.contains(QStringLiteral("Connecting to server.")));
    EXPECT_TRUE(ui.statuses.contains(QStringLiteral("Downloading Pictures")));
}

TEST_F(Pictures, AMissingPictureInAListDoesNotStopTheRest)
{
    share(QStringLiteral("c.jpg"), "c");
    // Names separated by a bare LF. The first is missing on the server and gives kRemoved, the
    // list's message rather than kMissing; the second still arrives.
    const int arrived = download.downloadPictureList(
        stored(QStringLiteral("removed.jpg")) + QLatin1Char('\n') + stored(QStringLiteral("c.jpg")), kOwner, kEmail);
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(ui.messages, QStringList{kRemoved});
    EXPECT_TRUE(QFile::exists(localFile(QStringLiteral("c.jpg"))));
    // Both records are asked for: the missing picture's record may still be on the server.
    EXPECT_EQ(fetched.size(), 2);
}

TEST_F(Pictures, ACancelEndsAList)
{
    share(QStringLiteral("d.jpg"), "d");
    share(QStringLiteral("e.jpg"), "e");
    const int arrived = download.downloadPictureList(
        stored(QStringLiteral("d.jpg")) + QLatin1Char('\n') + stored(QStringLiteral("e.jpg")), kOwner, kEmail,
        [] { setCancel(true); });
    EXPECT_EQ(arrived, 1);
    EXPECT_FALSE(QFile::exists(localFile(QStringLiteral("e.jpg"))));
}

} // namespace
