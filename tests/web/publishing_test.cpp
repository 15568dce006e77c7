/*
 * Publishes a local site with publishWebSite to the kit's real FTP server and database. It checks
 * the uploaded files, the Feedback row that notes the publication, the status text and the
 * quick-sync switches. It also fetches the index back from the kit's web server at the address the
 * Web menu opens.
 */
#include "core/cancel_flag.h"
#include "server/curl_ftp_client.h"
#include "server/server_fixture.h"
#include "support/ftp_kit.h"
#include "web/site_paths.h"
#include "web/site_publisher.h"
#include "web_fixture.h"

#include <curl/curl.h>

using namespace zaf;
using namespace zaf::web;

namespace {

/// Cancels when publishing reaches a given file.
struct CancellingProgress : Progress {
    // Zero means never cancel; total keeps the last count of files reported.
    qint64 cancelAt = 0;
    qint64 total = 0;
    void setText(const QString&) override {}
    void setCount(qint64 done, qint64 all) override
    {
        total = all;
        // The flag is raised only when the done count equals cancelAt exactly.
        if (cancelAt > 0 && done == cancelAt)
            setCancel(true);
    }
};

/// A page as the kit's web server gives it; empty when it does not answer 200.
QByteArray fetch(const QString& address)
{
    QByteArray body;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, address.toUtf8().constData());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    // The '+' turns the captureless lambda into the plain function pointer libcurl's C callback
    // needs. Returning the full byte count lets the transfer go on.
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* out) {
        static_cast<QByteArray*>(out)->append(data, qsizetype(size * count));
        return size * count;
    });
    long status = 0;
    if (curl_easy_perform(curl) == CURLE_OK)
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    return status == 200 ? body : QByteArray();
}

// Two picture links three levels above the site, which publishing rewrites for the server's
// layout.
const QByteArray kIndex = "<img src=\"../../../pictures/Jo/reef.jpg\">\r\n<a href=\"../../../pictures/x y.jpg\">x</a>\r\n";

/// Jo's local site and the kit's own file area (its real FTP server), which the kit's web
/// server reads too.
class Publishing : public test::KitTest {
protected:
    void SetUp() override
    {
        // Made before the kit's setup, because the file session's timers need a core application.
        test::ensureCoreApplication(); // the file session's timers
        KitTest::SetUp();
        // A skipped or failed kit setup leaves nothing to publish to.
        if (IsSkipped() || HasFatalFailure())
            return;
        // What an earlier test published goes first: the kit's file area outlives a test.
        QDir(published({})).removeRecursively();
        // The file session is pointed at the kit's FTP server through the kit's settings.
        files.setSettings(settings);
        site = siteDirectory(config().userName, config().userEmail);
        // Five local files: three pages or pictures to upload, plus a work file and a partial page
        // that must stay behind.
        put(QStringLiteral("index.html"), kIndex);
        put(QStringLiteral("dive1.html"), "<a href=\"./index.html\">Home</a>");
        put(QStringLiteral("photo.jpg"), "../../../pictures/ stays in a picture");
        put(kWorkFile, "left over");
        put(QStringLiteral("dive2.html") + kPartialPageSuffix, "half a page");
    }
    void TearDown() override
    {
        // The FTP connection is closed before the kit is torn down.
        files.client().disconnect();
        KitTest::TearDown();
    }
    void put(const QString& name, const QByteArray& bytes)
    {
        QDir().mkpath(site);
        QFile f(site + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString published(const QString& name) const
    {
        return test::TestKit::dir() + QStringLiteral("/ftp/home/zaf/user_data/Jo/Jo_jo@example.org/") + name;
    }
    static QByteArray contents(const QString& path)
    {
        QFile f(path);
        // "(missing)" never equals expected content, and it shows a file that was absent in the
        // failure output.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
    PublishOutcome publish(Progress& progress)
    {
        // Each quick-sync switch the publisher asks for is recorded in order.
        PublishContext context{files, *session, [this](bool on) { quickSyncSwitches << on; }};
        return publishWebSite(site, context, progress);
    }

    server::FtpSession files{std::make_unique<server::CurlFtpClient>()};
    QString site;
    QList<bool> quickSyncSwitches;
};

} // namespace

TEST_F(Publishing, PagesGoWithServerPictureLinksAndThePublicationIsNoted)
{
    CancellingProgress progress;
    ASSERT_EQ(publish(progress), PublishOutcome::Published);
    // Three files are counted: the index, dive1 and the photo. The work file and the partial page
    // are left out.
    EXPECT_EQ(progress.total, 3);
    // HTML links into pictures are rewritten from three levels up to two, while the local page
    // keeps its original links.
    EXPECT_EQ(contents(published(QStringLiteral("index.html"))),
              QByteArray("<img src=\"../../Jo/reef.jpg\">\r\n<a href=\"../../x y.jpg\">x</a>\r\n"));
    EXPECT_EQ(contents(site + QStringLiteral("index.html")), kIndex);
    // A picture is uploaded byte for byte, even when it holds the same path text.
    EXPECT_EQ(contents(published(QStringLiteral("photo.jpg"))), QByteArray("../../../pictures/ stays in a picture"));
    EXPECT_FALSE(QFileInfo::exists(published(kWorkFile)));
    EXPECT_FALSE(QFileInfo::exists(published(QStringLiteral("dive2.html") + kPartialPageSuffix)));
    // The Feedback row carries the fixed clock's time from the process state.
    EXPECT_EQ(serverRows(QStringLiteral("SELECT Name,Email,ZAFVersion,Memo,SubmitDateTime FROM Feedback")),
              (QVector<QStringList>{{"Jo", "jo@example.org", "Beta 0.67", kPublicationMemo, "2024-03-14 10:30:00"}}));
    EXPECT_EQ(ui.statuses.last(), kPublishedStatus);
    // Quick sync is switched off for the upload and back on after it.
    EXPECT_EQ(quickSyncSwitches, (QList<bool>{false, true}));
    // The kit's web server serves what was published, at the address the Web menu opens.
    EXPECT_EQ(fetch(publishedAddress(settings.webAddress(), config().userName, config().userEmail)),
              contents(published(QStringLiteral("index.html"))));
}

TEST_F(Publishing, CancelKeepsWhatWentAndNotesNothing)
{
    CancellingProgress progress;
    // Cancelling at the second count leaves dive1 on the server and the photo not sent. No
    // Feedback row is written, and quick sync is still switched back on.
    progress.cancelAt = 2;
    EXPECT_EQ(publish(progress), PublishOutcome::Stopped);
    EXPECT_TRUE(QFileInfo::exists(published(QStringLiteral("dive1.html"))));
    EXPECT_FALSE(QFileInfo::exists(published(QStringLiteral("photo.jpg"))));
    EXPECT_EQ(serverCount(QStringLiteral("Feedback")), 0);
    EXPECT_EQ(ui.statuses.last(), kPublishStoppedStatus);
    EXPECT_EQ(quickSyncSwitches, (QList<bool>{false, true}));
    // Clears the flag the progress raised, so the next test starts uncancelled.
    setCancel(false);
}
