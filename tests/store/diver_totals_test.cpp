#include "core/units.h"
#include "dive_log_fixture.h"
#include "store/rules/diver_totals.h"

#include <random>

namespace zaf::test {
namespace {

class DiverTotalsTest : public DiveLogFixture {
protected:
    store::Table& recalculate(const QString& name = QStringLiteral("Jo"))
    {
        diver(name);
        store::diverTotals(*data);
        return diver(name);
    }

    void setDiver(const Values& values)
    {
        store::Table& divers = diver(QStringLiteral("Jo"));
        divers.edit();
        fill(divers, values);
        divers.post();
    }

    void emptyLog()
    {
        while (!raw.isEmpty()) {
            raw.first();
            raw.deleteRecord();
        }
    }
};

TEST_F(DiverTotalsTest, EveryDiveUnderTheNameCountsInTheDiversUnits)
{
    seedDiver(QStringLiteral("Jo"));
    seedDive({{"DiveNumber", 1}, {"Format", 0}, {"MaximumDepth", 100.0}, {"BottomTime", 40}});
    seedDive({{"DiveNumber", 2}, {"Format", 1}, {"MaximumDepth", 40.0}, {"BottomTime", 50}});
    seedDive({{"DiveNumber", 3}, {"Format", 0}});
    // Kim's own dive, deeper and longer than all of Jo's, is not Jo's to count.
    seedDive({{"DiverName", "Kim"}, {"DiveNumber", 1}, {"Format", 0}, {"MaximumDepth", 300.0}, {"BottomTime", 99},
              {"OwnerName", "Kim"}, {"OwnerEmail", "kim@x.org"}});

    struct Case {
        QVariant diverFormat;
        double maxDepth;
    };
    const Case cases[] = {
        {0, meters2feet(40.0)},
        {1, 40.0},
        // An undecided diver record: every dive counts as kept in the other system.
        {QVariant(), meters2feet(40.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.diverFormat.toString().toStdString());
        setDiver({{"Format", c.diverFormat}});
        store::Table& jo = recalculate();
        EXPECT_EQ(jo[fld::NumberofDives].asInteger(), 3);
        EXPECT_EQ(jo[fld::TotalBottomTime].asInteger(), 90);
        EXPECT_DOUBLE_EQ(jo[fld::MaxDepth].asFloat(), c.maxDepth);
    }
}

TEST_F(DiverTotalsTest, PostAndDeleteKeepTheTotalsCurrent)
{
    seedDiver(QStringLiteral("Jo"), {{"Format", 0}});
    seedDiver(QStringLiteral("Kim"), {{"OwnerName", "Kim"}, {"OwnerEmail", "kim@x.org"}});
    postDive({{"Format", 0}, {"MaximumDepth", 60.0}, {"BottomTime", 30}});
    postDive({{"Format", 1}, {"MaximumDepth", 30.0}, {"BottomTime", 45}});
    store::Table& jo = diver(QStringLiteral("Jo"));
    EXPECT_EQ(jo[fld::NumberofDives].asInteger(), 2);
    EXPECT_EQ(jo[fld::TotalBottomTime].asInteger(), 75);
    EXPECT_DOUBLE_EQ(jo[fld::MaxDepth].asFloat(), meters2feet(30.0));

    log().last();
    log().deleteRecord();
    EXPECT_EQ(diver(QStringLiteral("Jo"))[fld::NumberofDives].asInteger(), 1);
    EXPECT_DOUBLE_EQ(diver(QStringLiteral("Jo"))[fld::MaxDepth].asFloat(), 60.0);

    // Another owner's diver record is not the user's to recalculate.
    EXPECT_TRUE(recalculate(QStringLiteral("Kim"))[fld::NumberofDives].isNull());
}

TEST_F(DiverTotalsTest, AverageRateNeedsTenDivesWithTheTenthLatestRated)
{
    seedDiver(QStringLiteral("Jo"));
    struct Case {
        const char* name;
        QList<double> rates; // oldest first
        double average;      // 15 = the diver's rate left as it was
    };
    const QList<double> nineOf20(9, 20.0);
    const Case cases[] = {
        {"nine dives", nineOf20, 15.0},
        {"tenth latest unrated", QList<double>{0.0} + nineOf20, 15.0},
        {"ten rated", nineOf20 + QList<double>{30.0}, 21.0},
        {"newest unrated", QList<double>{20.0} + nineOf20 + QList<double>{0.0}, 20.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyLog();
        setDiver({{"SACRate", 15.0}, {"SACvol", 0.4}});
        int number = 1;
        for (double rate : c.rates)
            seedDive({{"DiveNumber", number++}, {"SACRate", rate}, {"ACFMRate", rate / 20.0}});
        store::Table& jo = recalculate();
        EXPECT_DOUBLE_EQ(jo[fld::SACRate].asFloat(), c.average);
        EXPECT_DOUBLE_EQ(jo[fld::SACvol].asFloat(), c.average == 15.0 ? 0.4 : c.average / 20.0);
    }
}

TEST_F(DiverTotalsTest, UnchangedTotalsLeaveASentRecordMarkedAsSent)
{
    // Imperial diver and dives: editing the diver record takes the unit from the (imperial)
    // diver page, so the totals are not converted between the runs.
    seedDiver(QStringLiteral("Jo"), {{"Format", 0}});
    for (int n = 1; n <= 10; ++n)
        seedDive({{"DiveNumber", n}, {"Format", 0}, {"MaximumDepth", 20.0}, {"BottomTime", 40}, {"SACRate", 20.0}});
    auto markSent = [&] {
        store::Table& divers = diver(QStringLiteral("Jo"));
        divers.edit();
        divers[fld::CopyOnServer].setAsBoolean(true);
        divers.post();
    };
    recalculate();
    markSent();
    EXPECT_TRUE(recalculate()[fld::CopyOnServer].asBoolean()) << "nothing changed";

    seedDive({{"DiveNumber", 11}, {"Format", 0}, {"MaximumDepth", 20.0}, {"BottomTime", 40}, {"SACRate", 20.0}});
    EXPECT_FALSE(recalculate()[fld::CopyOnServer].asBoolean()) << "one dive more";

    // Only the average rate moves: still news for the server.
    markSent();
    ASSERT_TRUE(raw.findKey({"Jo", 11}));
    raw.edit();
    raw[fld::SACRate].setAsFloat(31.0);
    raw.post();
    store::Table& jo = recalculate();
    EXPECT_DOUBLE_EQ(jo[fld::SACRate].asFloat(), 21.1);
    EXPECT_FALSE(jo[fld::CopyOnServer].asBoolean());
}

} // namespace
} // namespace zaf::test

namespace zaf::test {
namespace {

/// The totals as the walk over the diver's dives in key order adds them up, one dive after
/// the other: the figures the running totals must give.
struct WalkedTotals {
    qint64 count = 0, bottom = 0;
    double depth = 0;
    QList<double> sac, volume; ///< newest first
};

WalkedTotals walkTotals(store::Table& log, const QString& diver, const QString& diverFormat)
{
    store::Table cursor(QStringLiteral("walk"));
    store::openSecondCursor(cursor, log);
    cursor.setFilter(store::Filter::equals(QStringLiteral("DiverName"), diver));
    WalkedTotals t;
    for (cursor.first(); !cursor.eof(); cursor.next()) {
        ++t.count;
        if (!cursor[fld::BottomTime].isNull())
            t.bottom += cursor[fld::BottomTime].asInteger();
        if (!cursor[fld::MaximumDepth].isNull()) {
            const QString format = cursor[fld::Format].asString();
            double d = cursor[fld::MaximumDepth].asFloat();
            if (format != diverFormat)
                d = format == QLatin1String("1") ? meters2feet(d) : feet2meters(d);
            t.depth = std::max(t.depth, d);
        }
        t.sac.prepend(cursor[fld::SACRate].isNull() ? 0 : cursor[fld::SACRate].asFloat());
        t.volume.prepend(cursor[fld::ACFMRate].isNull() ? 0 : cursor[fld::ACFMRate].asFloat());
    }
    return t;
}

double averageOfTen(QList<double> history)
{
    history = history.mid(0, 10);
    while (history.size() < 10)
        history.append(0);
    int rated = 0;
    double sum = 0;
    for (double v : history) {
        sum += v;
        rated += v > 0 ? 1 : 0;
    }
    return rated > 1 && history.back() > 0 ? sum / rated : 0;
}

// Appends, edits and deletes in a random order, through the rules and past them, by Jo's
// and Kim's names, in both unit systems and with empty fields: after every step the totals
// equal what the full walk over the log gives.
TEST_F(DiverTotalsTest, RunningTotalsEqualTheFullWalkAfterAnySequence)
{
    seedDiver(QStringLiteral("Jo"), {{"Format", 1}});
    std::mt19937 random(20240613);
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    auto maybe = [&](const QVariant& v) { return pick(6) == 0 ? QVariant() : v; };
    auto diveValues = [&] {
        return Values{{"Format", maybe(pick(2))},
                      {"MaximumDepth", maybe(5.0 + pick(400) / 4.0)},
                      {"BottomTime", maybe(20 + pick(60))},
                      {"SACRate", maybe(double(pick(30)))},
                      {"ACFMRate", maybe(pick(10) / 10.0)}};
    };
    double sac = 0, volume = 0; // what the diver record holds: a zero average leaves it
    int number = 1;
    for (int step = 0; step < 150; ++step) {
        SCOPED_TRACE(step);
        const int what = pick(10);
        if (what < 4 || raw.isEmpty()) {
            Values values = diveValues();
            values.append({"DiveNumber", number++});
            if (pick(3) == 0)
                values.append({"DiverName", QStringLiteral("Kim")});
            if (pick(2) == 0)
                seedDive(values);
            else
                postDive(values);
        } else {
            raw.setRecNo(1 + pick(raw.recordCount()));
            if (what < 8) {
                raw.edit();
                fill(raw, diveValues());
                if (pick(4) == 0)
                    raw[fld::DiverName].setAsString(pick(2) ? QStringLiteral("Jo") : QStringLiteral("Kim"));
                raw.post();
            } else {
                raw.deleteRecord();
            }
        }
        // The totals are in the units the record has when they are worked out.
        const QString diverFormat = diver(QStringLiteral("Jo"))[fld::Format].asString();
        store::Table& jo = recalculate();
        const WalkedTotals walked = walkTotals(raw, QStringLiteral("Jo"), diverFormat);
        ASSERT_EQ(jo[fld::NumberofDives].asInteger(), walked.count);
        ASSERT_EQ(jo[fld::TotalBottomTime].asInteger(), walked.bottom);
        ASSERT_DOUBLE_EQ(jo[fld::MaxDepth].asFloat(), walked.depth);
        if (averageOfTen(walked.sac) > 0)
            sac = averageOfTen(walked.sac);
        if (averageOfTen(walked.volume) > 0)
            volume = averageOfTen(walked.volume);
        ASSERT_DOUBLE_EQ(jo[fld::SACRate].isNull() ? 0 : jo[fld::SACRate].asFloat(), sac);
        ASSERT_DOUBLE_EQ(jo[fld::SACvol].isNull() ? 0 : jo[fld::SACvol].asFloat(), volume);
    }
}

} // namespace
} // namespace zaf::test
