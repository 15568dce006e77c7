/*
 * Checks what the opening upkeep does to a dive log left with duplicate or zero dive numbers. Each
 * test seeds dives marked as sent, then reopens the store: upkeep runs with nothing open and the
 * form is rebuilt. It then reads the stored rows straight from the file.
 */
#include "dive_log_fixture.h"
#include "store/engine/record_query.h"
#include "store/upkeep/opening_upkeep.h"

namespace zaf::test {
namespace {

class SortRepairTest : public DiveLogFixture {
protected:
    /// Every dive as "diver number day", in key order, read straight from the file.
    QStringList stored()
    {
        QStringList dives;
        store::RecordQuery query(raw, {});
        for (auto rows = query.rows({QStringLiteral("DiverName"), QStringLiteral("DiveNumber"), QStringLiteral("StartTime"),
                                     QStringLiteral("CopyOnServer")});
             rows.next();)
            dives.append(QStringLiteral("%1 %2 %3%4")
                             .arg(rows.value(0).toString())
                             .arg(rows.value(1).toInt())
                             .arg(fromDayCount(rows.value(2).toDouble()).date().day())
                             .arg(rows.value(3).toBool() ? QStringLiteral(" sent") : QString()));
        return dives;
    }

    // Closes the raw cursor and drops the form before upkeep runs, then builds a new form and
    // reopens the cursor.
    void reopen()
    {
        raw.close();
        data.reset();
        ASSERT_TRUE(store::upkeepBeforeOpening());
        data = std::make_unique<store::TData_Form>();
        data->DataCreate();
        raw.open();
    }

    void seed(const char* diver, int number, int day)
    {
        const QString name = QString::fromLatin1(diver);
        seedDive({{"DiverName", name}, {"OwnerName", name}, {"OwnerEmail", name.toLower() + "@example.org"},
                  {"DiveNumber", number}, {"StartTime", at(2024, 5, day, 9, 0)}, {"CopyOnServer", true}});
    }
};

// Jo's highest number is 7, so the zero and -1 dives on days 3, 4 and 5 become 8, 9 and 10 in day
// order and lose their "sent" mark; Ann's -1 stays.
TEST_F(SortRepairTest, ASortCutShortIsNumberedOnAfterTheDiversHighestDive)
{
    seed("Jo", 1, 1);
    seed("Jo", 7, 2);
    seed("Jo", 0, 5);
    seed("Jo", 0, 3);
    seed("Jo", -1, 4); // the duplicate of an entry the sort had cleared
    seed("Ann", -1, 6); // a finished sort's duplicate, of which Ann was told
    seed("Ann", 3, 7);
    reopen();
    EXPECT_EQ(stored(), (QStringList{"Ann -1 6 sent", "Ann 3 7 sent", "Jo 1 1 sent", "Jo 7 2 sent", "Jo 8 3", "Jo 9 4",
                                     "Jo 10 5"}));
    // A second start finds nothing to do.
    reopen();
    EXPECT_EQ(stored().size(), 7);
    EXPECT_EQ(stored()[6], QStringLiteral("Jo 10 5"));
}

// With no numbered dive, the two zero dives are numbered 1 and 2 by day.
TEST_F(SortRepairTest, ALogLeftWhollyAtZeroStartsFromOne)
{
    seed("Jo", 0, 2);
    seed("Jo", 0, 1);
    reopen();
    EXPECT_EQ(stored(), (QStringList{"Jo 1 1", "Jo 2 2"}));
}

} // namespace
} // namespace zaf::test
