// The Statistics page: its figures as text, the chart's series and its point clicks.
#include "picture_fixture.h"

#include "ui/pages/statistics_page.h"
#include "ui/pages/statistics_page_chart.h"

#include <QAbstractSeries>
#include <QBarCategoryAxis>
#include <QCategoryAxis>
#include <QChart>
#include <QValueAxis>
#include <cmath>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace zaf::test {
namespace {

using gui::StatisticsPage;

// Adds diver and dive records to the fixture's data, then reads back the page's labels and the
// chart's series.
class StatisticsPageTest : public PictureFixture {
protected:
    /// A dive of Jo's; `format` 1 for one logged in metres and bar.
    void addDive(int number, double depth, double average, int minutes, double start, double end, int format = 0)
    {
        // format goes into Format unchanged; 0, the default, is the imperial log used by most
        // tests here.
        store::Table& log = data.DiveLog_Table;
        log.append();
        log[fld::DiverName].setAsString(QStringLiteral("Jo"));
        log[fld::DiveNumber].setAsInteger(number);
        log[fld::OwnerName].setAsString(QStringLiteral("Jo"));
        log[fld::OwnerEmail].setAsString(QStringLiteral("jo@example.org"));
        log[fld::Format].setAsInteger(format);
        log[fld::MaximumDepth].setAsFloat(depth);
        log[fld::AverageDepth].setAsFloat(average);
        log[fld::BottomTime].setAsInteger(minutes);
        log[fld::AirPressureStart].setAsFloat(start);
        log[fld::AirPressureEnd].setAsFloat(end);
        log.post();
    }

    // Adds one diver with the same name as the dives, carrying the SAC rate and volume the page
    // displays.
    void addDiver(double sacRate, double sacVolume)
    {
        store::Table& divers = data.Divers_Table;
        divers.append();
        divers[fld::DiverName].setAsString(QStringLiteral("Jo"));
        divers[fld::SACRate].setAsFloat(sacRate);
        divers[fld::SACvol].setAsFloat(sacVolume);
        divers.post();
    }

    // The label must exist, because the pointer figure returns is used without a check.
    QString figure(StatisticsPage& page, const char* name) { return page.figure(QLatin1String(name))->text(); }

    // Names of the chart's visible series, in the chart's own series order.
    static QStringList visibleTitles(gui::StatisticsChart* chart)
    {
        QStringList titles;
        for (QAbstractSeries* s : chart->chart()->series())
            if (s->isVisible())
                titles.append(s->name());
        return titles;
    }
};

// A metric diver's deepest dive in feet is rounded as the records round a conversion, not
// shown with every digit of the product (30.2 m is 99.0813648293963 ft).
TEST_F(StatisticsPageTest, TheDeepestDiveOfAMetricLogShowsAsRecordsRoundIt)
{
    addDiver(20.83333, 0.604166);
    addDive(1, 30.2, 20, 40, 200, 50, 1);
    StatisticsPage page(data);
    page.computeStatistics();
    // The product is rounded to four decimals, 99.0813648... to 99.0814, while the metres figure
    // keeps the logged 30.2.
    EXPECT_EQ(figure(page, "MaxDepthFeet"), QStringLiteral("99.0814"));
    EXPECT_EQ(figure(page, "MaxDepthMeters"), QStringLiteral("30.2"));
}

TEST_F(StatisticsPageTest, FiguresAsText)
{
    addDiver(20.83333, 0.604166);
    // Dive 1 gives 1500 minutes (25 h) and 3000 - 500 = 2500 of gas; dive 2 adds 45 minutes but no
    // pressures, so the gas figures come from dive 1 alone.
    addDive(1, 65, 40, 1500, 3000, 500); // 25 hours under water
    addDive(2, 130, 80, 45, 0, 0);       // no pressures logged
    StatisticsPage page(data);
    EXPECT_EQ(page.titleLabel()->text(), QStringLiteral("Dive Log Statistics"));
    page.computeStatistics();

    EXPECT_EQ(page.titleLabel()->text(), QStringLiteral("Dive Log Statistics for Jo as of 3/14/2024"));
    EXPECT_EQ(figure(page, "TotalDives"), QStringLiteral("2"));
    // 1500 + 45 = 1545 minutes, which is 1 day, 1 hour and 45 minutes.
    EXPECT_EQ(figure(page, "TotalDiveTime"), QStringLiteral("1 days, 1 hrs, 45 min"));
    EXPECT_EQ(figure(page, "TotalGasConsumed"), QStringLiteral("2500"));
    EXPECT_EQ(figure(page, "GasPerMinute"), QStringLiteral("1")); // 2500 over 1500 minutes
    EXPECT_EQ(figure(page, "MaxDepthFeet"), QStringLiteral("130"));
    // 130 ft times 0.3048 gives 39.624 m.
    EXPECT_EQ(figure(page, "MaxDepthMeters"), QStringLiteral("39.624"));
    // The SAC figures are cut, not rounded: 20.83333 shows as 20.83, and 0.604166 as 0.6041 rather
    // than 0.6042.
    EXPECT_EQ(figure(page, "SACRate"), QStringLiteral("20.83"));
    EXPECT_EQ(figure(page, "SACVolume"), QStringLiteral("0.6041"));
    // Only the 130 ft dive counts for the 100 mark, while the 65 ft dive also counts for 60.
    EXPECT_EQ(figure(page, "Dives100"), QStringLiteral("1"));
    EXPECT_EQ(figure(page, "Dives60"), QStringLiteral("2"));
    EXPECT_EQ(figure(page, "LongestDive"), QStringLiteral("1500"));
    EXPECT_TRUE(ui.busy == false) << "the wait cursor goes again";
}

TEST_F(StatisticsPageTest, PerMinuteBoxKeepsItsTextWithoutLoggedPressure)
{
    // With no start or end pressure logged, the per-minute box is left as it was rather than
    // cleared.
    addDive(1, 40, 20, 30, 0, 0);
    StatisticsPage page(data);
    page.figure(QStringLiteral("GasPerMinute"))->setText(QStringLiteral("before"));
    page.computeStatistics();
    EXPECT_EQ(figure(page, "GasPerMinute"), QStringLiteral("before"));
}

TEST_F(StatisticsPageTest, QuantityAndStyleChooseTheSeries)
{
    addDive(1, 65, 40, 30, 3000, 500);
    addDive(2, 100, 60, 40, 3000, 700);
    StatisticsPage page(data);
    page.computeStatistics();
    gui::StatisticsChart* chart = page.chart();
    // Before a quantity is chosen, SAC Rate is the only series shown.
    EXPECT_EQ(visibleTitles(chart), QStringList{QStringLiteral("SAC Rate")}) << "before a quantity is chosen";

    page.quantityList()->setCurrentText(QStringLiteral("Depth"));
    page.applyQuantity();
    // Depth shows two series, maximum and average, with each point being a dive number and its
    // depth.
    EXPECT_EQ(visibleTitles(chart), (QStringList{QStringLiteral("Maximum"), QStringLiteral("Average")}));
    EXPECT_EQ(chart->chart()->title(), QStringLiteral("Depth"));
    EXPECT_EQ(chart->points(0), (QVector<QPointF>{{1, 65}, {2, 100}}));
    EXPECT_EQ(chart->points(1), (QVector<QPointF>{{1, 40}, {2, 60}}));

    // Each style sets the chart's matching style and keeps both points of the first series.
    for (const char* style : {"Bar", "Bar Side", "Bar Stacked", "Area", "Area Stacked", "Line"}) {
        SCOPED_TRACE(style);
        page.styleList()->setCurrentText(QLatin1String(style));
        page.applyStyle();
        EXPECT_EQ(chart->style(), gui::chartStyleOf(QLatin1String(style)));
        EXPECT_EQ(chart->points(0).size(), 2) << "the data stays";
    }
    // The tooltip names the view that a double click switches to.
    EXPECT_EQ(chart->toolTip(), QStringLiteral("Double click for 3D view"));
    chart->setThreeD(true);
    EXPECT_EQ(chart->toolTip(), QStringLiteral("Double click for 2D view"));
}

TEST_F(StatisticsPageTest, PointClicksTellAndJump)
{
    addDive(1, 65, 40, 30, 3000, 500);
    addDive(2, 100, 60, 40, 3000, 700);
    StatisticsPage page(data);
    // Counts how many times the view was asked to show the dive log page.
    auto jumps = [this] { return view.shownPages.count(Page::DiveLog); };
    page.computeStatistics();
    // computeStatistics is what installs the point-click handler.
    ASSERT_TRUE(page.chart()->pointClicked);

    // A click with false reports the SAC value and dive number in the status bar and does not
    // jump; true, the right button, jumps to the dive.
    page.chart()->pointClicked(QStringLiteral("SAC Rate"), QPointF(1, 12.5), false);
    EXPECT_EQ(ui.statuses.last(), QStringLiteral("SAC 12.5 on dive # 1 - Click the right button to go to this dive."));
    EXPECT_EQ(jumps(), 0);

    const int statuses = int(ui.statuses.size());
    page.chart()->pointClicked(QStringLiteral("Maximum"), QPointF(1, 65), true);
    EXPECT_EQ(ui.statuses.size(), statuses) << "other series tell nothing";
    EXPECT_EQ(jumps(), 1);
    // The jump leaves the dive log cursor on dive 1.
    EXPECT_EQ(data.DiveLog_Table[fld::DiveNumber].asInteger(), 1);

    // There is no dive 9, so nothing jumps.
    page.chart()->pointClicked(QStringLiteral("Maximum"), QPointF(9, 65), true);
    EXPECT_EQ(jumps(), 1) << "no such dive: no jump";
}

/// The visible axis of the chart along `orientation` on `side` (any side when 0).
QAbstractAxis* shownAxis(gui::StatisticsChart* chart, Qt::Orientation orientation, Qt::Alignment side = {})
{
    // Returns the first visible axis with that orientation and, when side is given, that alignment
    // as well; returns nullptr when none matches.
    for (QAbstractAxis* axis : chart->chart()->axes(orientation))
        if (axis->isVisible() && (!side || axis->alignment() == side))
            return axis;
    return nullptr;
}

/// The numbers a value axis writes under its ticks, as the axis places them.
QStringList tickTexts(const QValueAxis* axis)
{
    QStringList texts;
    // With dynamic ticks, the first label is the first step past the anchor that is not below min;
    // for example min 0.5, anchor 0 and step 1 give 1, 2 and so on up to max, plus a small
    // allowance for rounding. Each value is printed as an integer, with ~ added when it is
    // fractional.
    if (axis->tickType() == QValueAxis::TicksDynamic) {
        const double step = axis->tickInterval();
        for (double v = std::ceil((axis->min() - axis->tickAnchor()) / step) * step + axis->tickAnchor();
             v <= axis->max() + 1e-9; v += step)
            texts.append(QString::asprintf(axis->labelFormat().toLatin1().constData(), int(v)) +
                         (v == std::trunc(v) ? QString() : QStringLiteral("~")));
    } else {
        for (int i = 0; i < axis->tickCount(); ++i) {
            // Otherwise tickCount labels are spread evenly from min to max; for example min 0, max
            // 10 and 3 ticks give 0, 5 and 10.
            const double v = axis->min() + (axis->max() - axis->min()) * i / (axis->tickCount() - 1);
            texts.append(QString::asprintf(axis->labelFormat().toLatin1().constData(), int(v)) +
                         (v == std::trunc(v) ? QString() : QStringLiteral("~")));
        }
    }
    return texts;
}

/// The dive numbers the bar styles' axis names.
QStringList barLabels(QAbstractAxis* axis)
{
    // A missing axis or hidden labels give no names. Either category axis class returns its
    // labels, and any other axis type returns an empty list.
    if (!axis || !axis->labelsVisible())
        return {};
    if (auto* categories = qobject_cast<QCategoryAxis*>(axis))
        return categories->categoriesLabels();
    if (auto* categories = qobject_cast<QBarCategoryAxis*>(axis))
        return categories->categories();
    return {};
}

// The chart speaks the diver's units: every dive's value in the diver's own system, whatever
// the units the dive was logged in, and axes that say which.
TEST_F(StatisticsPageTest, ValuesAndAxesInTheDiversOwnUnits)
{
    // Each case sets the diver's unit system and a quantity, then gives the expected points of the
    // first series and the expected title of the left axis.
    struct Case {
        int diverFormat;
        const char* quantity;
        QVector<QPointF> points;
        const char* leftTitle;
    };
    // Dive 1, logged at 66 ft, shows as 66 × 0.3048 = 20.1168 m; dive 2, at 20 m, stays 20 or
    // becomes 20 / 0.3048 ft. Temperatures convert too: 24 °C is 75.2 °F and 77 °F is 25 °C.
    const Case cases[] = {
        {1, "Depth", {{1, 20.1168}, {2, 20}}, "Depth (m)"},
        {0, "Depth", {{1, 66}, {2, 20 / 0.3048}}, "Depth (ft)"},
        {1, "Temperature", {{1, 25}, {2, 24}}, "Temperature (\u00B0C)"},
        {0, "Temperature", {{1, 77}, {2, 75.2}}, "Temperature (\u00B0F)"},
        {1, "Dive Time", {{1, 45}, {2, 50}}, "Dive Time (min)"},
    };
    addDiver(0, 0);
    addDive(1, 66, 30, 45, 3000, 500);  // imperial
    addDive(2, 20, 10, 50, 200, 50);    // metric, below
    store::Table& log = data.DiveLog_Table;
    // The cursor is still on dive 2 after addDive, so this edit makes that dive metric with 24 for
    // air temperature; dive 1 then gets 77.
    log.edit();
    log[fld::Format].setAsInteger(1);
    log[fld::TemperatureAir].setAsFloat(24);
    log.post();
    log.first();
    log.edit();
    log[fld::TemperatureAir].setAsFloat(77);
    log.post();
    // Each case rewrites the diver's Format and builds a new page, so no chart carries over from
    // the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.quantity) + (c.diverFormat ? " metric" : " imperial"));
        store::Table& divers = data.Divers_Table;
        divers.first();
        divers.edit();
        divers[fld::Format].setAsInteger(c.diverFormat);
        divers.post();
        StatisticsPage page(data);
        page.quantityList()->setCurrentText(QLatin1String(c.quantity));
        page.computeStatistics();
        const QVector<QPointF>& points = page.chart()->points(0);
        ASSERT_EQ(points.size(), c.points.size());
        for (qsizetype i = 0; i < points.size(); ++i) {
            EXPECT_EQ(points[i].x(), c.points[i].x());
            // Unit conversion is floating point, so the values are compared within 1e-9 rather
            // than exactly.
            EXPECT_NEAR(points[i].y(), c.points[i].y(), 1e-9) << "dive " << points[i].x();
        }
        QAbstractAxis* left = shownAxis(page.chart(), Qt::Vertical, Qt::AlignLeft);
        ASSERT_NE(left, nullptr);
        EXPECT_EQ(left->titleText(), QString::fromUtf8(c.leftTitle));
        EXPECT_EQ(shownAxis(page.chart(), Qt::Horizontal)->titleText(), QStringLiteral("Dive #"));
    }
}

// The dive numbers under the chart are whole numbers each named once (one dive gave
// "1 1 1 1"), and the bar styles keep naming them however many dives there are.
TEST_F(StatisticsPageTest, DiveNumbersUnderEveryStyle)
{
    addDive(1, 40, 20, 30, 3000, 500);
    StatisticsPage page(data);
    page.quantityList()->setCurrentText(QStringLiteral("Depth"));
    page.computeStatistics();
    auto* x = qobject_cast<QValueAxis*>(shownAxis(page.chart(), Qt::Horizontal));
    ASSERT_NE(x, nullptr);
    // With one dive there is exactly one tick, labelled 1, not the same number repeated.
    QStringList texts = tickTexts(x);
    EXPECT_EQ(texts, QStringList{QStringLiteral("1")});

    // 89 more dives, with depths cycling through 40 to 46 ft by n % 7.
    for (int n = 2; n <= 90; ++n)
        addDive(n, 40 + n % 7, 20, 30, 3000, 500);
    page.computeStatistics();
    texts = tickTexts(qobject_cast<QValueAxis*>(shownAxis(page.chart(), Qt::Horizontal)));
    // With 90 dives the axis shows at most 12 ticks, none repeated and none fractional.
    EXPECT_LE(texts.size(), 12);
    EXPECT_EQ(texts.removeDuplicates(), 0) << texts.join(QLatin1Char(' ')).toStdString();
    for (const QString& t : texts)
        EXPECT_FALSE(t.endsWith(QLatin1Char('~'))) << t.toStdString();

    // The bar styles swap in a category axis, which must still name dive numbers: at most 12 of
    // them, starting at 1.
    for (const char* style : {"Bar", "Bar Side", "Bar Stacked"}) {
        SCOPED_TRACE(style);
        page.styleList()->setCurrentText(QLatin1String(style));
        page.applyStyle();
        const QStringList labels = barLabels(shownAxis(page.chart(), Qt::Horizontal));
        ASSERT_FALSE(labels.isEmpty());
        EXPECT_LE(labels.size(), 12);
        EXPECT_EQ(labels.first(), QStringLiteral("1"));
    }
}

} // namespace
} // namespace zaf::test
