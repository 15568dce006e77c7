/*
 * Tests sortAllDives, which renumbers the logged-in diver's dives in start-time order. Each test
 * adds dives through the fixture and sorts from a given first number, counting progress. It then
 * reads DiveNumber back under the own-dives filter in key order. The cases cover values derived
 * again after renumbering, the first number honoured, a duplicate set to -1, a third duplicate
 * aborting with nothing changed, Cancel rolling back, an empty log, and other divers' entries left
 * as they were.
 */
#include "calc/dive_sort.h"
#include "core/cancel_flag.h"
#include "core/progress.h"
#include "dive_fixture.h"
#include "store/engine/errors.h"
#include "store/engine/record_query.h"
#include "store/rules/record_owner.h"

namespace zaf::test {
namespace {

struct CountingProgress : Progress {
    // Only the latest done/total pair is kept, enough to check the final count.
    void setText(const QString&) override {}
    void setCount(qint64 done, qint64 total) override { last = {done, total}; }
    std::pair<qint64, qint64> last;
};

class DiveSortTest : public DiveFixture {
protected:
    void SetUp() override
    {
        DiveFixture::SetUp();
        // Restricts the log to the logged-in diver, the entries the sort numbers and numbers()
        // reads back.
        log().setFilter(store::ownDivesFilter());
        // Clears any cancel request left over, which would otherwise stop the sort early.
        setCancel(false);
    }

    /// The own log as "number:hour" in key order (the hour the dive started).
    QStringList numbers()
    {
        QStringList shown;
        store::RecordQuery query(log(), log().filter());
        for (auto rows = query.rows({QStringLiteral("DiveNumber"), QStringLiteral("StartTime")}); rows.next();)
            shown.append(QStringLiteral("%1:%2").arg(rows.value(0).toInt()).arg(fromDayCount(rows.value(1).toDouble()).time().hour()));
        return shown;
    }

    // first is the number given to the earliest dive.
    std::optional<calc::DiveSortResult> sort(int first) { return calc::sortAllDives(data, first, progress); }

    CountingProgress progress;
};

TEST_F(DiveSortTest, DivesAreNumberedInOrderOfTheirStartTimes)
{
    addDive(5, {{"StartTime", at(1, 10, 0)}, {"BottomTime", 40}, {"AirPressureStart", 3000}, {"AirPressureEnd", 700},
                {"MaximumDepth", 60}});
    // This 6:00 dive, ending at 7:00, is earliest, so it becomes number 1; the 10:00 dive becomes
    // 2.
    addDive(9, {{"StartTime", at(1, 6, 0)}, {"EndTime", at(1, 7, 0)}});
    addDive(2, {{"StartTime", at(2, 21, 30)}, {"BottomTime", 30}});
    const auto result = sort(1);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->numbered, 3);
    EXPECT_EQ(result->duplicates, 0);
    EXPECT_EQ(numbers(), (QStringList{"1:6", "2:10", "3:21"}));

    // Each renumbered entry was derived afresh, after the entry now before it.
    ASSERT_TRUE(log().findKey({QStringLiteral("Jo"), 2}));
    EXPECT_EQ(log()[fld::DayTime].asString(), QStringLiteral("Day"));
    // 180 minutes runs from the 7:00 end of the new dive 1 to the 10:00 start of dive 2; the
    // pressures give 3000 - 700 = 2300.
    EXPECT_EQ(log()[fld::SurfaceInterval].asInteger(), 180); // from 7:00 to 10:00
    EXPECT_EQ(log()[fld::PSIUsed].asFloat(), 2300);
    ASSERT_TRUE(log().findKey({QStringLiteral("Jo"), 3}));
    // Dive 3 starts at 21:30, which is classed as Night.
    EXPECT_EQ(log()[fld::DayTime].asString(), QStringLiteral("Night"));
    // Six steps for three dives: the sort counts two passes over the entries, a clearing and a
    // numbering.
    EXPECT_EQ(progress.last, std::make_pair(qint64(6), qint64(6)));
}

TEST_F(DiveSortTest, TheSequenceStartsAtTheNumberGiven)
{
    const struct {
        int dives, first;
    } cases[] = {{40, 100}, {3, 1}, {1, calc::kHighestFirstDiveNumber}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        for (int n = 0; n < c.dives; ++n)
            addDive(1000 + n, {{"StartTime", at(1 + n % 28, n / 28, 0)}});
        ASSERT_TRUE(sort(c.first));
        QStringList expected;
        QStringList got;
        store::RecordQuery query(log(), log().filter());
        for (auto rows = query.rows({QStringLiteral("DiveNumber")}); rows.next();)
            got.append(rows.value(0).toString());
        for (int n = 0; n < c.dives; ++n)
            expected.append(QString::number(c.first + n));
        // Read in key order, the numbers must run without a gap from first to first + dives - 1.
        EXPECT_EQ(got, expected);
        // Start again with an empty log.
        while (!log().isEmpty()) {
            log().first();
            log().deleteRecord();
        }
    }
}

TEST_F(DiveSortTest, ADuplicateIsLeftAtMinusOne)
{
    addDive(4, {{"StartTime", at(3, 9, 0)}, {"Location", "Reef"}});
    // Dives 4 and 8 share start time and location, so one of them counts as a duplicate.
    addDive(8, {{"StartTime", at(3, 9, 0)}, {"Location", "Reef"}});
    addDive(6, {{"StartTime", at(1, 9, 0)}, {"Location", "Reef"}});
    const auto result = sort(1);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->numbered, 2);
    EXPECT_EQ(result->duplicates, 1);
    // The -1 entry orders first; the two remaining dives take 1 and 2, matching numbered 2 and
    // duplicates 1.
    EXPECT_EQ(numbers(), (QStringList{"-1:9", "1:9", "2:9"}));
    EXPECT_EQ(calc::duplicateDivesMessage(),
              QStringLiteral("You have duplicate dive records in your log.  Please correct them and run the Sort again.  "
                             "The duplicate records have been set to have a Dive Number of \"-1\""));
}

TEST_F(DiveSortTest, AThirdDuplicateStopsTheSortWithNothingChanged)
{
    // Three entries share one start time, so two of them would be set to -1 under the same owner.
    for (int n : {4, 8, 9})
        addDive(n, {{"StartTime", at(3, 9, 0)}});
    addDive(1, {{"StartTime", at(4, 9, 0)}});
    EXPECT_THROW(sort(1), store::KeyViolation);
    // The exception leaves every number as before the sort.
    EXPECT_EQ(numbers(), (QStringList{"1:9", "4:9", "8:9", "9:9"}));
}

TEST_F(DiveSortTest, CancelLeavesEveryNumberAsItWas)
{
    // 120 dives numbered 500 down to 381, with distinct start times.
    for (int n = 0; n < 120; ++n)
        addDive(500 - n, {{"StartTime", at(1 + n % 28, n / 28, 0)}});
    const QStringList before = numbers();
    int events = 0;
    ui.onProcessEvents = [&] {
        // The sixth events call falls in the numbering pass, after the first pass has touched all
        // 120 entries.
        if (++events == 6) // in the numbering, after the clearing of 120 entries
            setCancel(true);
    };
    EXPECT_FALSE(sort(1));
    EXPECT_EQ(numbers(), before);
    // Besides the numbers, no entry is left in edit after the cancel.
    EXPECT_FALSE(log().isEditing());
}

TEST_F(DiveSortTest, AnEmptyLogStaysEmpty)
{
    const auto result = sort(1);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->numbered, 0);
    EXPECT_TRUE(log().isEmpty());
    EXPECT_EQ(store::RecordQuery(log(), {}).aggregate({{}})[0][0].toInt(), 0);
}

TEST_F(DiveSortTest, OtherDiversEntriesKeepTheirNumbers)
{
    addDive(3, {{"StartTime", at(2, 9, 0)}});
    // Ann's dive starts earlier but lies outside the own-dives filter, so the sort does not touch
    // it.
    addDive(7, {{"StartTime", at(1, 9, 0)}}, QStringLiteral("Ann"));
    ASSERT_TRUE(sort(10));
    log().clearFilter();
    // With the filter removed, Jo's 3 has become 10 while Ann's 7 is unchanged.
    EXPECT_EQ(numbers(), (QStringList{"7:9", "10:9"}));
}

} // namespace
} // namespace zaf::test
