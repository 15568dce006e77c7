// The Matrix Master download against the simulated computer, in virtual time.
#include "matrix_master_fixture.h"

#include "core/cancel_flag.h"
#include "divecomputer/matrix_master_pages.h"

#include <set>

namespace zaf::test {
namespace {

namespace fld = store::fld;

// Messages the fixture's ui records. A successful download shows kHold then kComplete; a failed
// one shows kHold then kNoAnswer or kAborting.
const QString kHold = QStringLiteral("Hold down the button on the dive computer until EA is displayed then click \"OK\"");
const QString kComplete = QStringLiteral("Download Complete.  Now select the record and press the \"Create Dive Log "
                                         "from Data\" button to create your dive log.");
const QString kNoAnswer = QStringLiteral(
    "There was an error communicating to the computer.\rPlease check your connections and settings then try again.");
const QString kAborting = QStringLiteral("Communication Error.  Aborting.");

/// Keeps the texts a download tells its progress.
struct RecordingProgressTexts : Progress {
    QStringList texts;
    void setText(const QString& text) override { texts << text; }
    // Counts are ignored; only the order of the texts is checked.
    void setCount(qint64, qint64) override {}
};

// The first download reads the log from kFirstDivePage to the newest page, writes it as the dump
// file and stores each dive found between boundaries.
TEST_F(MatrixMasterTest, FirstDownloadMakesTheDumpFileAndStoresEveryDive)
{
    logDives(1, 3);
    const int position = memory.position();
    downloadCommand();

    // Help topic 9102 is shown on the first download; the next test expects none on a repeat.
    EXPECT_EQ(ui.messages, (QStringList{kHold, kComplete}));
    EXPECT_EQ(helpTopics, QList<int>{9102});
    // The log from its first boundary page to the newest page, oldest first.
    EXPECT_EQ(dumpLines(), memoryLines(dc::kFirstDivePage, position));
    ASSERT_EQ(storedDives(), 3);

    store::Table& t = data.DiveComputer_Table;
    t.setIndexName(QString());
    t.first();
    // The first boundary page ends no dive: the dives are the file's second to fourth.
    const dc::LoggedDive first = dc::sampleDive(1, 30, 40);
    // The stamp is 05, the serial 123456 and the dive's five-digit place in the file, so the first
    // dive is 00002 and the third 00004.
    EXPECT_EQ(t[fld::DiveStamp].asString(), QStringLiteral("0512345600002"));
    EXPECT_EQ(t[fld::ComputerType].asInteger(), 5);
    EXPECT_EQ(t[fld::Format].asString(), QStringLiteral("0"));
    EXPECT_EQ(t[fld::DiveNumber].asInteger(), 1);
    // Start and end times stay null for these records; durations, depths and the surface interval
    // are filled.
    EXPECT_TRUE(t[fld::StartTime].isNull());
    EXPECT_TRUE(t[fld::EndTime].isNull());
    EXPECT_EQ(t[fld::DiveTime].asInteger(), 30);
    EXPECT_EQ(t[fld::MaxDepth].asFloat(), first.maxDepth);
    EXPECT_EQ(t[fld::SurfaceInterval].asInteger(), 60);
    // Depth log entries are time|depth pairs joined by CRLF; only the first two are checked.
    EXPECT_EQ(t[fld::DepthLog].asString().section(QStringLiteral("\r\n"), 0, 1), QStringLiteral("1|2\r\n2|5"));
    EXPECT_EQ(t[fld::OwnerName].asString(), QStringLiteral("Jo"));
    t.last();
    EXPECT_EQ(t[fld::DiveStamp].asString(), QStringLiteral("0512345600004"));
    EXPECT_EQ(t[fld::DiveNumber].asInteger(), 3);
    EXPECT_FALSE(computer.taken) << "the line is let go at the end";
}

// A repeat download finds where the dump file ends in the memory and reads only from a few pages
// before that point up to the newest page.
TEST_F(MatrixMasterTest, SecondDownloadReadsOnlyTheNewPages)
{
    logDives(1, 3);
    downloadCommand();
    const int before = memory.position();
    logDives(4, 2);
    // Clearing what was recorded leaves only what the second download does.
    computer.pagesSent.clear();
    ui.messages.clear();
    helpTopics.clear();
    downloadCommand();

    EXPECT_EQ(ui.messages, (QStringList{kHold, kComplete}));
    EXPECT_TRUE(helpTopics.isEmpty());
    EXPECT_EQ(dumpLines(), memoryLines(dc::kFirstDivePage, memory.position()));
    // Five dives in total: the three from the first download are not added again.
    EXPECT_EQ(storedDives(), 5);
    // The walk stops four pages into what the file holds; the top of the memory is not read.
    const std::set<int> read(computer.pagesSent.begin(), computer.pagesSent.end());
    EXPECT_EQ(*std::next(read.begin(), 3), before - 4);
    EXPECT_EQ(*read.rbegin(), memory.position() - 1);
}

TEST_F(MatrixMasterTest, APageLongDiveAtTheEndOfTheFileIsNotAddedTwice)
{
    // The four pages that match the end of the file reach back over the one-page dive into
    // the dive before it.
    logDives(1, 2);
    // A lone page with first value 1, logged after two dives. The extract test shows that such
    // single-page entries are counted but never stored.
    dc::PageValues aborted{};
    aborted[0] = 1;
    memory.logPages({aborted});
    downloadCommand();
    logDives(3, 2);
    downloadCommand();
    EXPECT_EQ(dumpLines(), memoryLines(dc::kFirstDivePage, memory.position()));
    // Two dives come from each download, none twice, and the one-page entry is not stored.
    EXPECT_EQ(storedDives(), 4);
}

TEST_F(MatrixMasterTest, WrappedMemoryIsReadFromItsTopAndBeginsAtADiveBoundary)
{
    // 220 dives of 24 pages and a boundary go round the 1,020 dive pages five times.
    logDives(1, 220, 30);
    const int position = memory.position();
    // A position below 500 confirms the writing wrapped: 220 × 25 pages is far more than the 1,020
    // dive pages.
    ASSERT_LT(position, 500);
    downloadCommand();

    EXPECT_EQ(ui.messages, (QStringList{kHold, kComplete}));
    // Oldest first: from the write position to the top, then from the first dive page up to the
    // position. The dive cut by the wrap is trimmed off up to the first boundary.
    QStringList ring = memoryLines(position, dc::kMatrixMasterPages) + memoryLines(dc::kFirstDivePage, position);
    while (!dc::isBoundary(ring.first()))
        ring.removeFirst();
    EXPECT_EQ(dumpLines(), ring);
    // Every whole dive left in the memory is stored, the newest last.
    EXPECT_EQ(storedDives(), ring.filter(dc::boundaryMark()).size() - 1);
    store::Table& t = data.DiveComputer_Table;
    t.setIndexName(QString());
    t.last();
    // This is the 220th dive logged; the expected number 10 follows from logged numbers repeating
    // every 15 dives.
    EXPECT_EQ(t[fld::DiveNumber].asInteger(), 1 + 219 % 15);
    EXPECT_EQ(computer.pagesSent.size(), 2u * (3 + 1020 + 1)) << "every page twice, page 0 four times";
}

TEST_F(MatrixMasterTest, PageFaultsAreRetriedUntilThePageReadsTrue)
{
    struct Case {
        const char* name;
        std::function<void(dc::MatrixMasterSimulator&, int page)> fault;
        QStringList traced;
        int attempts;
    };
    // Each fault is set on the page three below the newest. An attempt is counted as one trace
    // line naming that page.
    const Case cases[] = {
        {"wrong check value", [](auto& c, int page) { c.badCheck[page] = 3; }, {}, 4},
        {"page reads differently", [](auto& c, int page) { c.unsteady[page] = 1; }, {"Page Matching Error : "}, 2},
        {"missing handshake", [](auto& c, int page) { c.missedHandshakes[page] = 1; },
         {"Pelagic send_bit : Waiting Error 1", "send_binary_string: Error on bit 2"}, 2},
    };
    logDives(1, 3);
    const int page = memory.position() - 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the dump file makes each case a first download, which reads the faulty page.
        QFile::remove(dc::dumpFilePath(serial));
        trace.clear();
        // A count of 3 bad check values means 3 failed attempts before the 4th succeeds.
        c.fault(computer, page);
        // The dump must still match memory exactly, so the retried page was stored with its true
        // values.
        EXPECT_EQ(readNewPages(), serial);
        EXPECT_EQ(dumpLines(), memoryLines(dc::kFirstDivePage, memory.position()));
        const QString attempt = QStringLiteral(": %1 : attempt ").arg(page);
        EXPECT_EQ(traced(attempt).size(), c.attempts);
        for (const QString& text : c.traced)
            EXPECT_EQ(traced(text).size(), 1) << text.toStdString();
    }
    // The two reads of a page that differ are both in the trace, the second first.
    computer.unsteady[page] = 1;
    trace.clear();
    QFile::remove(dc::dumpFilePath(serial));
    readNewPages();
    // changed is the page with the low bit of its first value flipped, as the unsteady read
    // returns it.
    dc::PageValues changed = memory.page(page);
    changed[0] ^= 1;
    EXPECT_EQ(traced(QStringLiteral("Page Matching Error")),
              QStringList{QStringLiteral("TPelagic_serial_Form.download_pelagic_data/get_page: Page Matching Error : ")
                          + dc::pageDigits(memory.page(page)) + QLatin1Char(' ') + dc::pageDigits(changed)});
}

TEST_F(MatrixMasterTest, APageFailingEveryAttemptEndsTheDownloadAndAddsNothing)
{
    logDives(1, 3);
    const int page = memory.position() - 5;
    // 21 bad check values fail every attempt; after 21 attempts the download ends with kAborting.
    computer.badCheck[page] = 21;
    downloadCommand();
    EXPECT_EQ(ui.messages, (QStringList{kHold, kAborting}));
    EXPECT_EQ(traced(QStringLiteral(": %1 : attempt ").arg(page)).size(), 21);
    // A failed page leaves no dump and no stored dive.
    EXPECT_TRUE(dumpLines().isEmpty());
    EXPECT_EQ(storedDives(), 0);
    EXPECT_FALSE(computer.taken);
}

TEST_F(MatrixMasterTest, AComputerThatNeverWakesIsGivenTwentySeconds)
{
    logDives(1, 1);
    // The computer never answers the wake, so the virtual clock runs just past 20 seconds before
    // kNoAnswer.
    computer.neverWakes = true;
    downloadCommand();
    EXPECT_EQ(ui.messages, (QStringList{kHold, kNoAnswer}));
    EXPECT_TRUE(computer.pagesSent.empty());
    EXPECT_GT(clock.micros(), 20'050'000);
    EXPECT_LT(clock.micros(), 20'100'000);
    // The waiting status is shown exactly once.
    EXPECT_EQ(ui.statuses.filter(QStringLiteral("Waiting for connection")).size(), 1);
    EXPECT_EQ(storedDives(), 0);
}

TEST_F(MatrixMasterTest, StatusTextsFollowTheWalk)
{
    logDives(1, 1, 2);
    RecordingProgressTexts progress;
    download.progress = &progress;
    downloadCommand();
    // The first six texts come in a fixed order, up to the first page read.
    EXPECT_EQ(progress.texts.mid(0, 6),
              (QStringList{"Starting Pelagic download.", "Waiting for connection to the dive computer.",
                           "Finished waiting.", "Connected to the dive computer.",
                           "Computer serial number: 123456", "Reading Page 1"}));
    // Pages 8 to 4 hold the log; the walk goes on at the top of the memory.
    EXPECT_TRUE(progress.texts.contains(QStringLiteral("Reading Page 6 out of 1020")));
    EXPECT_TRUE(progress.texts.contains(QStringLiteral("Done.")));
}

TEST_F(MatrixMasterTest, CancelEndsTheWalkAndAddsNothing)
{
    logDives(1, 3);
    // A separate clock and simulator over the same memory let the cancel hook watch the pages
    // served while pelagicDownload runs directly.
    dc::VirtualLineClock servingClock(100, 10);
    dc::MatrixMasterSimulator served(memory, servingClock);
    // Processing events calls this hook, which sets the cancel flag once more than 8 pages have
    // been sent.
    ui.onProcessEvents = [&served] {
        if (served.pagesSent.size() > 8)
            setCancel(true);
    };
    dc::pelagicDownload(download, served, servingClock, dc::PelagicWiring::SerialLine);
    // A cancelled walk shows no completion or error message after kHold.
    EXPECT_EQ(ui.messages, QStringList{kHold});
    EXPECT_TRUE(dumpLines().isEmpty());
    EXPECT_EQ(storedDives(), 0);
    // The walk stops within a few pages of the cancel.
    EXPECT_LT(served.pagesSent.size(), 14u);
}

TEST_F(MatrixMasterTest, RefusalsOfTheLineAndOfNonsenseAreTold)
{
    computer.refuseBegin = true;
    // A simulator that refuses to begin gives an empty serial and its own message.
    EXPECT_TRUE(readNewPages().isEmpty());
    EXPECT_EQ(ui.messages, QStringList{"The simulated dive computer is not connected."});

    computer.refuseBegin = false;
    ui.messages.clear();
    // 2000 lies past the memory, so the position the computer gives is rejected and nothing is
    // stored.
    memory.setPosition(2000);
    EXPECT_TRUE(readNewPages().isEmpty());
    EXPECT_EQ(ui.messages, QStringList{"The dive computer gave 2000 as the place of its next page, which is not in its "
                                       "memory.\rNothing was stored; download again."});
}

TEST(MatrixMasterPages, TextsAndNumbersOfAPage)
{
    dc::PageValues values{};
    for (int i = 0; i < 16; ++i)
        values[size_t(i)] = i;
    // Each value is written as two digits and a space, the last one included.
    EXPECT_EQ(dc::pageText(values), QStringLiteral("00 01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 "));
    // Digits have no padding or separators, so 10 to 15 add two digits each.
    EXPECT_EQ(dc::pageDigits(values), QStringLiteral("0123456789101112131415"));
    // The check value is the sum 0 + 1 + … + 15 = 120.
    EXPECT_EQ(dc::checkValue(values), 120);
    // Values 7 to 12, joined, give the serial digits.
    EXPECT_EQ(dc::serialNumber(values), QStringLiteral("789101112"));
    // Values 13, 14 and 15 are read low first in base 16: 13 + 224 + 3840 = 4077.
    EXPECT_EQ(dc::memoryPosition(values), 13 + 16 * 14 + 256 * 15);
    EXPECT_TRUE(dc::isBoundary(dc::pageText(values)));
    values.fill(15);
    // A page of all 15s gives the empty page text.
    EXPECT_EQ(dc::pageText(values), dc::emptyPageText());
    EXPECT_EQ(dc::addressHighCommand(1023), QStringLiteral("000101100000"));
    EXPECT_EQ(dc::addressLowCommand(1023), QStringLiteral("0001111111111"));
    EXPECT_EQ(dc::addressLowCommand(6), QStringLiteral("0001101100000"));
}

TEST(MatrixMasterPages, EstimateCountsEveryWaitOfTwoReadsAPage)
{
    // 3 commands (3 ms and a 2 ms pulse each), a pulse before the page and 72 for it.
    EXPECT_DOUBLE_EQ(dc::pelagicDownloadEstimateMs(1), 2 * (15 + 2 + 144));
    // The second argument adds 37 ms to each read: 10 pages × 2 reads × (37 + 161).
    EXPECT_DOUBLE_EQ(dc::pelagicDownloadEstimateMs(10, 1), 10 * 2 * (37 + 15 + 2 + 144));
}

} // namespace
} // namespace zaf::test

namespace zaf::test {
namespace {

TEST(MatrixMasterSerialWiring, BitsOnDtrAndTheLinesAtRest)
{
    FakeComputer port;
    // The wiring drives the fake's control lines; 4 becomes the port in the settings.
    dc::SerialWiring line(port, 4);
    line.begin();
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(port.settings().Port, 4);
    EXPECT_EQ(port.settings().Baud, dc::BaudRate::br115200);
    // Both control lines start disabled at 115200 baud, so the wiring sets them by hand.
    EXPECT_EQ(port.settings().FlowControl.ControlDtr, dc::DtrControl::dtrDisable);
    EXPECT_EQ(port.settings().FlowControl.ControlRts, dc::RtsControl::rtsDisable);
    line.startWakePulse();
    EXPECT_TRUE(port.rts);
    EXPECT_TRUE(port.dtr) << "a 0 is DTR on";
    line.endWakePulse();
    EXPECT_FALSE(port.dtr) << "a 1 is DTR off";
    // FakeComputer's dsr always returns false, so the input reads low.
    EXPECT_TRUE(line.inputIs(false)) << "DSR off reads low";
    line.end();
    // At the end, DTR is left on and RTS off, and the line is closed.
    EXPECT_TRUE(port.dtr);
    EXPECT_FALSE(port.rts);
    EXPECT_FALSE(port.isOpen());
}

} // namespace
} // namespace zaf::test
