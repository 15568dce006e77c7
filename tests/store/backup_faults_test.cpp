// Backups, restores and upgrades that are cut short: the program is killed at chosen steps
// (a separate process, ended with SIGKILL), or the disk fills up. The next start must find
// the old data or the new data whole, never a mixture, and no posted record may be lost.
#include "backup_fixture.h"
#include "upgrade_fixture.h"

#include "store/upkeep/backup.h"
#include "store/upkeep/backup_staging.h"
#include "store/upkeep/opening_upkeep.h"
#include "store/upkeep/restore.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <sys/mount.h>

namespace zaf::test {
namespace {

struct KillPoint {
    const char* step;
    int count;
    bool newDataWins; ///< true when the interrupted operation had gone far enough to stand
};

std::ostream& operator<<(std::ostream& out, const KillPoint& k)
{
    return out << k.step << " #" << k.count;
}

/// Runs the helper program on the test's home and expects it to die at the kill point.
void runUntilKilled(const QString& operation, const KillPoint& at, const QString& directory = {})
{
    QProcess helper;
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper.start(QStringLiteral(ZAF_KILL_HELPER),
                 {programDirectory(), operation, QLatin1String(at.step), QString::number(at.count), directory});
    ASSERT_TRUE(helper.waitForFinished(120000));
    ASSERT_EQ(helper.exitStatus(), QProcess::CrashExit) << "the helper ran past " << at;
}

int recordsIn(const QString& tablePath)
{
    store::Table t(QStringLiteral("count"));
    t.setPath(tablePath);
    t.open();
    return t.recordCount();
}

/// Dives and dive sites of one store or backup: which of the two states it is in.
struct Contents {
    int dives;
    int sites;
    bool operator==(const Contents&) const = default;
};

Contents contentsOf(const QString& dir)
{
    return {recordsIn(dir + QStringLiteral("DiveLog")), recordsIn(dir + QStringLiteral("DiveSite"))};
}

class KilledBackupTest : public BackupFixture, public ::testing::WithParamInterface<KillPoint> {
protected:
    void SetUp() override
    {
        BackupFixture::SetUp();
        for (int n = 1; n <= 3; ++n)
            addDive(n);
        store::Table site(QStringLiteral("site"));
        store::openSecondCursor(site, data.DiveSite_Table);
        site.appendRecord({QStringLiteral("First")});
    }
};

TEST_P(KilledBackupTest, LastGoodBackupOrTheNewOneAndNoPostedDiveLost)
{
    const QString dir = outsidePath("bk/");
    ASSERT_TRUE(store::backup_data(data, dir));
    data.ZAF_Database.close();

    runUntilKilled(QStringLiteral("backup"), GetParam(), dir);

    // The next start: what the helper posted before it died is there.
    data.DataCreate();
    EXPECT_EQ(storedDives(), (QList<int>{1, 2, 3, 4}));
    // The next use of the backup directory finishes or forgets the interrupted backup.
    store::StagedFiles::recover(store::backupStagingDirectory(dir));
    const Contents expected = GetParam().newDataWins ? Contents{4, 2} : Contents{3, 1};
    EXPECT_EQ(contentsOf(dir), expected);
    EXPECT_FALSE(QFileInfo::exists(store::backupStagingDirectory(dir)));
}

INSTANTIATE_TEST_SUITE_P(Steps, KilledBackupTest,
                         ::testing::Values(KillPoint{"staged", 1, false}, KillPoint{"staged", 5, false},
                                           KillPoint{"staged", 9, false}, KillPoint{"listed", 1, true},
                                           KillPoint{"moved", 1, true}, KillPoint{"moved", 5, true}));

// The next start finishes a backup cut short in the directory the settings remember, before
// anything else uses that directory: the diver never finds it a mixture of two backups.
class KilledBackupAtStartTest : public KilledBackupTest {};

TEST_P(KilledBackupAtStartTest, TheNextStartFinishesTheRememberedDirectory)
{
    const QString dir = outsidePath("remembered/");
    ASSERT_TRUE(store::backup_data(data, dir));
    ASSERT_TRUE(writeConfig());
    data.ZAF_Database.close();
    // A fresh start: nobody has logged in, so only the settings files know the directory.
    config().lastBackupDirectory.clear();

    runUntilKilled(QStringLiteral("backup"), GetParam(), dir);

    data.DataCreate();
    EXPECT_FALSE(QFileInfo::exists(store::backupStagingDirectory(dir)));
    const Contents expected = GetParam().newDataWins ? Contents{4, 2} : Contents{3, 1};
    EXPECT_EQ(contentsOf(dir), expected);
}

INSTANTIATE_TEST_SUITE_P(Steps, KilledBackupAtStartTest,
                         ::testing::Values(KillPoint{"staged", 5, false}, KillPoint{"listed", 1, true},
                                           KillPoint{"moved", 1, true}, KillPoint{"moved", 5, true}));

class KilledRestoreTest : public KilledBackupTest {};

TEST_P(KilledRestoreTest, StoreIsTheCurrentOneOrTheRestoredOne)
{
    const QString dir = outsidePath("bk/");
    ASSERT_TRUE(store::backup_data(data, dir));
    addDive(4);
    {
        store::Table site(QStringLiteral("site"));
        store::openSecondCursor(site, data.DiveSite_Table);
        site.appendRecord({QStringLiteral("Second")});
    }
    data.ZAF_Database.close();

    runUntilKilled(QStringLiteral("restore"), GetParam(), dir);

    data.DataCreate();
    const Contents expected = GetParam().newDataWins ? Contents{3, 1} : Contents{4, 2};
    EXPECT_EQ(contentsOf(dataDirectory()), expected);
    EXPECT_TRUE(data.DiveLog_Table.isOpen());
    EXPECT_FALSE(QFileInfo::exists(store::restoreStagingDirectory()));
    // The backup itself is untouched by a restore, cut short or not.
    EXPECT_EQ(contentsOf(dir), (Contents{3, 1}));
}

INSTANTIATE_TEST_SUITE_P(Steps, KilledRestoreTest,
                         ::testing::Values(KillPoint{"staged", 1, false}, KillPoint{"staged", 9, false},
                                           KillPoint{"listed", 1, true}, KillPoint{"moved", 1, true},
                                           KillPoint{"moved", 8, true}));

class KilledUpgradeTest : public ::testing::TestWithParam<KillPoint> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(state.isValid());
        config().userName = QStringLiteral("config");
        writeEarlierStore();
        recordVersion(QStringLiteral("Beta 0.58"));
    }

    /// True when the backup in `dir` still holds the tables as the earlier version wrote them.
    static bool holdsEarlierLayout(const QString& dir)
    {
        store::Table divers(QStringLiteral("divers"));
        divers.setPath(dir + QStringLiteral("Divers"));
        divers.open();
        store::Table sites(QStringLiteral("sites"));
        sites.setPath(dir + QStringLiteral("DiveSite"));
        sites.open();
        sites.first();
        return divers.layout().fieldIndex(QStringLiteral("SACvol")) < 0 && sites.field(QStringLiteral("CopyOnServer")).asBoolean() &&
               recordsIn(dir + QStringLiteral("DiveLog")) == 3;
    }

    ProcessState state;
    ScriptedUi ui;
    FakeViewState view;
    store::TData_Form data;
};

TEST_P(KilledUpgradeTest, NextStartFinishesTheUpgradeAndKeepsTheBackupsOfTheEarlierVersion)
{
    runUntilKilled(QStringLiteral("upgrade"), GetParam());

    // The version reaches the settings file only at a normal end, so the next start sees the
    // earlier one again.
    readConfig(QStringLiteral("config"), ScreenSize{});
    ASSERT_EQ(config().programVersion, QStringLiteral("Beta 0.58"));
    data.upkeepHook = store::upkeepBeforeOpening;
    data.DataCreate();

    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(ui.questions.isEmpty());
    ASSERT_TRUE(data.DiveLog_Table.isOpen());
    EXPECT_EQ(data.DiveLog_Table.recordCount(), 3);
    EXPECT_EQ(data.DiveSite_Table.recordCount(), 2);
    EXPECT_EQ(data.Divers_Table.recordCount(), 1);
    EXPECT_EQ(config().programVersion, QStringLiteral("Beta 0.67"));
    EXPECT_TRUE(holdsEarlierLayout(updateDirectory() + QStringLiteral("dataBeta 0.58/")));
    EXPECT_TRUE(holdsEarlierLayout(backupDirectory()));
}

// Nine files a backup: the first backup stages 1 to 9, the second 10 to 18.
INSTANTIATE_TEST_SUITE_P(Steps, KilledUpgradeTest,
                         ::testing::Values(KillPoint{"staged", 1, false}, KillPoint{"staged", 9, false},
                                           KillPoint{"listed", 1, false}, KillPoint{"moved", 3, false},
                                           KillPoint{"staged", 12, false}, KillPoint{"listed", 2, false},
                                           KillPoint{"converted", 1, true}, KillPoint{"converted", 5, true},
                                           KillPoint{"converted", 8, true}));

/// A backup directory on a small file system of its own, mounted for the test.
class FullDiskTest : public BackupFixture {
protected:
    void SetUp() override
    {
        BackupFixture::SetUp();
        mountPoint = outsidePath("small");
        QDir().mkpath(mountPoint);
        if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=1m") != 0)
            GTEST_SKIP() << "no small file system can be mounted here (needs root)";
        mounted = true;
    }
    void TearDown() override
    {
        if (mounted)
            ::umount(QFile::encodeName(mountPoint).constData());
    }

    QString mountPoint;
    bool mounted = false;
};

TEST_F(FullDiskTest, BackupThatDoesNotFitSaysSoAndKeepsTheLastGoodOne)
{
    addDive(1);
    const QString dir = mountPoint + QStringLiteral("/bk/");
    ASSERT_TRUE(store::backup_data(data, dir));
    const QByteArray before = contents(dir + QStringLiteral("DiveLog.DB"));
    {
        // Long comments make the dive log bigger than the room left.
        store::Table raw(QStringLiteral("raw"));
        store::openSecondCursor(raw, data.DiveLog_Table);
        for (int n = 2; n < 40; ++n) {
            raw.append();
            raw[fld::DiverName].setAsString(QStringLiteral("Jo"));
            raw[fld::DiveNumber].setAsInteger(n);
            raw[fld::OwnerName].setAsString(QStringLiteral("Jo"));
            raw[fld::OwnerEmail].setAsString(QStringLiteral("jo@example.org"));
            raw[fld::Comments].setAsString(QString(30000, QLatin1Char('a' + n % 26)));
            raw.post();
        }
    }
    EXPECT_FALSE(store::backup_data(data, dir));
    EXPECT_EQ(ui.statuses.last(), QStringLiteral("Backup Failed!  Try another path."));
    EXPECT_EQ(contents(dir + QStringLiteral("DiveLog.DB")), before);
    EXPECT_FALSE(QFileInfo::exists(store::backupStagingDirectory(dir)));
    EXPECT_EQ(storedDives().size(), 39);
}

} // namespace
} // namespace zaf::test
