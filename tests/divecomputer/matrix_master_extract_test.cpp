// Dives taken from a Matrix Master dump file.
#include "matrix_master_fixture.h"

#include "divecomputer/dive_log_link.h"
#include "divecomputer/matrix_master_extract.h"

namespace zaf::test {
namespace {

namespace fld = store::fld;

// Writes one pageText line per page, each ending in a newline, as a dump file holds them.
QString pages(const std::vector<dc::PageValues>& values)
{
    QString text;
    for (const dc::PageValues& v : values)
        text += dc::pageText(v) + QLatin1Char('\n');
    return text;
}

QString diveText(const dc::LoggedDive& dive)
{
    return pages(dc::MatrixMasterMemory::divePages(dive));
}

// A boundary page as it appears in the dump; dives are the pages between two such lines.
const QString kBoundary = QStringLiteral("10 11 12 13 14 15 00 00 00 00 00 00 00 00 00 00 \n");

// The fields checked for each extracted dive.
struct Expected {
    QString stamp;
    int number;
    int diveTime;
    int maxDepth;
    int avgDepth;
    int surfaceInterval;
};

TEST(MatrixMasterExtract, DivesOfSmallDumps)
{
    const dc::LoggedDive a = dc::sampleDive(7, 10, 33, 125);
    const dc::LoggedDive b = dc::sampleDive(8, 3, 12, 0);
    // 201 samples is more than a dive may hold, so this entry is skipped.
    dc::LoggedDive tooLong = dc::sampleDive(9, 201, 20);
    dc::LoggedDive unnumbered = dc::sampleDive(0, 5, 20);
    dc::PageValues onePage{};
    // A lone page with a nonzero first value: a one-page entry.
    onePage[0] = 3;
    const QString aText = diveText(a);
    struct Case {
        const char* name;
        QString dump;
        QList<Expected> dives;
    };
    const int avgA = 178 / 10; // 6, 13, 19, 26, 33, 27, 22, 16, 11, 5 feet
    // Stamps count every entry in the dump, not only the dives kept. With the leading boundary as
    // place 1, A is fifth after three skipped entries.
    const Case cases[] = {
        {"empty dump", QString(), {}},
        {"one dive after the first boundary", kBoundary + aText + kBoundary,
         {{"0512345600002", 7, 10, 33, avgA, 125}}},
        {"boundary at the first page, then two dives", kBoundary + aText + kBoundary + diveText(b) + kBoundary,
         {{"0512345600002", 7, 10, 33, avgA, 125}, {"0512345600003", 8, 3, 12, 8, 0}}},
        {"a dive at the very start", aText + kBoundary, {{"0512345600001", 7, 10, 33, avgA, 125}}},
        {"pages after the last boundary wait for it", kBoundary + aText, {}},
        {"blank lines and line ends of another system", kBoundary + QString(aText).replace("\n", "\r\n\r\n") + kBoundary,
         {{"0512345600002", 7, 10, 33, avgA, 125}}},
        {"no dive number, too many samples, a single page: not dives, but counted",
         kBoundary + diveText(unnumbered) + kBoundary + diveText(tooLong) + kBoundary + pages({onePage}) + kBoundary
             + aText + kBoundary,
         {{"0512345600005", 7, 10, 33, avgA, 125}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Dives come back in dump order, and the serial passed in goes into each stamp.
        const auto dives = dc::extractPelagicDives(c.dump, QStringLiteral("123456"));
        ASSERT_EQ(dives.size(), size_t(c.dives.size()));
        for (size_t i = 0; i < dives.size(); ++i) {
            const Expected& e = c.dives.at(qsizetype(i));
            EXPECT_EQ(dives[i].diveStamp, e.stamp);
            EXPECT_EQ(dives[i].diveNumber, e.number);
            EXPECT_EQ(dives[i].diveTime, e.diveTime);
            EXPECT_EQ(dives[i].maxDepth, e.maxDepth);
            EXPECT_EQ(dives[i].avgDepth, e.avgDepth);
            EXPECT_EQ(dives[i].surfaceInterval, e.surfaceInterval);
            // Every dive has type 5 and format 0, no start time and no temperature log.
            EXPECT_EQ(dives[i].computerType, 5);
            EXPECT_EQ(dives[i].format, QStringLiteral("0"));
            EXPECT_FALSE(dives[i].startTime.has_value());
            EXPECT_TRUE(dives[i].tempLog.isEmpty());
        }
    }
}

TEST(MatrixMasterExtract, DepthLogAndTheEndOfADive)
{
    dc::LoggedDive dive;
    dive.number = 2;
    // Samples are time|depth pairs; the last sample's time, 62, becomes the dive time.
    dive.samples = {{1, 20}, {2, 35}, {62, 17}};
    dive.maxDepth = 35;
    // Three samples and the summary fill three pages to the end: the summary's last value
    // marks the end, and the terminator values are added to the text.
    ASSERT_EQ(dc::MatrixMasterMemory::divePages(dive).size(), 3u);
    const auto dives = dc::extractPelagicDives(kBoundary + diveText(dive) + kBoundary, QStringLiteral("9"));
    ASSERT_EQ(dives.size(), 1u);
    EXPECT_EQ(dives[0].depthLog, QStringLiteral("1|20\r\n2|35\r\n62|17"));
    EXPECT_EQ(dives[0].diveTime, 62);
    // Average depth is (20 + 35 + 17) / 3 = 24.
    EXPECT_EQ(dives[0].avgDepth, 24);
    // The stamp is 05, serial 9 and place 00002.
    EXPECT_EQ(dives[0].diveStamp, QStringLiteral("05900002"));

    // A long serial number leaves room for 20 characters only.
    const auto long_ = dc::extractPelagicDives(kBoundary + diveText(dive) + kBoundary, QStringLiteral("151515151515"));
    EXPECT_EQ(long_.at(0).diveStamp, QStringLiteral("0515151515151500002"));
}

TEST(MatrixMasterExtract, ADamagedLineGivesNoDive)
{
    const QString dive = diveText(dc::sampleDive(1, 5, 20));
    // Each line breaks one rule: too few values, a 16, a non-digit, or a comma in place of a
    // space.
    const QString damaged[] = {
        QStringLiteral("00 01 02\n"),
        QStringLiteral("00 01 02 03 04 05 06 07 08 09 10 11 12 13 14 16 \n"),
        QStringLiteral("00 01 02 03 04 05 06 07 08 09 10 11 12 13 14 1x \n"),
        QStringLiteral("00,01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 \n"),
    };
    for (const QString& line : damaged) {
        SCOPED_TRACE(line.toStdString());
        try {
            dc::extractPelagicDives(kBoundary + dive + kBoundary + line + kBoundary, QStringLiteral("1"));
            ADD_FAILURE() << "a damaged line was taken";
        } catch (const dc::DumpDamaged& e) {
            // Lines count from 1: the leading boundary, the dive's lines, the next boundary, then
            // the damaged line.
            EXPECT_EQ(e.line(), 2 + dive.count(QLatin1Char('\n')) + 1);
        }
    }
}

TEST_F(MatrixMasterTest, ExtractionTwiceStoresEveryDiveOnce)
{
    logDives(1, 3);
    // The dump is the memory from the first dive page to the newest page, as a download writes it.
    const QString dump = pages(std::vector<dc::PageValues>(
                             &memory.page(dc::kFirstDivePage), &memory.page(memory.position() - 1) + 1));
    const auto dives = dc::extractPelagicDives(dump, serial);
    ASSERT_EQ(dives.size(), 3u);
    EXPECT_EQ(dc::storePelagicDives(data, dives), 3);
    // Dives already stored are recognised and skipped, so the second call adds none.
    EXPECT_EQ(dc::storePelagicDives(data, dives), 0);
    EXPECT_EQ(storedDives(), 3);
    // Storing leaves the table on DateTime_Index.
    EXPECT_EQ(data.DiveComputer_Table.indexName(), QStringLiteral("DateTime_Index"));
}

TEST_F(MatrixMasterTest, ADamagedDumpFileIsNamedAndNothingStored)
{
    QFile file(dc::dumpFilePath(serial));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QString dive = diveText(dc::sampleDive(1, 5, 20));
    file.write((kBoundary + dive + kBoundary + "garbage\n").toLatin1());
    file.close();
    // The file holds a boundary, the dive's lines and a boundary, so the garbage line comes next,
    // counted from 1.
    const int garbageLine = 3 + int(dive.count(QLatin1Char('\n')));
    // One bad line rejects the whole file.
    dc::storeExtractedDives(download, serial);
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("The dump file %1 is damaged at line %2, so no dive was taken from "
                                                      "it.\rEach line must hold 16 values from 00 to 15, each followed "
                                                      "by a space.")
                                           .arg(dc::dumpFilePath(serial))
                                           .arg(garbageLine)});
    EXPECT_EQ(storedDives(), 0);
}

TEST_F(MatrixMasterTest, CreateDiveLogWorksFromAMatrixMasterRecord)
{
    addRecord(data.Divers_Table, {{QStringLiteral("DiverName"), QStringLiteral("Jo")}});
    logDives(1, 1);
    downloadCommand();
    ASSERT_EQ(storedDives(), 1);
    data.DiveComputer_Table.first();
    const int before = data.DiveLog_Table.recordCount();
    // Button5Click builds a dive log record from the current DiveComputer_Table record, which
    // first() selected.
    ASSERT_TRUE(dc::Button5Click(data));
    store::Table& dive = data.DiveLog_Table;
    EXPECT_EQ(dive.recordCount(), before + 1);
    // The stamp, the null start time, the maximum depth and the surface interval are copied
    // across.
    EXPECT_EQ(dive[fld::DiveStamp].asString(), QStringLiteral("0512345600002"));
    EXPECT_TRUE(dive[fld::StartTime].isNull());
    EXPECT_EQ(dive[fld::MaximumDepth].asFloat(), dc::sampleDive(1, 30, 40).maxDepth);
    EXPECT_EQ(dive[fld::SurfaceInterval].asInteger(), 60);
}

} // namespace
} // namespace zaf::test
