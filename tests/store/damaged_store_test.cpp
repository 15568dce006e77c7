// A table file damaged on disk: found when the store opens it, never deleted, and what can be
// had back (from the last backup, or the records still readable) is offered first.
#include "backup_fixture.h"

#include "core/app_state.h"
#include "store/engine/table_rescue.h"
#include "store/rules/damaged_table.h"
#include "store/upkeep/backup.h"

#include <QDir>
#include <QFileInfo>

namespace zaf::test {
namespace {

const QString kQuestion = QStringLiteral("Your DiveLog Database has become corrupt.  Delete all data and continue?");
const QString kKeepQuestion =
    QStringLiteral("Keep the records of your DiveLog Database that can still be read?  With No the table starts empty.");

class DamagedStoreTest : public BackupFixture {
protected:
    void SetUp() override
    {
        BackupFixture::SetUp();
        for (int n = 1; n <= kDives; ++n)
            addDive(n);
        data.restartHook = [this] { ++restarts; };
    }

    QString logFile() const { return dataDirectory() + QStringLiteral("DiveLog.DB"); }

    /// Closes the store (the file then holds everything) and spoils the dive log file.
    void spoil(const std::function<void(QFile&)>& how)
    {
        data.ZAF_Database.close();
        ASSERT_FALSE(QFileInfo::exists(logFile() + QStringLiteral("-wal")));
        QFile f(logFile());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        how(f);
    }
    /// Zeroes the page before the last: records the opening does not read.
    void zeroAPageInside()
    {
        spoil([](QFile& f) {
            f.seek((f.size() / 4096 - 2) * 4096);
            f.write(QByteArray(4096, '\0'));
        });
        ASSERT_FALSE(store::table_rescue::integrityProblem(logFile()).isEmpty());
    }
    QStringList damagedFiles() const
    {
        return QDir(store::damagedTablesDirectory()).entryList({QStringLiteral("*.DB")}, QDir::Files);
    }
    /// The dive log as the next start of the program opens it.
    int divesAtTheNextStart()
    {
        appState().exitRequested = false;
        appState().otherInstance = false;
        store::TData_Form next;
        next.DataCreate();
        return next.DiveLog_Table.isOpen() ? next.DiveLog_Table.recordCount() : -1;
    }

    static constexpr int kDives = 300;
    int restarts = 0;
};

TEST_F(DamagedStoreTest, ADamagedPageIsFoundWhenTheTableOpensAndNoIsTheDefault)
{
    zeroAPageInside();
    ui.answers = {Answer::No};
    data.DataCreate();
    EXPECT_EQ(ui.questions, QStringList{kQuestion});
    EXPECT_EQ(ui.questionsDefaultNo, QStringList{kQuestion});
    EXPECT_FALSE(data.DiveLog_Table.isOpen());
    EXPECT_TRUE(data.Divers_Table.isOpen());
    EXPECT_TRUE(QFileInfo::exists(logFile()));
    EXPECT_EQ(restarts, 0);
}

TEST_F(DamagedStoreTest, YesKeepsTheFileAsideAndKeepsTheRecordsThatCanBeRead)
{
    zeroAPageInside();
    const qint64 size = QFileInfo(logFile()).size();
    ui.answers = {Answer::Yes, Answer::Yes};
    data.DataCreate();
    EXPECT_EQ(ui.questions, (QStringList{kQuestion, kKeepQuestion}));
    // Kept, under its name and the date, and the diver is told where.
    const QString kept = QStringLiteral("DiveLog-2024-03-14-103000.DB");
    ASSERT_EQ(damagedFiles(), QStringList{kept});
    EXPECT_EQ(QFileInfo(store::damagedTablesDirectory() + kept).size(), size);
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages[0], QStringLiteral("The damaged DiveLog Database was kept as %1; nothing in it was deleted.")
                                  .arg(QDir::toNativeSeparators(store::damagedTablesDirectory() + kept)));
    EXPECT_EQ(restarts, 1);

    // Most dives were on sound pages; those are what the next start finds.
    const int dives = divesAtTheNextStart();
    EXPECT_GT(dives, kDives - 40);
    EXPECT_LT(dives, kDives);
    EXPECT_EQ(ui.messages[1], QStringLiteral("%1 records of your DiveLog Database could be read and were kept.").arg(dives));
    EXPECT_TRUE(store::table_rescue::integrityProblem(logFile()).isEmpty());
}

TEST_F(DamagedStoreTest, AFileWhoseHeaderAloneIsDamagedGivesBackEveryRecord)
{
    spoil([](QFile& f) { f.write(QByteArray(100, '\0')); });
    ui.answers = {Answer::Yes, Answer::Yes};
    data.DataCreate();
    EXPECT_EQ(ui.questions, (QStringList{kQuestion, kKeepQuestion}));
    EXPECT_EQ(divesAtTheNextStart(), kDives);
}

TEST_F(DamagedStoreTest, YesOffersTheLastSoundBackupFirst)
{
    ASSERT_TRUE(store::backup_data(data, QString()));
    addDive(kDives + 1);
    zeroAPageInside();
    ui.answers = {Answer::Yes, Answer::Yes};
    data.DataCreate();
    ASSERT_EQ(ui.questions.size(), 2);
    EXPECT_TRUE(ui.questions[1].startsWith(QStringLiteral("A sound backup of your DiveLog Database from ")))
        << ui.questions[1].toStdString();
    EXPECT_EQ(damagedFiles().size(), 1);
    EXPECT_EQ(divesAtTheNextStart(), kDives);
}

TEST_F(DamagedStoreTest, NoRecordReadableStartsTheTableEmptyAndSaysSo)
{
    spoil([](QFile& f) { f.write(QByteArray(int(f.size()), '\x13')); });
    ui.answers = {Answer::Yes, Answer::Yes};
    data.DataCreate();
    ASSERT_FALSE(ui.messages.isEmpty());
    EXPECT_EQ(ui.messages.last(), QStringLiteral("No record of your DiveLog Database could be read; the table starts empty."));
    EXPECT_EQ(divesAtTheNextStart(), 0);
    EXPECT_EQ(damagedFiles().size(), 1);
}

} // namespace
} // namespace zaf::test
