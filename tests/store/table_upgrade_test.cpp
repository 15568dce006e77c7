// The version check at the store's opening and the rebuild of tables an earlier version wrote.
#include "upgrade_fixture.h"

#include "paradox_writer.h"

#include "core/app_state.h"
#include "core/day_count.h"
#include "store/upkeep/backup.h"
#include "store/upkeep/opening_upkeep.h"
#include "support/fake_view_state.h"
#include "support/process_state.h"
#include "support/scripted_ui.h"

#include <QDateTime>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace zaf::test {
namespace {

// The one message expected when the first backup cannot be made. It is compared as the whole
// message list, so its wording must match the program's text exactly.
const QString kFreeSpace = QStringLiteral("ZAF needs you to create more free space on your hard drive before this "
                                          "upgrade can continue.  Please do this and then run ZAF again.");

// Each test gets a valid process state, a scripted UI that records questions and messages and
// plays back answers, a fake view state and a fresh data form.
class TableUpgradeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(state.isValid());
        config().userName = QStringLiteral("config");
        // Sets store::upkeepBeforeOpening as the hook. The tests below rely on it for the version
        // check, the backups and the rebuild that DataCreate sets off.
        data.upkeepHook = store::upkeepBeforeOpening;
    }

    // Folder of the first backup for a recorded version: the update directory, then "data" and the
    // version, ending in a slash so file names can be appended. For "Beta 0.58" it ends in
    // "dataBeta 0.58/".
    QString firstBackup(const QString& version) const
    {
        return updateDirectory() + QStringLiteral("data") + version + QLatin1Char('/');
    }
    // True only when every file listed by store::backupSet() exists in dir. Names are appended to
    // dir as they are, so dir must end in a separator; an empty set gives true.
    static bool backupIn(const QString& dir)
    {
        for (const store::BackupFile& f : store::backupSet())
            if (!QFileInfo::exists(dir + f.name))
                return false;
        return true;
    }

    ProcessState state;
    ScriptedUi ui;
    FakeViewState view;
    store::TData_Form data;
};

// An earlier-layout store recorded as Beta 0.58 is converted without any question or message. It
// leaves a full backup both in the first-backup folder and in the backup directory, and ends with
// the program's own version recorded.
TEST_F(TableUpgradeTest, EarlierLayoutIsBackedUpTwiceAndRebuilt)
{
    writeEarlierStore();
    recordVersion(QStringLiteral("Beta 0.58"));
    data.DataCreate();

    EXPECT_TRUE(ui.questions.isEmpty());
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(backupIn(firstBackup(QStringLiteral("Beta 0.58"))));
    EXPECT_TRUE(backupIn(backupDirectory()));
    EXPECT_EQ(config().programVersion, QStringLiteral("Beta 0.67"));
    ASSERT_FALSE(data.openingStopped());

    store::Table& log = data.DiveLog_Table;
    ASSERT_TRUE(log.isOpen());
    ASSERT_EQ(log.recordCount(), 3);
    int n = 0;
    // Each dive n keeps what writeEarlierStore wrote: number n, "Site n", depth 10.5 × n (31.5 for
    // the third) and its two-line memo.
    for (log.first(); !log.eof(); log.next()) {
        ++n;
        EXPECT_EQ(log[fld::DiveNumber].asInteger(), n);
        EXPECT_EQ(log[fld::Location].asString(), QStringLiteral("Site %1").arg(n));
        EXPECT_DOUBLE_EQ(log[fld::MaximumDepth].asFloat(), 10.5 * n);
        EXPECT_EQ(log[fld::Comments].asString(), QStringLiteral("Dive %1\nwith a memo").arg(n));
        EXPECT_TRUE(log[fld::CopyOnServer].asBoolean()) << "only the sites are sent again";
    }

    // The diver's record had no SACvol yet: it comes over empty, the rest as it was.
    data.Divers_Table.first();
    EXPECT_DOUBLE_EQ(data.Divers_Table[fld::SACRate].asFloat(), 14.0);
    EXPECT_TRUE(data.Divers_Table[fld::SACvol].isNull());

    // The sites come back marked as not sent, stamped with the process start as a day count, and
    // with the new Altitude field empty.
    store::Table& sites = data.DiveSite_Table;
    ASSERT_EQ(sites.recordCount(), 2);
    for (sites.first(); !sites.eof(); sites.next()) {
        EXPECT_FALSE(sites[fld::CopyOnServer].asBoolean());
        EXPECT_DOUBLE_EQ(sites[fld::LastModified].asDateTime(), toDayCount(ProcessState::start()));
        EXPECT_TRUE(sites[fld::Altitude].isNull());
    }
}

// The store is reopened during the run (every save does) and the program is then killed
// before it writes its settings: the next start sees the earlier version again, and must not
// back up the converted tables over the earlier version's.
TEST_F(TableUpgradeTest, StartAfterAnUpgradeThatWasNeverRecordedKeepsTheBackups)
{
    // The first run converts and commits, and the database is closed so the second DataCreate
    // reopens from disk. Resetting the recorded version then mimics settings that were never
    // saved.
    writeEarlierStore();
    recordVersion(QStringLiteral("Beta 0.58"));
    data.DataCreate();
    data.Commit_Changes();
    data.ZAF_Database.close();

    config().programVersion = QStringLiteral("Beta 0.58");
    data.DataCreate();
    EXPECT_EQ(data.DiveLog_Table.recordCount(), 3);
    store::Table divers(QStringLiteral("divers"));
    divers.setPath(firstBackup(QStringLiteral("Beta 0.58")) + QStringLiteral("Divers"));
    divers.open();
    // A fieldIndex below zero means the field is absent. So the first backup's Divers still has
    // the earlier layout, not a copy of the converted table.
    EXPECT_LT(divers.layout().fieldIndex(QStringLiteral("SACvol")), 0) << "the first backup was made again";
    store::Table sites(QStringLiteral("sites"));
    sites.setPath(backupDirectory() + QStringLiteral("DiveSite"));
    sites.open();
    // Likewise the second backup's DiveSite lacks Altitude, the field the conversion adds.
    EXPECT_LT(sites.layout().fieldIndex(QStringLiteral("Altitude")), 0) << "the second backup was made again";
}

// Outside the convertible range nothing is backed up, converted or asked; the version
// recorded becomes the program's own.
TEST_F(TableUpgradeTest, VersionsOutsideTheRangeNeedNothing)
{
    // Each version, including the empty one for nothing recorded, goes through a fresh DataCreate
    // with no earlier store written. Neither backup folder may be created.
    for (const char* version : {"", "Beta 0.01", "Beta 0.29", "Beta 0.30", "Beta 0.48", "Beta 0.65", "Beta 0.66", "Beta 0.67"}) {
        SCOPED_TRACE(version);
        config().programVersion = QLatin1String(version);
        data.DataCreate();
        EXPECT_TRUE(ui.questions.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(updateDirectory()));
        EXPECT_FALSE(QFileInfo::exists(backupDirectory()));
        EXPECT_EQ(config().programVersion, QStringLiteral("Beta 0.67"));
        EXPECT_TRUE(data.DiveLog_Table.isOpen());
        data.ZAF_Database.close();
    }
}

// Beta 0.20 gets one question. No stops the opening, asks the program to exit and leaves the
// tables closed and the old version recorded. Yes on a second DataCreate opens normally, with no
// backup.
TEST_F(TableUpgradeTest, VersionBefore029AsksAndNoEndsTheProgram)
{
    const QString question = QStringLiteral("If you continue your data will be lost.  To avoid this upgrade to Beta "
                                            "0.29 first.  Do you want to continue anyway?");
    config().programVersion = QStringLiteral("Beta 0.20");
    ui.answers = {Answer::No};
    data.DataCreate();
    EXPECT_EQ(ui.questions, QStringList{question});
    EXPECT_TRUE(data.openingStopped());
    EXPECT_TRUE(appState().exitRequested);
    EXPECT_FALSE(data.DiveLog_Table.isOpen());
    EXPECT_EQ(config().programVersion, QStringLiteral("Beta 0.20"));

    ui.answers = {Answer::Yes};
    data.DataCreate();
    EXPECT_FALSE(data.openingStopped());
    EXPECT_TRUE(data.DiveLog_Table.isOpen());
    EXPECT_EQ(config().programVersion, QStringLiteral("Beta 0.67"));
    EXPECT_FALSE(QFileInfo::exists(updateDirectory()));
}

TEST_F(TableUpgradeTest, BackupThatCannotBeMadeStopsBeforeAnyTableIsTouched)
{
    writeEarlierStore();
    recordVersion(QStringLiteral("Beta 0.58"));
    // Where the first backup goes there is a file already, so it cannot be made.
    QDir().mkpath(updateDirectory());
    // chopped(1) drops the trailing slash, so this plain file takes exactly the name the backup
    // folder needs.
    QFile blocker(firstBackup(QStringLiteral("Beta 0.58")).chopped(1));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The site table's bytes before opening, compared afterwards to show that no table was
    // rewritten.
    const QByteArray sites = [] {
        QFile f(dataDirectory() + QStringLiteral("DiveSite.DB"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    data.DataCreate();
    EXPECT_EQ(ui.messages, QStringList{kFreeSpace});
    EXPECT_TRUE(data.openingStopped());
    EXPECT_TRUE(appState().exitRequested);
    EXPECT_EQ(config().programVersion, QStringLiteral("Beta 0.58"));
    EXPECT_FALSE(QFileInfo::exists(backupDirectory()));
    QFile f(dataDirectory() + QStringLiteral("DiveSite.DB"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), sites);
}

// A table whose copy cannot be read is reported and created empty; the others are converted.
TEST_F(TableUpgradeTest, UnreadableCopyLeavesThatTableEmptyAndTheRestGoesOn)
{
    writeEarlierStore();
    QFile travel(dataDirectory() + QStringLiteral("Travel.DB"));
    // The table is overwritten with 8192 'x' bytes after the earlier store is written and before
    // the version is recorded, so its copy cannot be read.
    ASSERT_TRUE(travel.open(QIODevice::WriteOnly | QIODevice::Truncate));
    travel.write(QByteArray(8192, 'x'));
    travel.close();
    recordVersion(QStringLiteral("Beta 0.58"));
    data.DataCreate();
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("Error converting Travel data.")});
    EXPECT_TRUE(ui.questions.isEmpty());
    ASSERT_TRUE(data.Travel_Table.isOpen());
    // Travel is still created and opened, only with no records, while the dive log keeps all three
    // dives.
    EXPECT_TRUE(data.Travel_Table.isEmpty());
    EXPECT_EQ(data.DiveLog_Table.recordCount(), 3);
}

// A diver coming from the Paradox tables of the earliest versions: the dive log with its memo
// file, a dive site, and the other tables empty.
TEST_F(TableUpgradeTest, LegacyParadoxTablesAreUpgraded)
{
    using fixtures::pxField;
    using store::ParadoxType;
    QDir().mkpath(dataDirectory());
    // 27 characters repeated 60 times gives 1620, far more than the 20 declared for Comments. The
    // text therefore goes to the DiveLog.MB memo file, whose presence is checked before opening.
    const QString memo = QStringLiteral("Long drift along the wall. ").repeated(60);
    {
        fixtures::ParadoxWriter log(dataDirectory() + QStringLiteral("DiveLog.DB"),
                                    {pxField("DiverName", ParadoxType::Alpha, 20), pxField("DiveNumber", ParadoxType::Long),
                                     pxField("StartTime", ParadoxType::Timestamp), pxField("Location", ParadoxType::Alpha, 40),
                                     pxField("MaximumDepth", ParadoxType::Number), pxField("OwnerName", ParadoxType::Alpha, 20),
                                     pxField("OwnerEmail", ParadoxType::Alpha, 50), pxField("Comments", ParadoxType::Memo, 20),
                                     pxField("CopyOnServer", ParadoxType::Logical)});
        // Three dives, n from 1 to 3, each with depth 12.5 × n (37.5 for the third) and the memo
        // ending in n, so every record can be told apart after conversion.
        for (int n = 1; n <= 3; ++n)
            log.append({QStringLiteral("Jo"), n, QDateTime(QDate(1999, 7, n), QTime(9, 30)), QStringLiteral("Site %1").arg(n),
                        12.5 * n, QStringLiteral("Jo"), QStringLiteral("jo@example.org"), memo + QString::number(n), true});
        log.close();
    }
    {
        fixtures::ParadoxWriter sites(dataDirectory() + QStringLiteral("DiveSite.DB"),
                                      {pxField("DiveSite", ParadoxType::Alpha, 40), pxField("Location", ParadoxType::Alpha, 40),
                                       pxField("CopyOnServer", ParadoxType::Logical)});
        sites.append({QStringLiteral("Palancar"), QStringLiteral("Cozumel"), true});
        sites.close();
    }
    // The remaining six tables exist with only an OwnerName field and no records.
    for (const char* name : {"DiveComputer", "DiveResources", "Divers", "Equipment", "Pictures", "Travel"}) {
        fixtures::ParadoxWriter empty(dataDirectory() + QLatin1String(name) + QStringLiteral(".DB"),
                                      {pxField("OwnerName", ParadoxType::Alpha, 20)});
        empty.close();
    }
    // Finds the dive log's memo file in a folder whatever the case of its name; an empty result
    // means none is there.
    const auto memoFileIn = [](const QString& dir) { return store::findFileIgnoringCase(dir, QStringLiteral("DiveLog.MB")); };
    ASSERT_FALSE(memoFileIn(dataDirectory()).isEmpty());
    recordVersion(QStringLiteral("Beta 0.58"));

    data.DataCreate();

    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(ui.questions.isEmpty());
    store::Table& log = data.DiveLog_Table;
    ASSERT_TRUE(log.isOpen());
    ASSERT_EQ(log.recordCount(), 3);
    int n = 0;
    for (log.first(); !log.eof(); log.next()) {
        ++n;
        EXPECT_EQ(log[fld::DiveNumber].asInteger(), n);
        EXPECT_DOUBLE_EQ(log[fld::StartTime].asDateTime(), toDayCount(QDateTime(QDate(1999, 7, n), QTime(9, 30))));
        EXPECT_EQ(log[fld::Location].asString(), QStringLiteral("Site %1").arg(n));
        EXPECT_DOUBLE_EQ(log[fld::MaximumDepth].asFloat(), 12.5 * n);
        EXPECT_EQ(log[fld::Comments].asString(), memo + QString::number(n));
        EXPECT_TRUE(log[fld::CopyOnServer].asBoolean());
    }
    ASSERT_EQ(data.DiveSite_Table.recordCount(), 1);
    data.DiveSite_Table.first();
    EXPECT_EQ(data.DiveSite_Table[fld::Location].asString(), QStringLiteral("Cozumel"));
    // Sites lose their sent flag here too, while dives keep theirs.
    EXPECT_FALSE(data.DiveSite_Table[fld::CopyOnServer].asBoolean());
    // Both backups keep the memo file the old dive log needs; the store no longer has it.
    EXPECT_FALSE(memoFileIn(firstBackup(QStringLiteral("Beta 0.58"))).isEmpty());
    EXPECT_FALSE(memoFileIn(backupDirectory()).isEmpty());
    EXPECT_TRUE(memoFileIn(dataDirectory()).isEmpty());
}

// The lower bound is included and the upper bound left out, compared as text. "Beta 0.5" is in
// because '5' sorts after '4' of "0.49", and "Beta 0.649" because '4' sorts before '5' of "0.65".
// "Beta 0.6" is in as a prefix of "Beta 0.65". "Beta 0.4" is a prefix of "Beta 0.49" and so falls
// below it, and lower-case "beta" sorts after every "Beta".
TEST(VersionOrder, IsPlainTextOrder)
{
    struct Case {
        const char* version;
        bool inRange;
    };
    const Case cases[] = {{"Beta 0.49", true},  {"Beta 0.5", true},   {"Beta 0.64", true}, {"Beta 0.649", true},
                          {"Beta 0.48", false}, {"Beta 0.65", false}, {"Beta 0.6", true},  {"beta 0.58", false},
                          {"Beta 0.4", false},  {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(store::versionInRange(QLatin1String(c.version), QStringLiteral("Beta 0.49"), QStringLiteral("Beta 0.65")),
                  c.inRange)
            << c.version;
}

} // namespace
} // namespace zaf::test
