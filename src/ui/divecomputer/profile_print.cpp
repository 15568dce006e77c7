#include "ui/divecomputer/profile_print.h"

#include "ui/divecomputer/profile_chart.h"
#include "ui/widgets/print_preview.h"

#include <QChart>
#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>

#include <optional>

namespace zaf::gui {
namespace {

/// The chart's size on the screen for a box of the page: twice a screen's resolution, so
/// the labels and lines keep the chart's proportions when scaled onto paper.
QSize chartSizeFor(const QPainter& painter, const QRectF& box)
{
    const double dpi = painter.device() ? painter.device()->logicalDpiX() : 96;
    const double pixelsPerMm = 192 / 25.4;
    return QSizeF(box.width() / dpi * 25.4 * pixelsPerMm, box.height() / dpi * 25.4 * pixelsPerMm).toSize();
}

/// What a white background changes of a chart, to be put back afterwards.
class WhiteBackground {
public:
    explicit WhiteBackground(QChart& chart)
        : m_chart(chart), m_brush(chart.backgroundBrush()), m_plotArea(chart.isPlotAreaBackgroundVisible()),
          m_shadow(chart.isDropShadowEnabled())
    {
        chart.setBackgroundBrush(Qt::white);
        chart.setPlotAreaBackgroundVisible(false);
        chart.setDropShadowEnabled(false);
    }
    ~WhiteBackground()
    {
        m_chart.setBackgroundBrush(m_brush);
        m_chart.setPlotAreaBackgroundVisible(m_plotArea);
        m_chart.setDropShadowEnabled(m_shadow);
    }
    WhiteBackground(const WhiteBackground&) = delete;
    WhiteBackground& operator=(const WhiteBackground&) = delete;

private:
    QChart& m_chart;
    QBrush m_brush;
    bool m_plotArea;
    bool m_shadow;
};

} // namespace

void paintProfileGraph(QPainter& painter, const QRectF& box, const divecomputer::ProfileGraph& graph)
{
    // One chart for every picture of a run, made the first time a report needs one.
    static ProfileChart* chart = [] {
        auto* made = new ProfileChart;
        made->setObjectName(QStringLiteral("PrintedProfileChart"));
        made->setAttribute(Qt::WA_DontShowOnScreen);
        made->setRaised(false);
        made->chart()->setBackgroundBrush(Qt::white);
        made->chart()->setBackgroundRoundness(0);
        // The series carry no names: a legend would only show an empty marker.
        made->chart()->legend()->hide();
        return made;
    }();
    chart->resize(chartSizeFor(painter, box));
    chart->show();
    chart->setGraph(graph);
    chart->render(&painter, box);
}

void printProfileChart(ProfileChart& chart, bool whiteBackground, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(QStringLiteral("ZAF graph"));
    std::optional<WhiteBackground> white;
    if (whiteBackground)
        white.emplace(*chart.chart());
    showPrintPreview(printer,
                     onePicturePage(chart.size(), [&chart](QPainter& painter, const QRectF& box) { chart.render(&painter, box); }),
                     parent);
}

QPushButton* makePrintGraphButton(ProfileChart& chart, QWidget* parent)
{
    auto* button = new QPushButton(QStringLiteral("Print Graph"), parent);
    button->setObjectName(QStringLiteral("PrintGraphButton"));
    auto* menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("PrintGraphMenu"));
    QAction* white = menu->addAction(QStringLiteral("White Background"));
    white->setObjectName(QStringLiteral("WhiteBackgroundItem"));
    QAction* normal = menu->addAction(QStringLiteral("Normal"));
    normal->setObjectName(QStringLiteral("NormalItem"));
    QObject::connect(white, &QAction::triggered, button, [&chart, button] { printProfileChart(chart, true, button->window()); });
    QObject::connect(normal, &QAction::triggered, button, [&chart, button] { printProfileChart(chart, false, button->window()); });
    QObject::connect(button, &QPushButton::clicked, menu, [menu] { menu->popup(QCursor::pos()); });
    return button;
}

} // namespace zaf::gui
