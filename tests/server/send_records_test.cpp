/*
 * Drives whole synchronizations against the running sharing server kit and checks what reaches its
 * database and file area, and what stays marked unsent in the local store. Each test fills the
 * store through the fixture's addRecord, runs synchronize or synchronizeWith, then reads the
 * server back with serverRows or serverCount and counts local records whose CopyOnServer is not
 * true. TripProgress hooks into the progress reports so a test can act in the middle of a table,
 * by setting the cancel flag or stopping the database, and then check a partial send. The picture
 * tests check the upload at the shared quality, the directory made for it, and the refusal of
 * names that leave the pictures directory.
 */
#include "core/cancel_flag.h"
#include "core/program_dir.h"
#include "server/curl_ftp_client.h"
#include "server/jpeg_reencode.h"
#include "server/server_schema.h"
#include "server/sql_values.h"
#include "server_fixture.h"
#include "support/sample_jpeg.h"

#include <QFileInfo>

using namespace zaf;
using namespace zaf::server;
using zaf::test::KitTest;

namespace {

// Makes the file's directory first, then writes a generated 160 by 120 JPEG at the given quality;
// a failing ASSERT here only returns from this helper, so the calling test goes on.
void writeJpeg(const QString& path, int quality)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(test::sampleJpeg(160, 120, quality));
}

/// Runs an action when the sending reaches a given record of a given table, as the
/// synchronization tells it: the table by the text, the record by the count.
struct TripProgress : Progress {
    QString table;
    int record = 0;
    // The last text reported; setCount compares against it, so the counts of different tables are
    // told apart by the text set before them.
    QString sending;
    std::function<void()> action;
    void setText(const QString& text) override { sending = text; }
    void setCount(qint64 done, qint64) override
    {
        // Fires only when this table's text was the last one set and the done count equals record;
        // clearing action afterwards keeps it to a single run even if the same count is reported
        // again.
        if (sending == QStringLiteral("Sending %1 data.").arg(table) && done == record && action) {
            action();
            action = nullptr;
        }
    }
};

} // namespace

using SendRecords = KitTest;

TEST_F(SendRecords, EveryTableReadsBackColumnByColumn)
{
    // Quotes, apostrophes and backslashes in these values check that the sending escapes them, so
    // the server stores them unchanged.
    const QString path = QStringLiteral(R"(C:\Dives\Jo's "log"\2024)");
    const QString quoted = QStringLiteral(R"(Jo's wreck \ the "Maria")");
    // Pictures is given with backslashes; the spelt-out check below expects it back with forward
    // slashes.
    addRecord(data.DiveLog_Table, {{"DiverName", "Jo"}, {"DiveNumber", "1"}, {"Location", quoted}, {"Comments", path},
                                   {"Wetsuit", "True"}, {"Pictures", R"(Jo\Jo_jo@example.org\a.jpg)"}});
    addRecord(data.DiveSite_Table, {{"DiveSite", "Blue Hole"}, {"Location", quoted}});
    addRecord(data.DiveResources_Table, {{"CompanyName", "Reef Shop"}});
    addRecord(data.Travel_Table, {{"TripNumber", "2"}, {"StartDate", "2024-01-05"}, {"EndDate", "2024-01-09"}});
    addRecord(data.Equipment_Table, {{"Type", "BCD"}, {"Make", "Acme"}, {"Model", "X"}, {"SerialNumber", "9"}});
    addRecord(data.DiveComputer_Table, {{"DiveStamp", "2024-01-05 10:00"}, {"ComputerType", "1"}});
    // The file is written under the pictures directory before its record is added, because a
    // record whose file is missing is not sent.
    writeJpeg(picturesDirectory() + QStringLiteral("/Jo/Jo_jo@example.org/a.jpg"), 90);
    addRecord(data.Pictures_Table, {{"FileName", R"(Jo\Jo_jo@example.org\a.jpg)"}, {"Title", "Reef"}});
    addRecord(data.MenuItems_Table, {{"Menu", "Suit"}, {"Item", quoted}, {"CopyOnServer", "False"}});

    const SyncOutcome outcome = synchronize();
    EXPECT_TRUE(outcome.ran);

    // Every column of every shared table holds what the local record holds, in the form
    // the server gives back; an empty number reads back as 0.
    for (const ServerTable& t : sharedServerTables()) {
        // Finds the local table by its definition's name; if none matches, local stays null and
        // the assertion below reports the table.
        store::Table* local = nullptr;
        for (store::Table* candidate : data.savedTables())
            if (candidate->definition().name == t.name)
                local = candidate;
        if (t.name == QLatin1String("MenuItems"))
            continue; // the posts above add list entries of their own; checked below
        ASSERT_NE(local, nullptr) << t.name.toStdString();
        // The columns are selected in the order of t.columns, so rows[0][i] lines up with
        // t.columns[i].
        const QVector<QStringList> rows =
            serverRows(QStringLiteral("SELECT ") + t.columns.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + t.name);
        // Each table compared here holds exactly one local record, so exactly one server row is
        // expected.
        ASSERT_EQ(rows.size(), 1) << t.name.toStdString();
        local->first();
        ASSERT_FALSE(local->eof());
        for (int i = 0; i < t.columns.size(); ++i) {
            const store::Field& f = local->field(t.columns[i]);
            // serverValue gives the text the server is expected to return for this field.
            QString expected = serverValue(t.name, f);
            // Any type other than text, memo, FMemo and logical counts as a number for the
            // empty-to-0 rule.
            const bool number = f.type() != store::FieldType::Text && f.type() != store::FieldType::Memo
                                && f.type() != store::FieldType::FMemo && f.type() != store::FieldType::Logical;
            if (number && expected.isEmpty())
                expected = QStringLiteral("0");
            if (t.columns[i] == QLatin1String("CopyOnServer")) {
                // The value it had when it went: false or empty, never the mark it got after.
                EXPECT_TRUE(rows[0][i] == QLatin1String("0") || rows[0][i] == QLatin1String("-1")) << t.name.toStdString();
                continue;
            }
            EXPECT_EQ(rows[0][i], expected) << t.name.toStdString() << "." << t.columns[i].toStdString();
        }
    }
    // The values that matter most, spelt out.
    const QVector<QStringList> log = serverRows(QStringLiteral("SELECT Location,Comments,Wetsuit,Drysuit,Pictures,StartTime FROM DiveLog"));
    ASSERT_EQ(log.size(), 1);
    // Wetsuit "True" reads back as 1 and the unset Drysuit as 0; StartTime holds a value that no
    // field above sets.
    EXPECT_EQ(log[0], (QStringList{quoted, path, "1", "0", "Jo/Jo_jo@example.org/a.jpg", "2024-03-14 10:30:00"}));
    EXPECT_EQ(serverRows(QStringLiteral("SELECT StartDate,EndDate FROM Travel")).value(0),
              (QStringList{"2024-01-05", "2024-01-09"}));
    // contains rather than equality, since MenuItems also holds entries the posts added.
    EXPECT_TRUE(serverRows(QStringLiteral("SELECT Item,CopyOnServer FROM MenuItems")).contains(QStringList{quoted, "0"}));

    // Everything went, the picture with its file.
    EXPECT_EQ(outcome.notSent, 0);
    EXPECT_EQ(unsent(data.DiveLog_Table), 0);
    EXPECT_EQ(unsent(data.Pictures_Table), 0);
    EXPECT_TRUE(ui.messages.isEmpty());
    // The last status the run showed is the completion text.
    EXPECT_EQ(ui.statuses.last(), QStringLiteral("Update Complete."));

    // A second run replaces the server's rows instead of adding to them.
    data.DiveLog_Table.first();
    // Editing the record makes it go again; the server's single row then holds the new Location.
    data.DiveLog_Table.edit();
    data.DiveLog_Table.field(QStringLiteral("Location")).setAsString(QStringLiteral("Changed"));
    data.DiveLog_Table.post();
    synchronize();
    EXPECT_EQ(serverRows(QStringLiteral("SELECT Location FROM DiveLog")), (QVector<QStringList>{{"Changed"}}));
    // After two runs Divers still holds a single row.
    EXPECT_EQ(serverCount(QStringLiteral("Divers")), 1);
}

TEST_F(SendRecords, OnlyTheDiversOwnRecordsGoAndFilledTimesStayLocal)
{
    addRecord(data.DiveLog_Table, {{"DiverName", "Jo"}, {"DiveNumber", "1"}});
    // The second record's owner differs from the logged-in diver, so only the first reaches
    // DiveLog.
    addRecord(data.DiveLog_Table, {{"DiverName", "Kim"}, {"DiveNumber", "1"}, {"OwnerName", "Kim"},
                                   {"OwnerEmail", "kim@example.org"}});
    addRecord(data.DiveComputer_Table, {{"DiveStamp", "MM-1"}, {"ComputerType", "5"}});
    data.DiveComputer_Table.edit();
    // Clearing both times after the first post leaves them null locally, yet the server receives a
    // time for each.
    data.DiveComputer_Table.field(QStringLiteral("StartTime")).clear();
    data.DiveComputer_Table.field(QStringLiteral("EndTime")).clear();
    data.DiveComputer_Table.post();

    synchronize();
    EXPECT_EQ(serverRows(QStringLiteral("SELECT OwnerName FROM DiveLog")), (QVector<QStringList>{{"Jo"}}));
    EXPECT_EQ(serverRows(QStringLiteral("SELECT StartTime,EndTime FROM DiveComputer")),
              (QVector<QStringList>{{"2024-03-14 10:30:00", "2024-03-14 10:30:00"}}));
    // The Matrix Master's times exist only on the server.
    data.DiveComputer_Table.first();
    // The sending does not write those times back into the local record, while it still marks the
    // record sent.
    EXPECT_TRUE(data.DiveComputer_Table.field(QStringLiteral("StartTime")).isNull());
    EXPECT_TRUE(data.DiveComputer_Table.field(QStringLiteral("EndTime")).isNull());
    EXPECT_EQ(data.DiveComputer_Table.field(QStringLiteral("CopyOnServer")).asString(), QStringLiteral("True"));
}

TEST_F(SendRecords, CancelStopsMidTableAndLeavesTheRestUnsent)
{
    for (int n = 1; n <= 5; ++n)
        addRecord(data.DiveLog_Table, {{"DiverName", "Jo"}, {"DiveNumber", QString::number(n)}});
    addRecord(data.Travel_Table, {{"TripNumber", "1"}});
    TripProgress trip;
    trip.table = QStringLiteral("DiveLog");
    // The cancel flag is set when record 3 of DiveLog is reported; the counts below show the first
    // two records went and the third did not.
    trip.record = 3;
    trip.action = [] { setCancel(true); };
    const SyncOutcome outcome = synchronize(&trip);
    EXPECT_EQ(serverCount(QStringLiteral("DiveLog")), 2);
    EXPECT_EQ(unsent(data.DiveLog_Table), 3);
    // Travel is still unsent after a cancel inside DiveLog, so it comes later in the order of
    // tables.
    EXPECT_EQ(unsent(data.Travel_Table), 1);
    EXPECT_EQ(serverCount(QStringLiteral("Travel")), 0);
    EXPECT_EQ(outcome.notSent, 0) << "cancelled records are not failures";

    // The next run sends what is left.
    synchronize();
    EXPECT_EQ(serverCount(QStringLiteral("DiveLog")), 5);
    EXPECT_EQ(unsent(data.DiveLog_Table), 0);
}

TEST_F(SendRecords, AServerGoneMidSendLosesNothingAndTheNextSendCompletes)
{
    for (int n = 1; n <= 6; ++n)
        addRecord(data.DiveLog_Table, {{"DiverName", "Jo"}, {"DiveNumber", QString::number(n)}});
    TripProgress trip;
    trip.table = QStringLiteral("DiveLog");
    trip.record = 4;
    // Stops the kit's database from inside the report for record 4, so three records are on the
    // server before it goes.
    trip.action = [] { ASSERT_EQ(test::TestKit::run(QStringLiteral("database/stop.sh"), {}), 0); };
    const SyncOutcome outcome = synchronize(&trip);
    // Restarts the database on the configured port and reconnects raw, whose old connection ended
    // with the server.
    ASSERT_EQ(test::TestKit::run(QStringLiteral("database/start.sh"), {QString::number(settings.databasePort)}), 0);
    raw = makeMariaDbConnection();
    ASSERT_TRUE(raw->connect(settings));

    EXPECT_EQ(serverCount(QStringLiteral("DiveLog")), 3);
    EXPECT_EQ(unsent(data.DiveLog_Table), 3);
    EXPECT_EQ(data.DiveLog_Table.recordCount(), 6) << "nothing local is lost";
    // The next record's connect does not get through: the rest are not tried, and the diver
    // hears of the server, not of a count.
    EXPECT_TRUE(outcome.unreachable);
    // Exactly one message, about the connection.
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("Error connecting to server.  Please try again later.")});

    ui.messages.clear();
    // With the server back, a new run sends the remaining three with nothing counted as not sent.
    const SyncOutcome again = synchronize();
    EXPECT_EQ(again.notSent, 0);
    EXPECT_EQ(serverCount(QStringLiteral("DiveLog")), 6);
    EXPECT_EQ(unsent(data.DiveLog_Table), 0);
}

TEST_F(SendRecords, PicturesAreUploadedAtTheSharedQualityAndConfinedToTheirDirectory)
{
    const QString name = QStringLiteral(R"(Jo\Jo_jo@example.org\reef.jpg)");
    const QString original = picturesDirectory() + QStringLiteral("/Jo/Jo_jo@example.org/reef.jpg");
    // Quality 98 gives a large file, so the re-encode at the fixture's quality of 40 shows in the
    // size.
    writeJpeg(original, 98);
    // A copy outside the pictures directory, which the record named ..\secret.jpg points at.
    QFile::copy(original, state.home.path() + QStringLiteral("/secret.jpg"));
    addRecord(data.Pictures_Table, {{"FileName", name}, {"Title", "Reef"}});
    addRecord(data.Pictures_Table, {{"FileName", R"(..\secret.jpg)"}, {"Title", "Outside"}});
    // A file with a jpg name but text content, which cannot be re-encoded.
    QDir().mkpath(QFileInfo(picturesDirectory() + QStringLiteral("/Jo/bad.jpg")).path());
    QFile bad(picturesDirectory() + QStringLiteral("/Jo/bad.jpg"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    addRecord(data.Pictures_Table, {{"FileName", R"(Jo\bad.jpg)"}, {"Title", "Bad"}});

    synchronize();
    const QString uploaded = ftp->local(QStringLiteral("/home/zaf/user_data/Jo/Jo_jo@example.org/reef.jpg"));
    ASSERT_TRUE(QFile::exists(uploaded));
    // The upload must be under two thirds of the original: for a 30000-byte original, less than
    // 20000 bytes.
    EXPECT_LT(QFileInfo(uploaded).size(), QFileInfo(original).size() * 2 / 3) << "re-encoded at 40 per cent";
    // Re-encoding the upload again at 90 succeeds only if it still decodes.
    EXPECT_TRUE(reencodeJpeg(uploaded, state.home.path() + QStringLiteral("/check.jpg"), 90)) << "still a picture";
    // made lists the directories created on the fake server; the diver's directory must be among
    // them.
    EXPECT_TRUE(ftp->made.contains(QStringLiteral("/home/zaf/user_data/Jo/Jo_jo@example.org")));
    EXPECT_TRUE(ftp->binary);
    // Neither the name with ".." nor the file that is no picture was uploaded; the record
    // with ".." did not go at all.
    EXPECT_EQ(ftp->uploads, QStringList{QStringLiteral("/home/zaf/user_data/Jo/Jo_jo@example.org/reef.jpg")});
    // Two rows, reef.jpg and bad.jpg: the non-picture's row goes though its file does not.
    EXPECT_EQ(serverCount(QStringLiteral("Pictures")), 2);

    // The good picture and the non-picture are marked sent; the confined name is not.
    data.Pictures_Table.first();
    QStringList unsentNames;
    for (; !data.Pictures_Table.eof(); data.Pictures_Table.next())
        if (data.Pictures_Table.field(QStringLiteral("CopyOnServer")).asString() != QLatin1String("True"))
            unsentNames << data.Pictures_Table.field(QStringLiteral("FileName")).asString();
    EXPECT_EQ(unsentNames, QStringList{QStringLiteral(R"(..\secret.jpg)")});
}

TEST_F(SendRecords, APictureRecordWhoseFileCannotGoSendsNoRowEither)
{
    // Names that leave the pictures directory, and a file that is not there.
    const QStringList refused = {QStringLiteral(R"(..\user.zaf)"), QStringLiteral("/etc/passwd"),
                                 QStringLiteral(R"(C:\pics\a.jpg)"), QStringLiteral(R"(Jo\..\..\data\DiveLog.DB)"),
                                 QStringLiteral(R"(Jo\Jo_jo@example.org\missing.jpg)")};
    // Each refused name gets a record of its own, five in all.
    for (const QString& name : refused)
        addRecord(data.Pictures_Table, {{"FileName", name}, {"Title", "Never"}});
    writeJpeg(picturesDirectory() + QStringLiteral("/Jo/Jo_jo@example.org/good.jpg"), 90);
    addRecord(data.Pictures_Table, {{"FileName", R"(Jo\Jo_jo@example.org\good.jpg)"}, {"Title", "Good"}});

    // Two rounds show the refused records stay unsent and are counted again on each run, and the
    // good picture stays the only upload.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ui.messages.clear();
        const SyncOutcome outcome = synchronize();
        // Every refused record counts as not sent: 5 here.
        EXPECT_EQ(outcome.notSent, refused.size());
        // One message only, carrying the count of records not sent.
        EXPECT_EQ(ui.messages, QStringList{notSentMessage(int(refused.size()))});
        EXPECT_EQ(serverRows(QStringLiteral("SELECT FileName FROM Pictures")),
                  (QVector<QStringList>{{"Jo/Jo_jo@example.org/good.jpg"}}));
        EXPECT_EQ(ftp->uploads, QStringList{QStringLiteral("/home/zaf/user_data/Jo/Jo_jo@example.org/good.jpg")});
        EXPECT_EQ(unsent(data.Pictures_Table), refused.size());
    }
}

TEST_F(SendRecords, AFailedUploadCancelsAndLeavesThePictureUnsent)
{
    writeJpeg(picturesDirectory() + QStringLiteral("/Jo/Jo_jo@example.org/a.jpg"), 90);
    addRecord(data.Pictures_Table, {{"FileName", R"(Jo\Jo_jo@example.org\a.jpg)"}, {"Title", "A"}});
    addRecord(data.MenuItems_Table, {{"Menu", "Suit"}, {"Item", "Dry"}, {"CopyOnServer", "False"}});
    // Every upload fails, whatever its path.
    ftp->failUpload = [](const QString&) { return true; };
    synchronize();
    // The failed upload leaves the cancel flag set after the run.
    EXPECT_TRUE(cancelRequested());
    EXPECT_EQ(unsent(data.Pictures_Table), 1);
    EXPECT_EQ(unsent(data.MenuItems_Table), 1) << "the cancel flag stops the tables after the pictures";
}

TEST_F(SendRecords, TheWrongPasswordSendsNothing)
{
    AccountCheckContext c = accountContext();
    // Logs in once with the right password typed.
    check_server_login(c);
    addRecord(data.DiveLog_Table, {{"DiverName", "Jo"}, {"DiveNumber", "1"}});
    // Changes what the diver types and forgets the account, so the run checks the password again
    // and fails.
    typed = QStringLiteral("changed");
    account.forget();
    const SyncOutcome outcome = synchronize();
    EXPECT_FALSE(outcome.ran);
    EXPECT_EQ(serverCount(QStringLiteral("DiveLog")), 0);
    // The message names the support address given in the account context.
    EXPECT_TRUE(ui.messages.contains(invalidServerPasswordMessage(QStringLiteral("support@example.org"))));
}

TEST_F(SendRecords, NoFileServerMeansNoSendAndTheMessage)
{
    addRecord(data.DiveLog_Table, {{"DiverName", "Jo"}, {"DiveNumber", "1"}});
    AccountCheckContext c = accountContext();
    check_server_login(c);
    // After a good login the file server goes away, so the run stops before sending anything.
    ftp->disconnect();
    ftp->reachable = false;
    const SyncOutcome outcome = synchronize();
    EXPECT_FALSE(outcome.ran);
    // The failure shows as the last status.
    EXPECT_EQ(ui.statuses.last(), QStringLiteral("Error connecting to server.  Please try again later."));
    EXPECT_EQ(serverCount(QStringLiteral("DiveLog")), 0);
}

// The whole way with the kit's own file server: the picture arrives re-encoded and comes
// back down as a picture.
TEST_F(SendRecords, APictureMakesTheRoundTripThroughTheKitsFileServer)
{
    const QString original = picturesDirectory() + QStringLiteral("/Jo/Jo_jo@example.org/kit.jpg");
    writeJpeg(original, 98);
    addRecord(data.Pictures_Table, {{"FileName", R"(Jo\Jo_jo@example.org\kit.jpg)"}, {"Title", "Kit"}});
    // A copy left by an earlier run must not pass for this one's.
    QFile::remove(test::TestKit::dir() + QStringLiteral("/ftp/home/zaf/user_data/Jo/Jo_jo@example.org/kit.jpg"));
    // A session with a real curl client, so the upload goes to the kit's own file server instead
    // of the fake.
    FtpSession files(std::make_unique<CurlFtpClient>());
    files.setSettings(settings);
    const SyncOutcome outcome = synchronizeWith(files);
    // Without an answer on the FTP port nothing ran, and the remaining checks would mean nothing.
    ASSERT_TRUE(outcome.ran) << "the kit's file server did not answer on port " << settings.ftpPort;
    EXPECT_EQ(outcome.notSent, 0);
    EXPECT_EQ(unsent(data.Pictures_Table), 0);

    const QString back = state.home.path() + QStringLiteral("/back.jpg");
    // Binary mode before the download, so the JPEG comes back byte for byte.
    files.client().setBinary();
    files.client().download(QStringLiteral("/home/zaf/user_data/Jo/Jo_jo@example.org/kit.jpg"), back);
    ASSERT_TRUE(QFile::exists(back));
    EXPECT_LT(QFileInfo(back).size(), QFileInfo(original).size() * 2 / 3);
    EXPECT_TRUE(reencodeJpeg(back, state.home.path() + QStringLiteral("/check.jpg"), 90));
}
