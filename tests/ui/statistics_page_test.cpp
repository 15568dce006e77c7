// The Statistics page: its figures as text, the chart's series and its point clicks.
#include "picture_fixture.h"

#include "ui/pages/statistics_page.h"
#include "ui/pages/statistics_page_chart.h"

#include <QAbstractSeries>
#include <QChart>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace zaf::test {
namespace {

using gui::StatisticsPage;

class StatisticsPageTest : public PictureFixture {
protected:
    void addDive(int number, double depth, double average, int minutes, double start, double end)
    {
        store::Table& log = data.DiveLog_Table;
        log.append();
        log[fld::DiverName].setAsString(QStringLiteral("Jo"));
        log[fld::DiveNumber].setAsInteger(number);
        log[fld::OwnerName].setAsString(QStringLiteral("Jo"));
        log[fld::OwnerEmail].setAsString(QStringLiteral("jo@example.org"));
        log[fld::Format].setAsInteger(0);
        log[fld::MaximumDepth].setAsFloat(depth);
        log[fld::AverageDepth].setAsFloat(average);
        log[fld::BottomTime].setAsInteger(minutes);
        log[fld::AirPressureStart].setAsFloat(start);
        log[fld::AirPressureEnd].setAsFloat(end);
        log.post();
    }

    void addDiver(double sacRate, double sacVolume)
    {
        store::Table& divers = data.Divers_Table;
        divers.append();
        divers[fld::DiverName].setAsString(QStringLiteral("Jo"));
        divers[fld::SACRate].setAsFloat(sacRate);
        divers[fld::SACvol].setAsFloat(sacVolume);
        divers.post();
    }

    QString figure(StatisticsPage& page, const char* name) { return page.figure(QLatin1String(name))->text(); }

    static QStringList visibleTitles(gui::StatisticsChart* chart)
    {
        QStringList titles;
        for (QAbstractSeries* s : chart->chart()->series())
            if (s->isVisible())
                titles.append(s->name());
        return titles;
    }
};

TEST_F(StatisticsPageTest, FiguresAsText)
{
    addDiver(20.83333, 0.604166);
    addDive(1, 65, 40, 1500, 3000, 500); // 25 hours under water
    addDive(2, 130, 80, 45, 0, 0);       // no pressures logged
    StatisticsPage page(data);
    EXPECT_EQ(page.titleLabel()->text(), QStringLiteral("Dive Log Statistics"));
    page.computeStatistics();

    EXPECT_EQ(page.titleLabel()->text(), QStringLiteral("Dive Log Statistics for Jo as of 3/14/2024"));
    EXPECT_EQ(figure(page, "TotalDives"), QStringLiteral("2"));
    EXPECT_EQ(figure(page, "TotalDiveTime"), QStringLiteral("1 days, 1 hrs, 45 min"));
    EXPECT_EQ(figure(page, "TotalGasConsumed"), QStringLiteral("2500"));
    EXPECT_EQ(figure(page, "GasPerMinute"), QStringLiteral("1")); // 2500 over 1500 minutes
    EXPECT_EQ(figure(page, "MaxDepthFeet"), QStringLiteral("130"));
    EXPECT_EQ(figure(page, "MaxDepthMeters"), QStringLiteral("39.624"));
    EXPECT_EQ(figure(page, "SACRate"), QStringLiteral("20.83"));
    EXPECT_EQ(figure(page, "SACVolume"), QStringLiteral("0.6041"));
    EXPECT_EQ(figure(page, "Dives100"), QStringLiteral("1"));
    EXPECT_EQ(figure(page, "Dives60"), QStringLiteral("2"));
    EXPECT_EQ(figure(page, "LongestDive"), QStringLiteral("1500"));
    EXPECT_TRUE(ui.busy == false) << "the wait cursor goes again";
}

TEST_F(StatisticsPageTest, PerMinuteBoxKeepsItsTextWithoutLoggedPressure)
{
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
    EXPECT_EQ(visibleTitles(chart), QStringList{QStringLiteral("SAC Rate")}) << "before a quantity is chosen";

    page.quantityList()->setCurrentText(QStringLiteral("Depth"));
    page.applyQuantity();
    EXPECT_EQ(visibleTitles(chart), (QStringList{QStringLiteral("Maximum"), QStringLiteral("Average")}));
    EXPECT_EQ(chart->chart()->title(), QStringLiteral("Depth"));
    EXPECT_EQ(chart->points(0), (QVector<QPointF>{{1, 65}, {2, 100}}));
    EXPECT_EQ(chart->points(1), (QVector<QPointF>{{1, 40}, {2, 60}}));

    for (const char* style : {"Bar", "Bar Side", "Bar Stacked", "Area", "Area Stacked", "Line"}) {
        SCOPED_TRACE(style);
        page.styleList()->setCurrentText(QLatin1String(style));
        page.applyStyle();
        EXPECT_EQ(chart->style(), gui::chartStyleOf(QLatin1String(style)));
        EXPECT_EQ(chart->points(0).size(), 2) << "the data stays";
    }
    EXPECT_EQ(chart->toolTip(), QStringLiteral("Double click for 3D view"));
    chart->setThreeD(true);
    EXPECT_EQ(chart->toolTip(), QStringLiteral("Double click for 2D view"));
}

TEST_F(StatisticsPageTest, PointClicksTellAndJump)
{
    addDive(1, 65, 40, 30, 3000, 500);
    addDive(2, 100, 60, 40, 3000, 700);
    StatisticsPage page(data);
    int jumps = 0;
    page.showDiveLog = [&] { ++jumps; };
    page.computeStatistics();
    ASSERT_TRUE(page.chart()->pointClicked);

    page.chart()->pointClicked(QStringLiteral("SAC Rate"), QPointF(1, 12.5), false);
    EXPECT_EQ(ui.statuses.last(), QStringLiteral("SAC 12.5 on dive # 1 - Click the right button to go to this dive."));
    EXPECT_EQ(jumps, 0);

    const int statuses = int(ui.statuses.size());
    page.chart()->pointClicked(QStringLiteral("Maximum"), QPointF(1, 65), true);
    EXPECT_EQ(ui.statuses.size(), statuses) << "other series tell nothing";
    EXPECT_EQ(jumps, 1);
    EXPECT_EQ(data.DiveLog_Table[fld::DiveNumber].asInteger(), 1);

    page.chart()->pointClicked(QStringLiteral("Maximum"), QPointF(9, 65), true);
    EXPECT_EQ(jumps, 1) << "no such dive: no jump";
}

} // namespace
} // namespace zaf::test
