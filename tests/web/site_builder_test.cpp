/*
 * Tests buildWebSite end to end on a store fixture. SetUp fills the first diver record with Jo
 * Diver's details, turns record and picture sharing on, and writes the four page templates the
 * builder reads. Each test then adds dive or trip records and calls build(). It checks the
 * outcome, the files under siteDirectory, the progress texts QuietProgress keeps, how often the
 * sendRecords hook ran, and what the scripted ui recorded. The builder reads the shared config(),
 * so every change to it is made before build() is called.
 */
#include "server/server_fixture.h"
#include "web/markers.h"
#include "web/site_builder.h"
#include "web/site_paths.h"
#include "web_fixture.h"

using namespace zaf;
using namespace zaf::web;

namespace {

// Keeps each status text the builder reports, in order, so a test can check the first one or look
// for one among them; the counts are dropped.
struct QuietProgress : Progress {
    QStringList texts;
    void setText(const QString& text) override { texts << text; }
    void setCount(qint64, qint64) override {}
};

// Creates any subdirectory in the name first (such as custom/ below), then writes the text as
// UTF-8. A failed open records a fatal failure and returns from this helper only.
void writeTemplate(const QString& name, const QString& text)
{
    QDir().mkpath(QFileInfo(templatesDirectory() + name).path());
    QFile file(templatesDirectory() + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

// Reads a page from the directory derived from the configured user name and email. A missing file
// yields "(missing)", so a failed comparison shows that text rather than an empty string.
QString readSite(const QString& name)
{
    QFile file(siteDirectory(config().userName, config().userEmail) + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("(missing)");
}

/// Jo Diver's complete diver record, his sharing switched on, and the four templates.
class SiteBuilder : public test::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        config().userName = QStringLiteral("Jo Diver");
        config().enableRecordSharing = true;
        config().enablePictureSharing = true;
        // Fills the first diver row with the configured user name and an address and
        // certification. The incomplete-diver test changes only ZipCode to "12 " to make the
        // builder refuse.
        store::Table& divers = data.Divers_Table;
        divers.first();
        divers.edit();
        const QList<QPair<QString, QString>> filled = {
            {"DiverName", "Jo Diver"}, {"OwnerName", "Jo Diver"}, {"Phone_Home", "555 1234"}, {"Address1", "1 Reef Road"}, {"City", "Kralendijk"}, {"State", "BO"},
            {"Country", "NL"},          {"ZipCode", "1234"},          {"Certifications", "Open Water -- 1/2/2020 -- 1 -- Ann -- 2 -- Shop\r\n"}};
        for (const auto& [field, value] : filled)
            divers.field(field).setAsString(value);
        divers.post();
        // Each kind of marker is tested through these templates: <#...> gives escaped text,
        // <M#...> gives a memo with its CRLF turned into <br>, and <P#...> starts the gallery.
        writeTemplate(template_file::DiveLog, QStringLiteral("<h1><#DiveSite></h1><M#Comments>"));
        writeTemplate(template_file::TripReport, QStringLiteral("<h1><#Location></h1>"));
        writeTemplate(template_file::Divers, QStringLiteral("<h1><#DiverName></h1><L#Dives>"));
        writeTemplate(template_file::PictureGallery, QStringLiteral("<P#Pictures>"));
        // Counts the calls, so the tests can show whether the diver record was sent (once here,
        // never when the build refuses).
        hooks.sendRecords = [this] { ++sends; };
        hooks.vendorAddress = QStringLiteral("https://www.example.org");
    }
    SiteOutcome build() { return buildWebSite(data, hooks, progress); }

    SiteHooks hooks;
    int sends = 0;
    QuietProgress progress;
};

} // namespace

TEST_F(SiteBuilder, PagesOfTheDiversOwnRecordsOnly)
{
    // The site and the comment carry <, >, & and a CRLF, so the page can show that each is escaped
    // and that the line break becomes <br>.
    addRecord(data.DiveLog_Table, {{"DiverName", "Jo Diver"}, {"DiveNumber", "1"}, {"DiveSite", "Salt <Pier>"},
                                   {"Comments", "Calm & clear\r\n<script>x()</script>"}});
    addRecord(data.DiveLog_Table, {{"DiverName", "Jo Diver"}, {"DiveNumber", "2"}, {"DiveSite", "Karpata"}});
    // A dive another diver keeps in the same log.
    data.DiveLog_Table.append();
    // Ann's row names her as diver and owner with her own email, so it must give neither a page
    // nor an index entry.
    for (const auto& [field, value] : QList<QPair<QString, QString>>{
             {"DiverName", "Ann"}, {"DiveNumber", "3"}, {"DiveSite", "Ann's reef"}, {"OwnerName", "Ann"}, {"OwnerEmail", "ann@example.org"}})
        data.DiveLog_Table.field(field).setAsString(value);
    data.DiveLog_Table.post();
    addRecord(data.Travel_Table, {{"TripNumber", "4"}, {"Location", "Bonaire"}});

    EXPECT_EQ(build(), SiteOutcome::Created);
    const QString dir = siteDirectory(config().userName, config().userEmail);
    // The expected path shows how siteDirectory lays out the site: HTML, then the first word of
    // the user name, then name and email joined by an underscore.
    EXPECT_EQ(dir, programDirectory() + QStringLiteral("HTML/Jo/Jo Diver_jo@example.org/"));
    // Each page is the filled template with pageFooter for the vendor address appended.
    EXPECT_EQ(readSite(QStringLiteral("dive1.html")),
              QStringLiteral("<h1>Salt &lt;Pier&gt;</h1>Calm &amp; clear<br>&lt;script&gt;x()&lt;/script&gt;")
                  + pageFooter(hooks.vendorAddress));
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("dive2.html")));
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("dive3.html")));
    // The trip report's footer follows the filled template directly, starting with "<p>This page".
    EXPECT_TRUE(readSite(QStringLiteral("tripreport4.html")).startsWith(QStringLiteral("<h1>Bonaire</h1><p>This page")));
    const QString index = readSite(QStringLiteral("index.html"));
    EXPECT_TRUE(index.contains(QStringLiteral("<a href=\"dive1.html\">1 - Salt &lt;Pier&gt;</a>")));
    EXPECT_TRUE(index.contains(QStringLiteral("<a href=\"dive2.html\">2 - Karpata</a>")));
    EXPECT_FALSE(index.contains(QStringLiteral("dive3.html")));
    EXPECT_TRUE(readSite(QStringLiteral("picturegallery1.html")).startsWith(QStringLiteral("<p></p><p>")));
    EXPECT_EQ(progress.texts.first(), QStringLiteral("Creating Dive Log web.  Please wait..."));
    EXPECT_TRUE(progress.texts.contains(QStringLiteral("Working on Dive #2")));
    EXPECT_EQ(sends, 1); // the diver record had not gone to the server yet
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(SiteBuilder, TheDiversOwnTemplateComesFirst)
{
    addRecord(data.DiveLog_Table, {{"DiverName", "Jo Diver"}, {"DiveNumber", "1"}, {"DiveSite", "Reef"}});
    writeTemplate(QStringLiteral("custom/") + template_file::DiveLog, QStringLiteral("mine: <#DiveSite>"));
    EXPECT_EQ(build(), SiteOutcome::Created);
    EXPECT_TRUE(readSite(QStringLiteral("dive1.html")).startsWith(QStringLiteral("mine: Reef<p>")));
}

TEST_F(SiteBuilder, NothingIsWrittenForAnIncompleteDiverOrSharingOff)
{
    // Each change on its own must make the build refuse. The loop turns picture sharing back on
    // after each one, so the ZipCode change is tested with sharing on.
    const std::function<void()> spoil[] = {
        [] { config().enablePictureSharing = false; },
        [this] {
            data.Divers_Table.first();
            data.Divers_Table.edit();
            data.Divers_Table.field(QStringLiteral("ZipCode")).setAsString(QStringLiteral("12 "));
            data.Divers_Table.post();
        },
    };
    for (const auto& change : spoil) {
        change();
        EXPECT_EQ(build(), SiteOutcome::Incomplete);
        EXPECT_EQ(ui.messages.value(0), kIncompleteMessage);
        // A refused build creates nothing, not even the site directory.
        EXPECT_FALSE(QFileInfo::exists(siteDirectory(config().userName, config().userEmail)));
        ui.messages.clear();
        config().enablePictureSharing = true;
    }
    // With a user name that no diver record carries, the outcome is NoDiverRecord. sendRecords has
    // not run in any of these three builds.
    config().userName = QStringLiteral("Nobody");
    EXPECT_EQ(build(), SiteOutcome::NoDiverRecord);
    EXPECT_EQ(ui.messages, QStringList{kNoDiverRecordMessage});
    EXPECT_EQ(sends, 0);
}

TEST_F(SiteBuilder, AMissingTemplateAsksForTheUpdatesAndStopsWhenTheyFail)
{
    QFile::remove(templatesDirectory() + template_file::TripReport);
    hooks.downloadUpdates = [] { return false; };
    // Yes accepts the download, which this hook reports as failed, so the build stops with
    // UpdatesFailed after asking the templates question once.
    ui.answers.push_back(Answer::Yes);
    EXPECT_EQ(build(), SiteOutcome::UpdatesFailed);
    EXPECT_EQ(ui.questions, QStringList{kTemplatesQuestion});
    // Refused: the pages before it are made, then the missing template is told.
    ui.answers.push_back(Answer::No);
    EXPECT_THROW(build(), SiteError);
}
