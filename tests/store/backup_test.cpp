// Backing the store up into a directory and restoring it from there, as the File menu does.
#include "backup_fixture.h"

#include "core/cancel_flag.h"
#include "core/directory_ops.h"
#include "core/progress.h"
#include "store/upkeep/backup.h"
#include "store/upkeep/backup_checksums.h"
#include "store/upkeep/backup_commands.h"
#include "store/upkeep/restore.h"

#include <QDir>
#include <QFileInfo>

namespace zaf::test {
namespace {

// The restore's confirmation, with its lines split by '\r'. Comparing ui.questions with it shows
// that the restore asked exactly this one question.
const QString kRestoreQuestion = QStringLiteral("This will restore the data from your last backup\r"
                                                "and overwrite all current data.\r"
                                                "Do you wish to perform the restore?");

// Adds helpers to the fixture for spoiling a table file and for listing what a backup directory
// holds.
class BackupTest : public BackupFixture {
protected:
    /// Overwrites page `page` (counted from 0) of a table file with zeros.
    static void zeroPage(const QString& file, int page)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Pages are 4096 bytes, so page 2 starts at byte 8192. The qint64 cast keeps page * 4096
        // from being computed in int.
        ASSERT_TRUE(f.seek(qint64(page) * 4096));
        f.write(QByteArray(4096, '\0'));
    }

    /// The names of every file in a directory, hidden ones included.
    static QStringList filesIn(const QString& dir)
    {
        // Directories are listed as well, so a staging directory left beside the set makes the
        // comparison with setNames fail. Both lists are in name order.
        return QDir(dir).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    /// The names of the files a backup writes: the set, and the list of its tables' sums.
    static QStringList setNames()
    {
        // The sums file belongs to every expected set, next to the backupSet names.
        QStringList names{QLatin1String(store::backup_checksums::kFileName)};
        for (const store::BackupFile& f : store::backupSet())
            names.append(f.name);
        // Sorted so it compares equal to filesIn's name-ordered list.
        names.sort();
        return names;
    }
};

TEST_F(BackupTest, BackupCopiesTheWholeSetAndRemembersTheDirectory)
{
    addDive(1);
    // The diver is typing into a dive that is not posted yet: the backup keeps the typing.
    data.DiveLog_Table.last();
    // The edit stays open and unposted through both backups. The end of the test reads Location
    // back to show that it survived.
    data.DiveLog_Table.edit();
    data.DiveLog_Table[fld::Location].setAsString(QStringLiteral("Reef"));

    // The same kind of path without and with a trailing slash. Both end up stored with exactly one
    // slash, as dir is built below.
    for (const QString& typed : {outsidePath("plain"), outsidePath("slash") + QLatin1Char('/')}) {
        SCOPED_TRACE(typed.toStdString());
        EXPECT_TRUE(store::backup_data(data, typed));
        QString dir = typed;
        if (!dir.endsWith(QLatin1Char('/')))
            dir += QLatin1Char('/');
        EXPECT_EQ(filesIn(dir), setNames());
        EXPECT_EQ(ui.statuses.last(), QStringLiteral("Backup Complete."));
        // The remembered directory ends in '/' whatever was typed.
        EXPECT_EQ(config().lastBackupDirectory, dir);
        EXPECT_EQ(divesIn(dir + QStringLiteral("DiveLog")), QList<int>{1});
        // The settings file is copied byte for byte from the program directory.
        EXPECT_EQ(contents(dir + QStringLiteral("config.zaf")), contents(programDirectory() + QStringLiteral("config.zaf")));
    }
    EXPECT_EQ(view.shownPages.last(), Page::ZafMain);
    ASSERT_TRUE(data.DiveLog_Table.isOpen());
    data.DiveLog_Table.last();
    EXPECT_EQ(data.DiveLog_Table[fld::Location].asString(), QStringLiteral("Reef"));
}

TEST_F(BackupTest, BlankPathBacksUpToTheDefaultDirectoryWithoutRememberingIt)
{
    config().lastBackupDirectory = QStringLiteral("/elsewhere/");
    // A path of a single space counts as blank. It backs up to backupDirectory() and does not
    // touch the remembered "/elsewhere/".
    EXPECT_TRUE(store::backup_data(data, QStringLiteral(" ")));
    EXPECT_EQ(filesIn(backupDirectory()), setNames());
    EXPECT_EQ(config().lastBackupDirectory, QStringLiteral("/elsewhere/"));
}

TEST_F(BackupTest, OnlyOneDirectoryLevelIsCreated)
{
    // Neither "one" nor "one/two" exists, so the backup would need two new levels. It fails
    // without creating even "one".
    const QString deep = outsidePath("one/two");
    EXPECT_FALSE(store::backup_data(data, deep));
    EXPECT_EQ(ui.statuses.last(), QStringLiteral("Backup Failed!  Try another path."));
    EXPECT_FALSE(QFileInfo::exists(outsidePath("one")));
    EXPECT_TRUE(config().lastBackupDirectory.isEmpty());
    EXPECT_TRUE(data.DiveLog_Table.isOpen());
}

TEST_F(BackupTest, SecondBackupReplacesTheFirst)
{
    const QString dir = outsidePath("b");
    addDive(1);
    ASSERT_TRUE(store::backup_data(data, dir));
    addDive(2);
    ASSERT_TRUE(store::backup_data(data, dir));
    // A slash is needed here because dir was given without one.
    EXPECT_EQ(divesIn(dir + QStringLiteral("/DiveLog")), (QList<int>{1, 2}));
    // Only the set remains: nothing is left over from the first backup or from staging.
    EXPECT_EQ(filesIn(dir), setNames());
}

TEST_F(BackupTest, FailedBackupLeavesTheLastGoodOneAsItWas)
{
    const QString dir = outsidePath("b/");
    addDive(1);
    ASSERT_TRUE(store::backup_data(data, dir));
    const QByteArray before = contents(dir + QStringLiteral("DiveLog.DB"));
    addDive(2);
    // Where this backup would gather its copies something is in the way.
    QFile blocker(store::backupStagingDirectory(dir));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(store::backup_data(data, dir));
    EXPECT_EQ(ui.statuses.last(), QStringLiteral("Backup Failed!  Try another path."));
    EXPECT_EQ(contents(dir + QStringLiteral("DiveLog.DB")), before);
    EXPECT_EQ(divesIn(dir + QStringLiteral("DiveLog")), QList<int>{1});
}

/// What a backup or restore tells of its files; presses Cancel when the count reaches
/// `cancelAt` (never when negative).
struct CountingProgress : Progress {
    // Counts start at 0, so -1 never matches and never cancels.
    qint64 cancelAt = -1;
    QList<qint64> counts;
    qint64 total = 0;
    void setText(const QString&) override {}
    void setCount(qint64 done, qint64 of) override
    {
        // Every done value is kept in order, so the test can check that the first is 0 and the
        // last equals the total.
        counts << done;
        total = of;
        if (done == cancelAt)
            setCancel(true);
    }
};

TEST_F(BackupTest, ABackupAndARestoreCountTheirFilesAndCancelKeepsWhatWasThere)
{
    const QString dir = outsidePath("b/");
    addDive(1);
    // Cleared first so that a Cancel left from elsewhere cannot end this backup.
    setCancel(false);
    CountingProgress whole;
    ASSERT_TRUE(store::backup_data(data, dir, &whole));
    ASSERT_GE(whole.total, 9);
    EXPECT_EQ(whole.counts.first(), 0);
    EXPECT_EQ(whole.counts.last(), whole.total) << "every file counted";
    const QByteArray before = contents(dir + QStringLiteral("DiveLog.DB"));

    addDive(2);
    CountingProgress cancelled;
    // The counts run 0, 1, 2. Cancel is pressed at 2 and no further count follows.
    cancelled.cancelAt = 2;
    EXPECT_FALSE(store::backup_data(data, dir, &cancelled));
    EXPECT_EQ(cancelled.counts, (QList<qint64>{0, 1, 2})) << "no file after the Cancel";
    EXPECT_EQ(ui.statuses.last(), QStringLiteral("Backup Failed!  Try another path."));
    EXPECT_EQ(contents(dir + QStringLiteral("DiveLog.DB")), before) << "the last good backup stands";

    // A restore cancelled while it gathers its copies replaces nothing: dive 2 stays.
    setCancel(false);
    CountingProgress restoring;
    ui.answers = {Answer::Yes};
    // The Cancel comes at 3, during gathering, yet the counts still reach the total. The outcome
    // is Failed all the same.
    restoring.cancelAt = 3;
    EXPECT_EQ(store::restore_data(data, dir, &restoring), store::RestoreOutcome::Failed);
    EXPECT_EQ(restoring.counts.last(), restoring.total) << "the copies were all gathered before the Cancel was seen";
    EXPECT_EQ(storedDives(), (QList<int>{1, 2}));
    // Left cleared so that later tests do not start cancelled.
    setCancel(false);
}

// A diver's first session has written no settings file yet; the tables are backed up and
// restored all the same.
TEST_F(BackupTest, BackupAndRestoreWithoutASettingsFile)
{
    // The fixture wrote this file in SetUp. It is removed to imitate a first session.
    ASSERT_TRUE(QFile::remove(programDirectory() + QStringLiteral("config.zaf")));
    const QString dir = outsidePath("b/");
    addDive(1);
    EXPECT_TRUE(store::backup_data(data, dir));
    // A missing settings file is left out of the backup, and the backup still succeeds.
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("config.zaf")));
    addDive(2);
    ui.answers = {Answer::Yes};
    EXPECT_EQ(store::restore_data(data, dir), store::RestoreOutcome::Restored);
    EXPECT_EQ(storedDives(), QList<int>{1});
    // The restore does not create a settings file either.
    EXPECT_FALSE(QFileInfo::exists(programDirectory() + QStringLiteral("config.zaf")));
}

TEST_F(BackupTest, RestoreBringsBackTheBackedUpStore)
{
    const QString dir = outsidePath("b");
    addDive(1);
    ASSERT_TRUE(store::backup_data(data, dir));
    addDive(2);
    // Each scripted answer is used once, in order. This one says Yes to the restore question.
    ui.answers = {Answer::Yes};
    EXPECT_EQ(store::restore_data(data, dir), store::RestoreOutcome::Restored);
    EXPECT_EQ(ui.questions, QStringList{kRestoreQuestion});
    EXPECT_EQ(ui.statuses.last(), QStringLiteral("Data Restored."));
    ASSERT_TRUE(data.DiveLog_Table.isOpen());
    // The table that stays open in the session sees the restored file, which holds one dive.
    EXPECT_EQ(data.DiveLog_Table.recordCount(), 1);
    EXPECT_EQ(storedDives(), QList<int>{1});
    // No staging directory is left after a successful restore.
    EXPECT_FALSE(QFileInfo::exists(store::restoreStagingDirectory()));
}

TEST_F(BackupTest, RestoreFromAMissingDirectorySaysSo)
{
    ui.answers = {Answer::Yes};
    EXPECT_EQ(store::restore_data(data, outsidePath("none")), store::RestoreOutcome::Failed);
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("There is no ZAF backup to restore at this location.")});
    // The only report is the message: no status line mentions Restore.
    EXPECT_TRUE(ui.statuses.filter(QStringLiteral("Restore")).isEmpty());
}

// A backup that is not whole and readable replaces nothing: the store keeps every dive.
TEST_F(BackupTest, IncompleteOrUnreadableBackupRestoresNothing)
{
    // Each case pairs a name for SCOPED_TRACE with a change that spoils a fresh backup directory.
    struct Case {
        const char* name;
        std::function<void(const QString& dir)> spoil;
    };
    const Case cases[] = {
        {"a table missing", [](const QString& dir) { QFile::remove(dir + QStringLiteral("Travel.DB")); }},
        {"a table that is no table",
         [](const QString& dir) {
             QFile f(dir + QStringLiteral("Travel.DB"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             // One page's worth of 'x' bytes: the size a table could have, but not a table.
             f.write(QByteArray(4096, 'x'));
         }},
        {"a table cut short",
         [](const QString& dir) { QFile::resize(dir + QStringLiteral("DiveLog.DB"), 2048); }},
        {"a table of another layout",
         [](const QString& dir) {
             QFile::remove(dir + QStringLiteral("Travel.DB"));
             // Divers.DB copied under Travel's name is a readable table, but of the wrong layout.
             QFile::copy(dir + QStringLiteral("Divers.DB"), dir + QStringLiteral("Travel.DB"));
         }},
        {"settings that are no record",
         [](const QString& dir) { QFile::resize(dir + QStringLiteral("config.zaf"), 100); }},
        // The page before the last holds records the opening does not read.
        {"a table with one zeroed page",
         [](const QString& dir) {
             const QString log = dir + QStringLiteral("DiveLog.DB");
             // A 40960-byte file has 10 pages (0 to 9), so page 8, the one before the last, is
             // zeroed.
             zeroPage(log, int(QFileInfo(log).size() / 4096) - 2);
         }},
    };
    // 298 extra dives, numbered 1002 to 1299, make the dive log long enough to have a page before
    // the last that holds records.
    for (int n = 2; n < 300; ++n)
        addDive(1000 + n);
    addDive(1);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own b0/, b1/, and so on. n is already incremented when the dive below
        // is added, so the first case adds dive 101.
        const QString dir = outsidePath(QStringLiteral("b%1/").arg(n++));
        ASSERT_TRUE(store::backup_data(data, dir));
        c.spoil(dir);
        // This dive is posted after the backup, so a restore that went through would drop it.
        // Comparing with before shows that nothing was replaced.
        addDive(100 + n);
        const QList<int> before = storedDives();
        // The settings file's bytes are kept too, to show that the restore left them alone.
        const QByteArray config = contents(programDirectory() + QStringLiteral("config.zaf"));
        ui.answers = {Answer::Yes};
        EXPECT_EQ(store::restore_data(data, dir), store::RestoreOutcome::Failed);
        EXPECT_EQ(ui.statuses.last(), QStringLiteral("Data Restore failed!  Try again."));
        EXPECT_EQ(storedDives(), before);
        EXPECT_EQ(contents(programDirectory() + QStringLiteral("config.zaf")), config);
        EXPECT_TRUE(data.DiveLog_Table.isOpen());
        // No staging directory survives a failed restore either.
        EXPECT_FALSE(QFileInfo::exists(store::restoreStagingDirectory()));
        ASSERT_FALSE(ui.messages.isEmpty());
        EXPECT_TRUE(ui.messages.last().startsWith(QStringLiteral("Your data could not be restored from ")))
            << ui.messages.last().toStdString();
    }
    // The last case is the zeroed page, and its message names the DiveLog table as damaged.
    EXPECT_TRUE(ui.messages.last().contains(QStringLiteral("The DiveLog table of this backup is damaged")))
        << ui.messages.last().toStdString();
}

TEST_F(BackupTest, BackupCommandAsksForTheDirectoryAndMirrorsThePictures)
{
    QDir().mkpath(picturesDirectory() + QStringLiteral("Jo"));
    QFile picture(picturesDirectory() + QStringLiteral("Jo/1.jpg"));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write("jpeg");
    picture.close();
    // The remembered directory is the one offered. The scripted input replaces it with dir.
    config().lastBackupDirectory = QStringLiteral("/offered/");
    const QString dir = outsidePath("b");
    // The input answers the path prompt. Yes answers the pictures question.
    ui.inputs = {dir};
    ui.answers = {Answer::Yes};
    store::backupDataCommand(data);
    EXPECT_EQ(ui.prompts, QStringList{QStringLiteral("Enter path to backup to.")});
    EXPECT_EQ(ui.questions, QStringList{QStringLiteral("Would you also like to backup your pictures?")});
    // Pictures go to a pictures subdirectory of the backup, keeping the per-diver subdirectory.
    EXPECT_EQ(contents(dir + QStringLiteral("/pictures/Jo/1.jpg")), QByteArray("jpeg"));
    EXPECT_EQ(config().lastBackupDirectory, dir + QLatin1Char('/'));
}

TEST_F(BackupTest, RestoreAnsweredNoChangesNothingButStillOffersThePictures)
{
    const QString dir = outsidePath("b");
    addDive(1);
    ASSERT_TRUE(store::backup_data(data, dir));
    QDir().mkpath(dir + QStringLiteral("/pictures"));
    QFile picture(dir + QStringLiteral("/pictures/2.jpg"));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write("jpeg");
    picture.close();
    addDive(2);
    ui.inputs = {dir};
    // No answers the restore question and Yes answers the pictures question. The pictures are
    // offered even though the restore was declined.
    ui.answers = {Answer::No, Answer::Yes};
    store::restoreDataCommand(data);
    EXPECT_EQ(ui.prompts, QStringList{QStringLiteral("Enter path to restore from.")});
    EXPECT_EQ(ui.questions,
              (QStringList{kRestoreQuestion, QStringLiteral("Would you also like to restore your pictures?")}));
    // Dive 2 is still there because the restore was declined.
    EXPECT_EQ(storedDives(), (QList<int>{1, 2}));
    EXPECT_EQ(contents(picturesDirectory() + QStringLiteral("2.jpg")), QByteArray("jpeg"));
}

TEST_F(BackupTest, CancelledOrBlankDirectoryDoesNothing)
{
    // Two cases: an empty input queue (the prompt cancelled) and a blank answer. The queue is
    // refilled before each command because each command uses it up.
    for (const std::deque<QString>& inputs : {std::deque<QString>{}, std::deque<QString>{QStringLiteral("  ")}}) {
        ui.inputs = inputs;
        store::backupDataCommand(data);
        ui.inputs = inputs;
        store::restoreDataCommand(data);
    }
    EXPECT_TRUE(ui.questions.isEmpty());
    // Unlike a blank path passed to backup_data, a blank answer to the prompt does not back up to
    // the default directory.
    EXPECT_FALSE(QFileInfo::exists(backupDirectory()));
}

// After ordinary use the session holds cursors of its own on the tables (the buddy field's
// look-up of divers, the grids); the restore closes them and works.
TEST_F(BackupTest, RestoreAfterADiveWithANewBuddyWorksAndOffersThePictures)
{
    const QString dir = outsidePath("b");
    addDive(1);
    ASSERT_TRUE(store::backup_data(data, dir));
    store::Table& log = data.DiveLog_Table;
    // The append goes through the session's own cursor, so the rules run, unlike addDive's raw
    // cursor.
    log.setFilter(QStringLiteral("OwnerName='Jo'"));
    log.append();
    log[fld::DiverName].setAsString(QStringLiteral("Jo"));
    log[fld::DiveNumber].setAsInteger(2);
    log[fld::DiveBuddy1].setAsString(QStringLiteral("Sam"));
    log.post();
    ASSERT_TRUE(data.Divers_Table.findKey({QStringLiteral("Sam")})) << "the rules gave the buddy a diver record";
    // What the buddy field's name look-up keeps open while the diver types.
    store::Table lookup(QStringLiteral("Divers_Lookup"));
    // This cursor is still open when the restore runs, and the restore has to close it.
    store::openSecondCursor(lookup, data.Divers_Table);

    ui.inputs = {dir};
    // Yes to the restore, No to the pictures.
    ui.answers = {Answer::Yes, Answer::No};
    store::restoreDataCommand(data);
    EXPECT_EQ(ui.statuses.last(), QStringLiteral("Data Restored.")) << ui.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ui.questions,
              (QStringList{kRestoreQuestion, QStringLiteral("Would you also like to restore your pictures?")}));
    EXPECT_EQ(storedDives(), QList<int>{1});
    // Sam's diver record was made after the backup, so the restore removes it.
    EXPECT_FALSE(data.Divers_Table.findKey({QStringLiteral("Sam")}));
}

TEST_F(BackupTest, AFailedRestoreSaysWhyAndDoesNotOfferThePictures)
{
    const QString dir = outsidePath("b");
    addDive(1);
    ASSERT_TRUE(store::backup_data(data, dir));
    QFile::remove(dir + QStringLiteral("/Travel.DB"));
    ui.inputs = {dir};
    ui.answers = {Answer::Yes};
    store::restoreDataCommand(data);
    // After the failure only the restore question was asked, not the pictures one.
    EXPECT_EQ(ui.questions, QStringList{kRestoreQuestion});
    EXPECT_EQ(ui.statuses.last(), QStringLiteral("Data Restore failed!  Try again."));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].startsWith(QStringLiteral("Your data could not be restored from ")));
    // The message names the missing Travel.DB file.
    EXPECT_TRUE(ui.messages[0].contains(QStringLiteral("Travel.DB"))) << ui.messages[0].toStdString();
}

} // namespace
} // namespace zaf::test
