// The sums a backup writes beside its table files, and how a restore uses them.
#include "backup_fixture.h"

#include "store/upkeep/backup.h"
#include "store/upkeep/backup_checksums.h"
#include "store/upkeep/backup_staging.h"
#include "store/upkeep/file_checksum.h"
#include "store/upkeep/restore.h"

#include <QDateTime>
#include <random>

namespace zaf::test {
namespace {

namespace sums = store::backup_checksums;

// Published CRC-32C sums (iSCSI's test vectors among them); a sum taken in pieces equals the
// sum of the whole, and the processor's instruction and the table agree on every length.
TEST(FileChecksumTest, KnownSumsPiecesAndBothWaysAgree)
{
    const struct {
        QByteArray bytes;
        std::uint32_t crc;
    } known[] = {
        {QByteArray(), 0},
        {QByteArray("123456789"), 0xE3069283u},
        {QByteArray(32, '\0'), 0x8A9136AAu},
        {QByteArray(32, '\xFF'), 0x62A8AB43u},
    };
    for (const auto& k : known) {
        EXPECT_EQ(store::crc32c(k.bytes.constData(), size_t(k.bytes.size())), k.crc) << k.bytes.toHex().constData();
        EXPECT_EQ(store::crc32cByTable(k.bytes.constData(), size_t(k.bytes.size())), k.crc);
    }
    std::minstd_rand random(5);
    QByteArray bytes(300, Qt::Uninitialized);
    for (char& c : bytes)
        c = char(random());
    for (int size = 0; size <= bytes.size(); size += 7) {
        const std::uint32_t whole = store::crc32c(bytes.constData(), size_t(size));
        EXPECT_EQ(store::crc32cByTable(bytes.constData(), size_t(size)), whole) << size;
        const int half = size / 2 + 1;
        if (half < size) {
            EXPECT_EQ(store::crc32c(bytes.constData() + half, size_t(size - half),
                                    store::crc32c(bytes.constData(), size_t(half))),
                      whole)
                << size;
        }
    }
}

// The list reads back what it wrote; a line that is not a whole sum is left out, and a file
// that is not such a list holds no sums at all.
TEST(FileChecksumTest, TheListReadsBackWhatItWroteAndNothingElse)
{
    const QHash<QString, sums::Sum> written{{QStringLiteral("DiveLog.DB"), {123456, 0x0000ABCDu}},
                                            {QStringLiteral("Travel.DB"), {0, 0xFFFFFFFFu}}};
    EXPECT_EQ(sums::parse(sums::format(written)), written);
    const QByteArray mixed = sums::format(written) + "12345678 10\nzzzzzzzz 10 Divers.DB\n0000abcd x Pictures.DB\n"
                                                     "0000abcd 10 Some name.DB\n";
    EXPECT_EQ(sums::parse(mixed), written);
    EXPECT_TRUE(sums::parse(QByteArray("0000abcd 10 DiveLog.DB\n")).isEmpty());
    EXPECT_TRUE(sums::parse(QByteArray()).isEmpty());
}

class BackupChecksumsTest : public BackupFixture {
protected:
    void SetUp() override
    {
        BackupFixture::SetUp();
        for (int n = 1; n <= 20; ++n)
            addDive(n);
        store::setStepObserver([this](const char* step) { fullChecks += qstrcmp(step, "checked") == 0; });
    }
    void TearDown() override { store::setStepObserver({}); }

    int fullChecks = 0;
};

// A table copy with the size and sum its backup wrote needs no check of every page; any other
// copy (a backup of an earlier version, without sums; a list that no longer fits a file; a
// damaged file) is checked in full, and a damaged one still restores nothing.
TEST_F(BackupChecksumsTest, OnlyTablesWhoseSumsDoNotMatchAreCheckedInFull)
{
    const int tables = int(store::backupTables().size());
    struct Case {
        const char* name;
        std::function<void(const QString& dir)> change;
        int fullChecks;
        bool restored;
        std::function<void()> beforeBackup = [] {};
    };
    const Case cases[] = {
        {"as the backup wrote it", [](const QString&) {}, 0, true},
        // Backed up with the store closed, a table changed since the program last saw it:
        // the program never found it sound as it is.
        {"a table changed behind the program's back before the backup", [](const QString&) {}, 1, true,
         [this] {
             data.ZAF_Database.close();
             const QString travel = dataDirectory() + QStringLiteral("Travel.DB");
             QFile f(travel);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
         }},
        {"made by an earlier version", [](const QString& dir) { QFile::remove(dir + QLatin1String(sums::kFileName)); },
         tables, true},
        {"a list that does not fit one table",
         [](const QString& dir) {
             QHash<QString, sums::Sum> list = sums::readFrom(dir);
             list[QStringLiteral("Divers.DB")].crc ^= 1;
             QFile f(dir + QLatin1String(sums::kFileName));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(sums::format(list));
         },
         1, true},
        {"a damaged table",
         [](const QString& dir) {
             QFile f(dir + QStringLiteral("DiveLog.DB"));
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             ASSERT_TRUE(f.seek(4096));
             f.write(QByteArray(4096, '\0'));
         },
         1, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString dir = outsidePath(QStringLiteral("b%1/").arg(n++));
        c.beforeBackup();
        ASSERT_TRUE(store::backup_data(data, dir));
        if (!data.DiveLog_Table.isOpen())
            data.DataCreate();
        c.change(dir);
        addDive(100 + n);
        fullChecks = 0;
        ui.answers = {Answer::Yes};
        EXPECT_EQ(store::restore_data(data, dir),
                  c.restored ? store::RestoreOutcome::Restored : store::RestoreOutcome::Failed);
        EXPECT_EQ(fullChecks, c.fullChecks);
        EXPECT_EQ(storedDives().contains(100 + n), !c.restored);
    }
}

} // namespace
} // namespace zaf::test
