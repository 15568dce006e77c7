/*
 * Shows a read-only summary of the logged-in diver's dive log, with a chart, on the RecordPage
 * frame. The constructor lays out a title, a grid of figure boxes kept in m_figures by object
 * name, two drop-downs for the chart's quantity and style, and the chart. enterPage runs
 * computeStatistics, which fills the boxes by name through setFigure and then redraws the chart
 * through applyQuantity. A right click on a chart point finds that dive in the log and turns the
 * window to the Dive Log page. Drop-down and chart handlers run inside runReported, so their
 * errors are reported rather than escaping the slot.
 */
#include "ui/pages/statistics_page.h"

#include "calc/dive_times.h"
#include "calc/statistics.h"
#include "calc/unit_conversion.h"
#include "core/clock.h"
#include "core/config_record.h"
#include "core/day_count.h"
#include "core/number_format.h"
#include "core/trace.h"
#include "core/ui.h"
#include "core/view_state.h"
#include "store/engine/errors.h"
#include "store/rules/data_form.h"
#include "store/rules/dive_log_rules.h"
#include "store/field_names.h"
#include "ui/application/slot_errors.h"
#include "ui/pages/statistics_page_chart.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace zaf::gui {
namespace {

const QString kTitle = QStringLiteral("Dive Log Statistics");

/// The six depth count boxes: caption and object name, by the thresholds of the figures.
struct DepthBox {
    const char* caption;
    const char* name;
};
// Entry i is shown in the box for s.depthCounts[i], and both loops over it stop at 6, so
// reordering or adding entries changes which count each box shows.
constexpr DepthBox kDepthBoxes[] = {
    {"Dives => 20' or 6M", "Dives20"},    {"Dives => 40' or 12M", "Dives40"},
    {"Dives => 60' or 18M", "Dives60"},   {"Dives => 100' or 30M", "Dives100"},
    {"Dives => 120' or 36M", "Dives120"}, {"Dives => 200' or 60M", "Dives200"},
};

} // namespace

// The empty navigator name means the frame builds no record navigator, and its Take Ownership
// button is named just "_TakeOwnership".
StatisticsPage::StatisticsPage(store::TData_Form& dataForm, QWidget* parent)
    : RecordPage(Page::Statistics, dataForm.DiveLog_DataSource, QString(), parent), m_data(dataForm)
{
    setObjectName(QStringLiteral("StatisticsPage"));
    // The page lays out form() itself, with no FieldForm, so these captions reach the caption
    // colour only through addCaptions.
    auto* column = new QVBoxLayout(form());
    column->setContentsMargins(10, 6, 10, 6);
    m_title = new QLabel(kTitle, form());
    m_title->setObjectName(QStringLiteral("StatisticsTitle"));
    QFont big = m_title->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    m_title->setFont(big);
    column->addWidget(m_title);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(3);
    addFigure(grid, QStringLiteral("Total Dives"), QStringLiteral("TotalDives"), 0, 0);
    addFigure(grid, QStringLiteral("Total Dive Time"), QStringLiteral("TotalDiveTime"), 1, 0);
    addFigure(grid, QStringLiteral("Total Gas Consumed"), QStringLiteral("TotalGasConsumed"), 2, 0,
              QStringLiteral("PSI/BAR"));
    addFigure(grid, QStringLiteral("Gas Consumed / Minute"), QStringLiteral("GasPerMinute"), 3, 0,
              QStringLiteral("PSI/BAR"));
    addFigure(grid, QStringLiteral("Maximum Depth"), QStringLiteral("MaxDepthFeet"), 4, 0, QStringLiteral("Feet"));
    addFigure(grid, QString(), QStringLiteral("MaxDepthMeters"), 5, 0, QStringLiteral("Meters"));
    addFigure(grid, QStringLiteral("SAC Rate (PSI/Bar | vol)"), QStringLiteral("SACRate"), 6, 0);
    addFigure(grid, QString(), QStringLiteral("SACVolume"), 7, 0);
    // The depth boxes take rows 0 to 5 of the right-hand figures; Night Dives and Longest Dive
    // follow in rows 6 and 7, so both sides have eight rows.
    for (int i = 0; i < 6; ++i)
        addFigure(grid, QLatin1String(kDepthBoxes[i].caption), QLatin1String(kDepthBoxes[i].name), i, 3);
    addFigure(grid, QStringLiteral("Night Dives"), QStringLiteral("NightDives"), 6, 3);
    addFigure(grid, QStringLiteral("Longest Dive"), QStringLiteral("LongestDive"), 7, 3, QStringLiteral("Minutes"));
    // Spare width goes to the boxes first (up to their widest), then to the right.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);
    // Column 6 holds no widget, so it takes whatever width the box columns 1 and 4 cannot use
    // beyond their 220-pixel maximum.
    grid->setColumnStretch(6, 1);
    column->addLayout(grid);

    auto* lists = new QHBoxLayout;
    m_quantity = new QComboBox(form());
    m_quantity->setObjectName(QStringLiteral("GraphQuantity"));
    m_quantity->addItems({QStringLiteral("SAC by PSI"), QStringLiteral("SAC by Volume"), QStringLiteral("Depth"),
                          QStringLiteral("Dive Time"), QStringLiteral("Temperature"), QStringLiteral("Oxygen")});
    m_quantity->setPlaceholderText(QStringLiteral("Select Graph"));
    // With no item chosen, the placeholder shows, and applyQuantity passes the placeholder text to
    // the chart as its title and quantity.
    m_quantity->setCurrentIndex(-1);
    m_style = new QComboBox(form());
    m_style->setObjectName(QStringLiteral("GraphStyle"));
    m_style->addItems({QStringLiteral("Line"), QStringLiteral("Bar"), QStringLiteral("Bar Side"),
                       QStringLiteral("Bar Stacked"), QStringLiteral("Area"), QStringLiteral("Area Stacked")});
    lists->addWidget(m_quantity);
    lists->addWidget(m_style);
    lists->addStretch(1);
    column->addLayout(lists);

    m_chart = new StatisticsChart(form());
    m_chart->setMinimumHeight(260);
    m_chart->setTitle(QStringLiteral("Select Graph"));
    column->addWidget(m_chart, 1);

    // activated fires only on the diver's own choice, not on index changes made in code.
    connect(m_quantity, &QComboBox::activated, this, [this] { runReported([this] { applyQuantity(); }); });
    connect(m_style, &QComboBox::activated, this, [this] { runReported([this] { applyStyle(); }); });
    // pointClicked is a plain callback of the chart rather than a signal, so it is set here
    // instead of connected.
    m_chart->pointClicked = [this](const QString& title, QPointF point, bool right) {
        runReported([&] { pointClicked(title, point, right); });
    };
}

StatisticsPage::~StatisticsPage() = default;

// Each figure is a caption at `column`, its box at column + 1 and an optional unit at column + 2,
// so the right-hand figures use columns 3 to 5. An empty caption still makes a named caption
// label. The unit label has no object name, so it keeps the style's colour.
QLineEdit* StatisticsPage::addFigure(QGridLayout* grid, const QString& caption, const QString& name, int row,
                                     int column, const QString& unit)
{
    auto* label = new QLabel(caption, form());
    label->setObjectName(name + QStringLiteral("_Caption"));
    auto* box = new QLineEdit(form());
    box->setObjectName(name);
    box->setReadOnly(true);
    // Narrow enough that both columns of figures fit the window at its start size.
    box->setMinimumWidth(90);
    box->setMaximumWidth(220);
    label->setBuddy(box);
    grid->addWidget(label, row, column);
    grid->addWidget(box, row, column + 1);
    if (!unit.isEmpty())
        grid->addWidget(new QLabel(unit, form()), row, column + 2);
    addCaptions({label});
    m_figures.insert(name, box);
    return box;
}

void StatisticsPage::setFigure(const QString& name, const QString& text)
{
    // A name with no registered box does nothing.
    if (QLineEdit* box = m_figures.value(name))
        box->setText(text);
}

void StatisticsPage::enterPage()
{
    computeStatistics();
}

void StatisticsPage::computeStatistics()
{
    TraceScope trace(QStringLiteral("TMain.Compute_Statistics"));
    // The wait title and busy cursor are painted by processEvents before the computation, which
    // would otherwise hold the event loop.
    m_title->setText(QStringLiteral("Calculating Statistics ... Please Wait"));
    ui().setBusyCursor(true);
    ui().processEvents();
    // The depth unit caption of the view state is passed in, so the figures follow the units the
    // window shows.
    const calc::LogStatistics s = calc::computeStatistics(m_data, viewState().depthUnitCaption());

    m_title->setText(kTitle + QStringLiteral(" for ") + config().userName + QStringLiteral(" as of ") +
                     shortDateText(toDayCount(clock().now().date())));
    setFigure(QStringLiteral("TotalDives"), QString::number(s.totalDives));
    setFigure(QStringLiteral("TotalDiveTime"), calc::durationText(int(s.totalMinutes)));
    setFigure(QStringLiteral("TotalGasConsumed"), QString::number(s.pressureUsed));
    // Without a minute of logged pressure there is no rate: the box keeps what it showed.
    if (const auto perMinute = s.pressurePerMinute())
        setFigure(QStringLiteral("GasPerMinute"), QString::number(*perMinute));
    // Rounded as a record's converted value is, so a metric log's depth reads as a depth.
    setFigure(QStringLiteral("MaxDepthFeet"), floatToText(calc::roundToFourDecimals(s.deepestFeet)));
    // Feet to metres at 0.3048 per foot: a deepest dive of 100 ft shows 30.48 m.
    setFigure(QStringLiteral("MaxDepthMeters"), floatToText(calc::roundToFourDecimals(s.deepestFeet * 0.3048)));
    const calc::DiverAverages averages = calc::userDiverAverages(m_data);
    setFigure(QStringLiteral("SACRate"), averages.sacRate);
    setFigure(QStringLiteral("SACVolume"), averages.sacVolume);
    for (int i = 0; i < 6; ++i)
        setFigure(QLatin1String(kDepthBoxes[i].name), QString::number(s.depthCounts[std::size_t(i)]));
    setFigure(QStringLiteral("NightDives"), QString::number(s.nightDives));
    setFigure(QStringLiteral("LongestDive"), QString::number(s.longestDive));

    ui().setBusyCursor(false);
    ui().processEvents();
    // Redrawing the chart last makes it read the log as the figures were just computed.
    applyQuantity();
}

void StatisticsPage::applyQuantity()
{
    // currentIndex is -1 until the diver picks a quantity, in which case the placeholder text
    // stands in for it.
    const QString text = m_quantity->currentIndex() < 0 ? m_quantity->placeholderText() : m_quantity->currentText();
    std::array<ChartSeriesChoice, 3> series = m_chart->series();
    // The default keeps only the first series on, with the second on the left axis; a quantity
    // that seriesForQuantity knows replaces all three choices.
    series[0].visible = true;
    series[1].visible = series[2].visible = false;
    series[1].rightAxis = false;
    if (const auto chosen = seriesForQuantity(text))
        series = *chosen;
    m_chart->setSeries(series);
    m_chart->setTitle(text);
    // Metric only when the logged-in diver's format is 1; otherwise the chart is imperial.
    m_chart->setMetric(diverIsMetric());
    m_chart->refresh(m_data.DiveLog_Table);
}

void StatisticsPage::applyStyle()
{
    // The style alone does not redraw, so the quantity is applied again to refresh the chart.
    m_chart->setStyle(chartStyleOf(m_style->currentText()));
    applyQuantity();
}

void StatisticsPage::pointClicked(const QString& title, QPointF point, bool rightButton)
{
    // Only the SAC Rate chart reports the point in the status line; its x is the dive number and
    // its y the SAC value.
    if (title == QLatin1String("SAC Rate"))
        ui().setStatus(QStringLiteral("SAC ") + floatToText(point.y()) + QStringLiteral(" on dive # ") +
                       floatToText(point.x()) + QStringLiteral(" - Click the right button to go to this dive."));
    if (!rightButton)
        return;
    store::Table& log = m_data.DiveLog_Table;
    if (!log.isOpen())
        return;
    // The page change rule shows the Dive Log page as a click on its tab would.
    if (log.locate({fld::DiverName, fld::DiveNumber}, {config().userName, floatToText(point.x())}))
        viewState().showPage(Page::DiveLog);
}

bool StatisticsPage::diverIsMetric() const
{
    // With the divers table closed there is no format to read, so the chart stays imperial.
    if (!m_data.Divers_Table.isOpen())
        return false;
    try {
        return store::loggedInDiverFormat(m_data) == 1;
    } catch (const store::DatabaseError&) {
        return false; // without the diver's record the chart stays imperial, as new dives do
    }
}

// Accepting without calling RecordPage's handler keeps a left double-click from toggling the table
// view.
void StatisticsPage::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The page is over the dive log, but it has no table view of its own to show.
    event->accept();
}

} // namespace zaf::gui
