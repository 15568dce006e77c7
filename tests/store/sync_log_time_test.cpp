/*
 * Checks Sync_log_time, which brings a dive entry's start time, end time and bottom time into
 * step, asking the diver through the fixture's UI stub when both could be right. The table-driven
 * test seeds one dive per case, finds it by key and queues the scripted answer. It then calls
 * Sync_log_time with the case's mode and compares the questions asked and the resulting bottom and
 * end times. Two further tests cover a bottom time longer than a day and an entry owned by another
 * diver.
 */
#include "dive_log_fixture.h"

#include <optional>
#include <stdexcept>

namespace zaf::test {
namespace {

// An empty subclass so these tests get their own name under the shared fixture.
class SyncLogTimeTest : public DiveLogFixture {};

// Compared word for word with what the UI stub records.
const QString kSetDiveTime = QStringLiteral("Would you like to set the Dive Time based on the Start and End Time?");
const QString kSetEndTime = QStringLiteral("Would you like to set the End Time based on the Start and Dive Time?");

TEST_F(SyncLogTimeTest, ReconcilesTimesAsTheDiverAnswers)
{
    const double nine = at(2024, 5, 1, 9, 0);
    const double nineFortyFive = at(2024, 5, 1, 9, 45);
    struct Case {
        const char* name;
        int mode;
        double start, end;
        QVariant bottom;
        std::optional<Answer> answer;
        QString question;
        int bottomAfter;
        double endAfter;
    };
    // Worked numbers: 23:30 to 00:45 the next day gives 75 minutes. 9:00 to 10:00 the next day
    // gives 60, the whole day dropped. With end 9:00 before start 10:00 and 30 minutes, the end
    // becomes start plus bottom time, 10:30, without a question. A "yes" in mode 2 sets the end to
    // 9:00 plus 50 minutes.
    const Case cases[] = {
        {"no dive time yet, past midnight", 1, at(2024, 5, 1, 23, 30), at(2024, 5, 2, 0, 45), QVariant(), {}, {}, 75,
         at(2024, 5, 2, 0, 45)},
        {"whole days are not counted", 2, nine, at(2024, 5, 2, 10, 0), 0, {}, {}, 60, at(2024, 5, 2, 10, 0)},
        {"already in step", 1, nine, nineFortyFive, 45, {}, {}, 45, nineFortyFive},
        {"end edited, yes", 1, nine, nineFortyFive, 40, Answer::Yes, kSetDiveTime, 45, nineFortyFive},
        {"end edited, no", 1, nine, nineFortyFive, 40, Answer::No, kSetDiveTime, 40, nineFortyFive},
        {"end before start", 1, at(2024, 5, 1, 10, 0), nine, 30, {}, {}, 30, at(2024, 5, 1, 10, 30)},
        {"dive time edited, yes", 2, nine, nineFortyFive, 50, Answer::Yes, kSetEndTime, 50, at(2024, 5, 1, 9, 50)},
        {"dive time edited, no", 2, nine, nineFortyFive, 50, Answer::No, kSetEndTime, 50, nineFortyFive},
    };
    // Every case adds its dive to the same log, so each needs its own dive number to be found by
    // key.
    int number = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seedDive({{"DiveNumber", number}, {"StartTime", c.start}, {"EndTime", c.end}, {"BottomTime", c.bottom}});
        ASSERT_TRUE(log().findKey({"Jo", number++}));
        // Cleared so each case sees only the questions it caused itself.
        ui.questions.clear();
        if (c.answer)
            ui.answers.push_back(*c.answer);
        data->Sync_log_time(c.mode);
        EXPECT_EQ(ui.questions, c.question.isEmpty() ? QStringList() : QStringList{c.question});
        EXPECT_EQ(log()[fld::BottomTime].asInteger(), c.bottomAfter);
        EXPECT_NEAR(log()[fld::EndTime].asDateTime(), c.endAfter, 1e-9);
        // Drops any pending edit so the next case starts from browse; the seeded dive itself
        // stays.
        log().cancel();
    }
}

TEST_F(SyncLogTimeTest, ADayLongDiveTimeGivesNoEndTime)
{
    const double ten = at(2024, 5, 1, 10, 0), nine = at(2024, 5, 1, 9, 0);
    // 25 * 60 is 1500 minutes, more than a day, so in mode 2 no end time can be derived.
    seedDive({{"DiveNumber", 1}, {"StartTime", ten}, {"EndTime", nine}, {"BottomTime", 25 * 60}});
    ASSERT_TRUE(log().findKey({"Jo", 1}));
    EXPECT_THROW(data->Sync_log_time(2), std::range_error);
    // The throw leaves the stored end time untouched.
    EXPECT_DOUBLE_EQ(log()[fld::EndTime].asDateTime(), nine);
}

TEST_F(SyncLogTimeTest, AnotherDiversEntryIsLeftAlone)
{
    // Without this the filter hides entries of other owners, and the seeded entry could not be
    // reached.
    log().clearFilter();
    seedDive({{"DiveNumber", 1}, {"StartTime", at(2024, 5, 1, 9, 0)}, {"EndTime", at(2024, 5, 1, 9, 45)},
              {"OwnerName", "Kim"}, {"OwnerEmail", "kim@x.org"}});
    log().first();
    data->Sync_log_time(1);
    // Neither a bottom time is set nor an edit started, since the state stays Browse.
    EXPECT_TRUE(log()[fld::BottomTime].isNull());
    EXPECT_EQ(log().state(), store::Table::State::Browse);
}

} // namespace
} // namespace zaf::test
