#include "ui/pages/statistics_page_chart.h"

#include "core/number_format.h"
#include "store/engine/errors.h"
#include "store/field_names.h"
#include "store/engine/record_query.h"
#include "store/engine/table.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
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

ChartSeriesChoice shown(const char* field, const char* title, bool rightAxis = false)
{
    return {QLatin1String(field), QLatin1String(title), true, rightAxis};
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
        return std::array{shown("SACRate", "SAC/PSI"), hidden, hidden};
    if (text == QLatin1String("SAC by Volume"))
        return std::array{shown("ACFMRate", "SAC/Vol"), hidden, hidden};
    if (text == QLatin1String("Depth"))
        return std::array{shown("MaximumDepth", "Maximum"), shown("AverageDepth", "Average"), hidden};
    if (text == QLatin1String("Dive Time"))
        return std::array{shown("BottomTime", "Dive Time"), hidden, hidden};
    if (text == QLatin1String("Temperature"))
        return std::array{shown("TemperatureAir", "Air"), shown("TemperatureWaterMax", "Water Max."),
                          shown("TemperatureWaterMin", "Water Min.")};
    if (text == QLatin1String("Oxygen"))
        return std::array{shown("O2pp", "O2 p.p."), shown("O2Exposure", "O2 Exposure", true), hidden};
    return std::nullopt;
}

StatisticsChart::StatisticsChart(QWidget* parent) : QChartView(parent)
{
    setObjectName(QStringLiteral("StatisticsChart"));
    setRenderHint(QPainter::Antialiasing);
    setToolTip(kHint2D);
    chart()->legend()->setAlignment(Qt::AlignBottom);
    // The axes are made once and shown or hidden by style: an axis taken out of a chart
    // that has been drawn leaves its labels behind.
    m_valueX = new QValueAxis;
    m_valueX->setLabelFormat(QStringLiteral("%d"));
    m_valueX->setTitleText(QStringLiteral("Dive #"));
    m_categoryX = new QBarCategoryAxis;
    m_categoryX->setTitleText(QStringLiteral("Dive #"));
    m_left = new QValueAxis;
    m_right = new QValueAxis;
    chart()->addAxis(m_valueX, Qt::AlignBottom);
    chart()->addAxis(m_categoryX, Qt::AlignBottom);
    chart()->addAxis(m_left, Qt::AlignLeft);
    chart()->addAxis(m_right, Qt::AlignRight);
    // Until a quantity is chosen the first series plots the SAC rate under its own title.
    m_series[0] = shown("SACRate", "SAC Rate");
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
        QStringList fields = {fld::DiveNumber};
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
                for (int i = 0; i < 3; ++i)
                    if (m_series[std::size_t(i)].visible && v[i + 1].isValid())
                        m_points[std::size_t(i)].append(QPointF(number, v[i + 1].toDouble()));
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
    const bool bars = m_style == ChartStyle::Bar || m_style == ChartStyle::BarSide || m_style == ChartStyle::BarStacked;
    m_valueX->setVisible(!bars);
    m_categoryX->setVisible(bars);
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
    series->attachAxis(bars ? static_cast<QAbstractAxis*>(m_categoryX) : m_valueX);
    series->attachAxis(m_series[std::size_t(index)].rightAxis ? m_right : m_left);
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
        connect(line, &QLineSeries::clicked, this, [this, i](const QPointF& p) { clicked(i, p); });
        if (!choice.visible)
            continue;
        for (const QPointF& p : m_points[std::size_t(i)]) {
            numbers.take(p.x(), false);
            (choice.rightAxis ? rightValues : leftValues).take(p.y(), true);
        }
    }
    m_valueX->setRange(numbers.low, std::max(numbers.high, numbers.low + 1));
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
    QStringList categories;
    for (auto& [number, slot] : slots) {
        slot = int(categories.size());
        categories.append(floatToText(number));
    }
    m_categoryX->clear();
    m_categoryX->append(categories);
    m_categoryX->setLabelsVisible(categories.size() <= 60);

    auto setOf = [&](int i) {
        auto* set = new QBarSet(m_series[std::size_t(i)].title);
        // No outline: the fill takes the series' colour.
        set->setColor(seriesColour(i));
        set->setBorderColor(seriesColour(i));
        QVector<qreal> values(categories.size(), 0.0);
        for (const QPointF& p : m_points[std::size_t(i)])
            if (auto it = slots.find(p.x()); it != slots.end())
                values[it->second] = p.y();
        set->append(QList<qreal>(values.begin(), values.end()));
        connect(set, &QBarSet::clicked, this, [this, i, categories](int index) {
            const auto number = textToFloat(categories.value(index));
            const auto& points = m_points[std::size_t(i)];
            const auto at = std::find_if(points.begin(), points.end(),
                                         [&](const QPointF& p) { return number && p.x() == *number; });
            if (at != points.end())
                clicked(i, *at);
        });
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
        connect(area, &QAreaSeries::clicked, this, [this, i](const QPointF& p) { clicked(i, p); });
    }
    m_valueX->setRange(numbers.low, std::max(numbers.high, numbers.low + 1));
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
    m_button = event->button();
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

void StatisticsChart::clicked(int index, QPointF at)
{
    // A click lands near a point, not on it: the dive is the one nearest along the axis.
    const auto& points = m_points[std::size_t(index)];
    const auto nearest = std::min_element(points.begin(), points.end(), [&](const QPointF& a, const QPointF& b) {
        return std::abs(a.x() - at.x()) < std::abs(b.x() - at.x());
    });
    if (nearest != points.end() && pointClicked)
        pointClicked(m_series[std::size_t(index)].title, *nearest, m_button == Qt::RightButton);
}

} // namespace zaf::gui
