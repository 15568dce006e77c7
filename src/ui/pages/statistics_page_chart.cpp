#include "ui/pages/statistics_page_chart.h"

#include "core/number_format.h"
#include "store/engine/errors.h"
#include "store/field_names.h"
#include "store/engine/record_query.h"
#include "store/engine/table.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QGraphicsDropShadowEffect>
#include <QLineSeries>
#include <QMouseEvent>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <map>

namespace zaf::gui {
namespace {

const QString kHint2D = QStringLiteral("Double click for 3D view");
const QString kHint3D = QStringLiteral("Double click for 2D view");

/// The span of the values drawn along one axis; 0 to 1 until a value comes.
struct Span {
    double low = 0;
    double high = 1;
    bool any = false;
    /// Takes a value; `fromZero` keeps 0 inside the span (values), else the span starts at
    /// the first value (dive numbers).
    void take(double v, bool fromZero)
    {
        low = any || fromZero ? std::min(low, v) : v;
        high = any || fromZero ? std::max(high, v) : v;
        any = true;
    }
};

/// How many dive numbers the x axis names at most: more would run into each other.
constexpr int kMostDiveLabels = 12;
/// How far from a drawn point (in pixels along the dive numbers) a click still means it.
constexpr double kClickReach = 12;

/// What one quantity's axis says, in both unit systems.
struct AxisUnits {
    const char* name;
    const char* imperial;
    const char* metric;
    std::optional<calc::Quantity> quantity;
};

const AxisUnits kSac{"SAC", "psi/min", "bar/min", calc::Quantity::Pressure};
const AxisUnits kSacVolume{"SAC", "cu ft/min", "l/min", calc::Quantity::Volume};
const AxisUnits kDepth{"Depth", "ft", "m", calc::Quantity::Length};
const AxisUnits kTime{"Dive Time", "min", "min", std::nullopt};
const AxisUnits kTemperature{"Temperature", "\u00B0F", "\u00B0C", calc::Quantity::Temperature};
const AxisUnits kPartialPressure{"O2 p.p.", "atm", "atm", std::nullopt};
const AxisUnits kExposure{"O2 Exposure", "%", "%", std::nullopt};

ChartSeriesChoice shown(const char* field, const char* title, const AxisUnits& units, bool rightAxis = false)
{
    return {QLatin1String(field), QLatin1String(title), true, rightAxis, units.quantity,
            QLatin1String(units.name), QString::fromUtf8(units.imperial), QString::fromUtf8(units.metric)};
}

/// A step between named dive numbers of 1, 2 or 5 times a power of ten, so that at most
/// kMostDiveLabels of them fit in `span`.
double diveNumberStep(double span)
{
    double step = 1;
    for (double scale = 1;; scale *= 10)
        for (double m : {1.0, 2.0, 5.0}) {
            step = m * scale;
            if (span / step <= kMostDiveLabels)
                return step;
        }
}

} // namespace

QColor seriesColour(int index)
{
    static const QColor colours[] = {Qt::red, Qt::blue, QColor(0, 160, 0)};
    return colours[qBound(0, index, 2)];
}

ChartStyle chartStyleOf(const QString& text)
{
    static const std::pair<const char*, ChartStyle> styles[] = {
        {"Bar", ChartStyle::Bar},   {"Bar Side", ChartStyle::BarSide},         {"Bar Stacked", ChartStyle::BarStacked},
        {"Area", ChartStyle::Area}, {"Area Stacked", ChartStyle::AreaStacked},
    };
    for (const auto& [name, style] : styles)
        if (text == QLatin1String(name))
            return style;
    return ChartStyle::Line;
}

std::optional<std::array<ChartSeriesChoice, 3>> seriesForQuantity(const QString& text)
{
    const ChartSeriesChoice hidden;
    if (text == QLatin1String("SAC by PSI"))
        return std::array{shown("SACRate", "SAC/PSI", kSac), hidden, hidden};
    if (text == QLatin1String("SAC by Volume"))
        return std::array{shown("ACFMRate", "SAC/Vol", kSacVolume), hidden, hidden};
    if (text == QLatin1String("Depth"))
        return std::array{shown("MaximumDepth", "Maximum", kDepth), shown("AverageDepth", "Average", kDepth), hidden};
    if (text == QLatin1String("Dive Time"))
        return std::array{shown("BottomTime", "Dive Time", kTime), hidden, hidden};
    if (text == QLatin1String("Temperature"))
        return std::array{shown("TemperatureAir", "Air", kTemperature),
                          shown("TemperatureWaterMax", "Water Max.", kTemperature),
                          shown("TemperatureWaterMin", "Water Min.", kTemperature)};
    if (text == QLatin1String("Oxygen"))
        return std::array{shown("O2pp", "O2 p.p.", kPartialPressure),
                          shown("O2Exposure", "O2 Exposure", kExposure, true), hidden};
    return std::nullopt;
}

QString ChartSeriesChoice::axisTitle(bool metric) const
{
    if (axisName.isEmpty())
        return {};
    return axisName + QStringLiteral(" (") + (metric ? metricUnit : imperialUnit) + QLatin1Char(')');
}

double ChartSeriesChoice::inDiversUnits(double value, const QVariant& recordFormat, bool metric) const
{
    if (!quantity || !recordFormat.isValid())
        return value;
    bool ok = false;
    const qint64 format = recordFormat.toLongLong(&ok);
    if (!ok || (format != 0 && format != 1) || (format == 1) == metric)
        return value;
    return metric ? calc::toMetric(*quantity, value) : calc::toImperial(*quantity, value);
}

StatisticsChart::StatisticsChart(QWidget* parent) : QChartView(parent)
{
    setObjectName(QStringLiteral("StatisticsChart"));
    setRenderHint(QPainter::Antialiasing);
    setToolTip(kHint2D);
    chart()->legend()->setAlignment(Qt::AlignBottom);
    // The axes are made once and shown or hidden by style: an axis taken out of a chart
    // that has been drawn leaves its labels behind.
    // Dive numbers are whole: the ticks fall on whole numbers, never "1 1 1 1".
    m_valueX = new QValueAxis;
    m_valueX->setLabelFormat(QStringLiteral("%d"));
    m_valueX->setTitleText(QStringLiteral("Dive #"));
    m_valueX->setTickType(QValueAxis::TicksDynamic);
    m_valueX->setTickAnchor(0);
    m_valueX->setTickInterval(1);
    m_barX = new QCategoryAxis;
    m_barX->setTitleText(QStringLiteral("Dive #"));
    m_barX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    m_left = new QValueAxis;
    m_right = new QValueAxis;
    chart()->addAxis(m_valueX, Qt::AlignBottom);
    chart()->addAxis(m_barX, Qt::AlignBottom);
    chart()->addAxis(m_left, Qt::AlignLeft);
    chart()->addAxis(m_right, Qt::AlignRight);
    // Until a quantity is chosen the first series plots the SAC rate under its own title.
    m_series[0] = shown("SACRate", "SAC Rate", kSac);
}

void StatisticsChart::setTitle(const QString& title)
{
    chart()->setTitle(title);
}

void StatisticsChart::refresh(store::Table& log)
{
    for (auto& points : m_points)
        points.clear();
    if (log.isOpen()) {
        QStringList fields = {fld::DiveNumber, fld::Format};
        for (const ChartSeriesChoice& s : m_series)
            fields.append(s.field.isEmpty() ? QString(fld::DiveNumber) : s.field);
        try {
            store::RecordQuery query(log, log.filter());
            store::RecordQuery::RowReader rows = query.rows(fields);
            while (rows.next()) {
                const QVariantList& v = rows.values();
                if (!v[0].isValid())
                    continue;
                const double number = v[0].toDouble();
                // A hidden series draws nothing: its points are not kept.
                for (int i = 0; i < 3; ++i) {
                    const ChartSeriesChoice& choice = m_series[std::size_t(i)];
                    if (choice.visible && v[i + 2].isValid())
                        m_points[std::size_t(i)].append(
                            QPointF(number, choice.inDiversUnits(v[i + 2].toDouble(), v[1], m_metric)));
                }
            }
        } catch (const store::DatabaseError&) {
            // A log that cannot be read draws an empty chart; the figures say the rest.
        }
        for (auto& points : m_points)
            std::stable_sort(points.begin(), points.end(),
                             [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
    }
    draw();
}

void StatisticsChart::draw()
{
    chart()->removeAllSeries();
    // Smoothing thousands of joined points costs more than it shows at screen size.
    const qsizetype most = std::max({m_points[0].size(), m_points[1].size(), m_points[2].size()});
    setRenderHint(QPainter::Antialiasing, most <= 1000);
    m_drawn.fill(nullptr);
    m_valueX->setVisible(!bars());
    m_barX->setVisible(bars());
    setValueTitles();
    m_right->setVisible(std::any_of(m_series.begin(), m_series.end(),
                                    [](const ChartSeriesChoice& s) { return s.visible && s.rightAxis; }));
    switch (m_style) {
    case ChartStyle::Line:
        drawLines();
        break;
    case ChartStyle::Bar:
    case ChartStyle::BarSide:
    case ChartStyle::BarStacked:
        drawBars();
        break;
    case ChartStyle::Area:
    case ChartStyle::AreaStacked:
        drawAreas();
        break;
    }
}

void StatisticsChart::attach(QAbstractSeries* series, int index)
{
    QChart* c = chart();
    series->setName(m_series[std::size_t(index)].title);
    series->setVisible(m_series[std::size_t(index)].visible);
    c->addSeries(series);
    const bool bars = qobject_cast<QAbstractBarSeries*>(series) != nullptr;
    series->attachAxis(bars ? static_cast<QAbstractAxis*>(m_barX) : m_valueX);
    series->attachAxis(m_series[std::size_t(index)].rightAxis ? m_right : m_left);
    m_drawn[std::size_t(index)] = series;
}

bool StatisticsChart::bars() const
{
    return m_style == ChartStyle::Bar || m_style == ChartStyle::BarSide || m_style == ChartStyle::BarStacked;
}

void StatisticsChart::setValueTitles()
{
    // Each side is titled by the first series shown on it.
    QString left, right;
    for (const ChartSeriesChoice& s : m_series) {
        if (!s.visible)
            continue;
        QString& title = s.rightAxis ? right : left;
        if (title.isEmpty())
            title = s.axisTitle(m_metric);
    }
    m_left->setTitleText(left);
    m_right->setTitleText(right);
}

void StatisticsChart::setDiveNumberTicks(double low, double high)
{
    // Half a dive of room on each side, so the first and last points are not cut by the edge.
    m_valueX->setRange(low - 0.5, high + 0.5);
    m_valueX->setTickInterval(diveNumberStep(high - low + 1));
}

void StatisticsChart::setBarLabels()
{
    // Bars stand at 0, 1, 2, …: the axis names the dive number of every so many of them.
    for (const QString& label : m_barX->categoriesLabels())
        m_barX->remove(label);
    const qsizetype count = m_barNumbers.size();
    m_barX->setStartValue(-0.5);
    m_barX->setRange(-0.5, std::max<double>(0.5, double(count) - 0.5));
    const qsizetype every = std::max<qsizetype>(1, (count + kMostDiveLabels - 1) / kMostDiveLabels);
    for (qsizetype slot = 0; slot < count; slot += every)
        m_barX->append(floatToText(m_barNumbers[slot]), double(slot));
}

void StatisticsChart::drawLines()
{
    Span numbers, leftValues, rightValues;
    for (int i = 0; i < 3; ++i) {
        const ChartSeriesChoice& choice = m_series[std::size_t(i)];
        auto* line = new QLineSeries;
        QPen pen(seriesColour(i));
        pen.setWidthF(m_threeD ? 3.0 : 1.5);
        line->setPen(pen);
        line->replace(m_points[std::size_t(i)]);
        line->setPointsVisible(m_points[std::size_t(i)].size() <= 60);
        attach(line, i);
        if (!choice.visible)
            continue;
        for (const QPointF& p : m_points[std::size_t(i)]) {
            numbers.take(p.x(), false);
            (choice.rightAxis ? rightValues : leftValues).take(p.y(), true);
        }
    }
    setDiveNumberTicks(numbers.low, numbers.high);
    m_left->setRange(leftValues.low, leftValues.high * 1.05);
    m_right->setRange(rightValues.low, rightValues.high * 1.05);
}

void StatisticsChart::drawBars()
{
    // The bars stand on the dive numbers of every series shown, in order.
    std::map<double, int> slots;
    for (int i = 0; i < 3; ++i)
        if (m_series[std::size_t(i)].visible)
            for (const QPointF& p : m_points[std::size_t(i)])
                slots.emplace(p.x(), 0);
    m_barNumbers.clear();
    for (auto& [number, slot] : slots) {
        slot = int(m_barNumbers.size());
        m_barNumbers.append(number);
    }
    setBarLabels();

    auto setOf = [&](int i) {
        auto* set = new QBarSet(m_series[std::size_t(i)].title);
        // No outline: the fill takes the series' colour.
        set->setColor(seriesColour(i));
        set->setBorderColor(seriesColour(i));
        QVector<qreal> values(m_barNumbers.size(), 0.0);
        for (const QPointF& p : m_points[std::size_t(i)])
            if (auto it = slots.find(p.x()); it != slots.end())
                values[it->second] = p.y();
        set->append(QList<qreal>(values.begin(), values.end()));
        return set;
    };
    auto place = [&](QAbstractBarSeries* series, int i) { attach(series, i); };
    if (m_style == ChartStyle::Bar) {
        // One series each, drawn over each other at full width.
        for (int i = 0; i < 3; ++i) {
            auto* series = new QBarSeries;
            series->setBarWidth(0.8);
            series->append(setOf(i));
            place(series, i);
        }
    } else {
        QAbstractBarSeries* series = m_style == ChartStyle::BarStacked ? static_cast<QAbstractBarSeries*>(new QStackedBarSeries)
                                                                        : new QBarSeries;
        for (int i = 0; i < 3; ++i)
            if (m_series[std::size_t(i)].visible)
                series->append(setOf(i));
        series->setName(m_series[0].title);
        place(series, 0);
        // One series holds every set: each index is drawn in it.
        m_drawn.fill(series);
    }
    // The bars stand on zero and reach the highest value of each side.
    Span leftValues, rightValues;
    for (int i = 0; i < 3; ++i)
        if (m_series[std::size_t(i)].visible)
            for (const QPointF& p : m_points[std::size_t(i)])
                (m_series[std::size_t(i)].rightAxis ? rightValues : leftValues).take(p.y(), true);
    m_left->setRange(leftValues.low, leftValues.high * 1.05);
    m_right->setRange(rightValues.low, rightValues.high * 1.05);
}

void StatisticsChart::drawAreas()
{
    const bool stacked = m_style == ChartStyle::AreaStacked;
    std::map<double, double> base; // the top of the areas below, by dive number
    Span numbers, values, rightValues;
    for (int i = 0; i < 3; ++i) {
        const ChartSeriesChoice& choice = m_series[std::size_t(i)];
        auto* upper = new QLineSeries;
        auto* lower = stacked ? new QLineSeries : nullptr;
        for (const QPointF& p : m_points[std::size_t(i)]) {
            const double under = stacked && choice.visible ? base[p.x()] : 0.0;
            upper->append(p.x(), under + p.y());
            if (lower)
                lower->append(p.x(), under);
            if (!choice.visible)
                continue;
            if (stacked)
                base[p.x()] = under + p.y();
            numbers.take(p.x(), false);
            (choice.rightAxis ? rightValues : values).take(under + p.y(), true);
        }
        auto* area = new QAreaSeries(upper, lower);
        // An area does not own its edges; they go with it when the chart lets go of its series.
        upper->setParent(area);
        if (lower)
            lower->setParent(area);
        QColor fill = seriesColour(i);
        fill.setAlpha(stacked ? 255 : 150);
        area->setBrush(fill);
        area->setPen(QPen(fill)); // the outline takes the fill colour
        attach(area, i);
    }
    setDiveNumberTicks(numbers.low, numbers.high);
    m_left->setRange(values.low, values.high * 1.05);
    m_right->setRange(rightValues.low, rightValues.high * 1.05);
}

void StatisticsChart::setThreeD(bool on)
{
    m_threeD = on;
    setToolTip(on ? kHint3D : kHint2D);
    if (on) {
        // Depth by shadow: every series, axis and bar stands off the plot.
        auto* shadow = new QGraphicsDropShadowEffect;
        shadow->setOffset(6, 6);
        shadow->setBlurRadius(6);
        shadow->setColor(QColor(0, 0, 0, 110));
        chart()->setGraphicsEffect(shadow);
    } else {
        chart()->setGraphicsEffect(nullptr);
    }
    draw();
}

void StatisticsChart::mousePressEvent(QMouseEvent* event)
{
    // The series report clicks of the left button only, and only on their very outline: the
    // chart finds the point itself, for either button.
    const bool right = event->button() == Qt::RightButton;
    if ((right || event->button() == Qt::LeftButton) && pointClicked) {
        if (const auto hit = pointAt(event->position().toPoint())) {
            event->accept();
            pointClicked(m_series[std::size_t(hit->first)].title, hit->second, right);
            return;
        }
    }
    QChartView::mousePressEvent(event);
}

void StatisticsChart::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        setThreeD(!m_threeD);
        event->accept();
        return;
    }
    QChartView::mouseDoubleClickEvent(event);
}

QPointF StatisticsChart::chartPlace(int index, QPointF point) const
{
    QAbstractSeries* series = m_drawn[std::size_t(index)];
    if (!series)
        return {};
    if (!bars())
        return chart()->mapToPosition(point, series);
    const qsizetype slot = m_barNumbers.indexOf(point.x());
    return chart()->mapToPosition(QPointF(double(slot), point.y() / 2), series);
}

std::optional<QPoint> StatisticsChart::placeOf(int index, double number) const
{
    if (index < 0 || index > 2 || !m_series[std::size_t(index)].visible)
        return std::nullopt;
    const auto& points = m_points[std::size_t(index)];
    const auto at = std::find_if(points.begin(), points.end(), [&](const QPointF& p) { return p.x() == number; });
    if (at == points.end() || !m_drawn[std::size_t(index)])
        return std::nullopt;
    QPointF place = chartPlace(index, *at);
    // An area is filled below its outline: a click inside it is a little under the point.
    if (m_style == ChartStyle::Area || m_style == ChartStyle::AreaStacked)
        place.ry() += 4;
    return mapFromScene(chart()->mapToScene(place));
}

std::optional<std::pair<int, QPointF>> StatisticsChart::pointAt(QPoint at) const
{
    const QPointF inChart = chart()->mapFromScene(mapToScene(at));
    if (!chart()->plotArea().contains(inChart))
        return std::nullopt;
    // The dive is the one drawn nearest along the dive numbers (for bars, the bar's whole
    // width counts); of the series that have it, the one whose point is nearest up and down.
    const double reach = bars() && m_barNumbers.size() > 0
                             ? chart()->plotArea().width() / double(m_barNumbers.size()) / 2
                             : kClickReach;
    std::optional<std::pair<int, QPointF>> best;
    double bestAcross = 0, bestUp = 0;
    for (int i = 0; i < 3; ++i) {
        if (!m_series[std::size_t(i)].visible || !m_drawn[std::size_t(i)])
            continue;
        for (const QPointF& p : m_points[std::size_t(i)]) {
            const QPointF place = chartPlace(i, p);
            const double across = std::abs(place.x() - inChart.x());
            const double up = std::abs(place.y() - inChart.y());
            if (across > reach)
                continue;
            if (!best || across < bestAcross - 0.5 || (std::abs(across - bestAcross) <= 0.5 && up < bestUp)) {
                best = std::pair{i, p};
                bestAcross = across;
                bestUp = up;
            }
        }
    }
    return best;
}

} // namespace zaf::gui
