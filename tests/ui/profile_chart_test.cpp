// The profile chart of the Dive Computer page as it is redrawn for another dive.
#include "support/process_state.h"
#include "ui/divecomputer/profile_chart.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <gtest/gtest.h>

namespace zaf::test {
namespace {

/// The texts of the chart's scene that are drawn now and contain `part`.
QStringList drawnTexts(gui::ProfileChart& chart, const QString& part)
{
    QStringList texts;
    for (QGraphicsItem* item : chart.scene()->items())
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible())
            if (text->toPlainText().contains(part))
                texts.append(text->toPlainText());
    return texts;
}

// A downloaded dive drawn over the empty chart shows one time axis, titled for that dive: the
// axis of the empty chart does not linger under it ("TimeMinMinutes").
TEST(ProfileChart, ADiveDrawnOverAnotherShowsOneTimeAxis)
{
    ProcessState state;
    gui::ProfileChart chart;
    chart.resize(640, 480);
    chart.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(drawnTexts(chart, QStringLiteral("Minutes")), QStringList{QStringLiteral("Minutes")});

    divecomputer::ProfileGraph dive;
    dive.bottomTitle = QStringLiteral("Time in Minutes");
    dive.depth = {{0, 0, {}}, {5, 40, {}}, {30, 60, {}}, {45, 0, {}}};
    chart.setGraph(dive);
    EXPECT_EQ(drawnTexts(chart, QStringLiteral("Minutes")), QStringList{QStringLiteral("Time in Minutes")})
        << "at once";
    QCoreApplication::processEvents();
    EXPECT_EQ(drawnTexts(chart, QStringLiteral("Minutes")), QStringList{QStringLiteral("Time in Minutes")});
}

} // namespace
} // namespace zaf::test
