/*
 * Draws a dive profile in a Qt chart: the depth samples as a line, filled area or bars on a
 * reversed depth axis, an optional second series of points (temperatures on the right axis,
 * otherwise on the depth axis), and, when marks are visible, a label with an arrow for each second
 * point. The three axes are made once; setGraph, setStyle and setRaised rebuild all series and
 * labels through redraw. Label positions depend on the plot area, so placeLabels runs after each
 * redraw and each resize. Clicks and hovers on a series map to the nearest sample by time and are
 * emitted as pointClicked or shown in a tool tip.
 */
#include "ui/divecomputer/profile_chart.h"

#include "core/number_format.h"

#include <QAreaSeries>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsLineItem>
#include <QGraphicsSimpleTextItem>
#include <QLegendMarker>
#include <QMouseEvent>
#include <QLineSeries>
#include <QScatterSeries>
#include <QToolTip>
#include <QValueAxis>
#include <algorithm>

namespace zaf::gui {

namespace dc = divecomputer;

namespace {

const QColor kDepthColour(Qt::blue);
const QColor kPointColour(0, 255, 0); // lime
const QColor kLabelColour(Qt::red);
constexpr int kArrowLength = 15;

/// The axis range of the values, with a little room; a sensible range when there are none.
std::pair<double, double> rangeOf(const QVector<dc::ProfilePoint>& points, bool fromZero)
{
    if (points.isEmpty())
        return {0, 10};
    // With fromZero, low starts at 0, so the surface stays within the range.
    double low = fromZero ? 0 : points.first().y, high = points.first().y;
    for (const dc::ProfilePoint& p : points) {
        low = std::min(low, p.y);
        high = std::max(high, p.y);
    }
    // Room is 8% of the spread, at least 1. Example: depths 3 to 30 with fromZero give low 0, room
    // 2.4, range 0 to 32.4; fromZero pins 0 only when no value is below it.
    const double room = std::max(1.0, (high - low) * 0.08);
    return {fromZero && low >= 0 ? 0 : low - room, high + room};
}

} // namespace

ProfileChart::ProfileChart(QWidget* parent) : QChartView(parent)
{
    setObjectName(QStringLiteral("Chart1"));
    setRenderHint(QPainter::Antialiasing);
    setMinimumSize(320, 240);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    chart()->legend()->setAlignment(Qt::AlignBottom);
    setToolTip(QStringLiteral("Double click for 2D view"));
    // The axes are made once and only retitled and reranged: an axis taken out of a chart
    // that has been drawn stays on the screen until its removal is processed, and a new one
    // over it reads as two ("TimeMinMinutes").
    QChart* c = chart();
    m_x = new QValueAxis;
    m_x->setLabelFormat(QStringLiteral("%g"));
    m_depthAxis = new QValueAxis;
    m_depthAxis->setReverse(true); // deeper is further down
    m_depthAxis->setLabelFormat(QStringLiteral("%g"));
    m_tempAxis = new QValueAxis;
    m_tempAxis->setLabelFormat(QStringLiteral("%g"));
    c->addAxis(m_x, Qt::AlignBottom);
    c->addAxis(m_depthAxis, Qt::AlignLeft);
    c->addAxis(m_tempAxis, Qt::AlignRight);
    setRaised(true);
    redraw();
}

void ProfileChart::setGraph(const dc::ProfileGraph& graph)
{
    // The chart keeps its own copy; nearest, placeLabels and graph() read it.
    m_graph = graph;
    redraw();
}

void ProfileChart::setStyle(Style style)
{
    m_style = style;
    redraw();
}

void ProfileChart::setRaised(bool raised)
{
    // Raised means a drop shadow and a light top-to-bottom gradient behind the plot; flat means no
    // plot background; the tool tip names the view a double click switches to.
    m_raised = raised;
    setToolTip(raised ? QStringLiteral("Double click for 2D view") : QStringLiteral("Double click for 3D view"));
    QChart* c = chart();
    c->setDropShadowEnabled(raised);
    if (raised) {
        QLinearGradient shade(0, 0, 0, 1);
        shade.setCoordinateMode(QGradient::ObjectBoundingMode);
        shade.setColorAt(0, QColor(250, 252, 255));
        shade.setColorAt(1, QColor(214, 226, 240));
        c->setPlotAreaBackgroundBrush(shade);
        c->setPlotAreaBackgroundVisible(true);
    } else {
        c->setPlotAreaBackgroundVisible(false);
    }
    redraw();
}

void ProfileChart::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Each double click switches between the raised and the flat view.
    setRaised(!m_raised);
    event->accept();
}

void ProfileChart::resizeEvent(QResizeEvent* event)
{
    // The base class lays out the new plot area first, and the labels are then placed against it.
    QChartView::resizeEvent(event);
    placeLabels();
}

QAbstractSeries* ProfileChart::makeDepthSeries()
{
    const QVector<dc::ProfilePoint>& points = m_graph.depth;
    auto* line = new QLineSeries;
    // Example: samples at 0, 0.5 and 1 minute give width 0.4, so the 0.5 sample draws corners at
    // 0.3 and 0.7 from 0 down to its depth; with no rising time the width stays 0.1.
    if (m_style == Style::Bar) {
        // Each sample a bar from the surface down to its depth, a little narrower than the
        // time to the next sample so that the bars stand apart.
        double width = 0.1;
        for (int i = 1; i < points.size(); ++i)
            if (points.at(i).x > points.at(i - 1).x) {
                width = (points.at(i).x - points.at(i - 1).x) * 0.8;
                break;
            }
        for (const dc::ProfilePoint& p : points) {
            line->append(p.x - width / 2, 0);
            line->append(p.x - width / 2, p.y);
            line->append(p.x + width / 2, p.y);
            line->append(p.x + width / 2, 0);
        }
    } else {
        for (const dc::ProfilePoint& p : points)
            line->append(p.x, p.y);
    }
    if (m_style == Style::Line) {
        line->setPen(QPen(kDepthColour, 2));
        line->setName(QStringLiteral("Depth"));
        return line;
    }
    // Area and Bar wrap the line in an area series, filled between the line and zero; the line
    // becomes the area's child so they are deleted together.
    auto* area = new QAreaSeries(line);
    line->setParent(area);
    area->setName(QStringLiteral("Depth"));
    QColor fill = kDepthColour;
    // The bars are nearly opaque, the area half see-through.
    fill.setAlpha(m_style == Style::Bar ? 230 : 140);
    area->setBrush(fill);
    area->setPen(QPen(fill, 1)); // the outline in the fill's own colour
    return area;
}

int ProfileChart::nearest(const QVector<dc::ProfilePoint>& points, const QPointF& at) const
{
    int best = -1;
    double bestDistance = 0;
    for (int i = 0; i < points.size(); ++i) {
        // Mainly the time difference; the value term, scaled by 1e-6, only splits samples at the
        // same time. Example: a click at 5.2 against samples at 5.0 and 5.5 picks 5.0. With no
        // points the result is -1.
        const double d = std::abs(points.at(i).x - at.x()) + std::abs(points.at(i).y - at.y()) * 1e-6;
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

template <typename Series>
void ProfileChart::connectPoints(Series* series, bool depth)
{
    connect(series, &Series::clicked, this, [this, depth](const QPointF& at) {
        // The index is into whichever vector this series draws: depth or second.
        const int index = nearest(depth ? m_graph.depth : m_graph.second, at);
        if (index >= 0)
            Q_EMIT pointClicked(depth, index);
    });
    connect(series, &Series::hovered, this, [this, depth](const QPointF& at, bool inside) {
        if (!inside) {
            QToolTip::hideText();
            return;
        }
        const QVector<dc::ProfilePoint>& points = depth ? m_graph.depth : m_graph.second;
        const int index = nearest(points, at);
        if (index < 0)
            return;
        const dc::ProfilePoint& p = points.at(index);
        // Second points are read as temperatures when the graph has no notes; with notes the
        // point's label goes on a second line.
        const bool temperature = !depth && !m_graph.notes();
        QString text = QStringLiteral("%1 min: %2 %3")
                           .arg(formatFloat(p.x, QStringLiteral("####0.#")),
                                temperature ? QStringLiteral("temperature") : QStringLiteral("depth"),
                                floatToText(p.y));
        if (!depth && m_graph.notes())
            text += QStringLiteral("\n") + p.label;
        QToolTip::showText(QCursor::pos(), text, this);
    });
}

void ProfileChart::redraw()
{
    QChart* c = chart();
    // The labels are plain graphics items, not series, so they are deleted here; removeAllSeries
    // deletes the series, m_second among them, so it is cleared.
    qDeleteAll(m_labels);
    m_labels.clear();
    c->removeAllSeries();
    m_second = nullptr;
    c->setTitle(m_graph.title);

    m_x->setTitleText(m_graph.bottomTitle);
    m_depthAxis->setTitleText(m_graph.leftTitle);
    m_tempAxis->setTitleText(m_graph.rightTitle);
    // The nice numbers start from the tick count: each graph starts from the same one.
    for (QValueAxis* axis : {m_x, m_depthAxis, m_tempAxis})
        axis->setTickCount(5);

    // The time axis runs from 0 to the last time of either series, at least 1 minute.
    double lastMinute = 1;
    for (const dc::ProfilePoint& p : m_graph.depth + m_graph.second)
        lastMinute = std::max(lastMinute, p.x);
    m_x->setRange(0, lastMinute);
    const auto [shallow, deep] = rangeOf(m_graph.depth, true);
    m_depthAxis->setRange(shallow, deep);
    // Round ticks: a diver reads 0, 10, 20 ft, not 0, 7, 14.
    m_x->applyNiceNumbers();
    m_depthAxis->applyNiceNumbers();
    // The right axis shows only when the second series sits on it and has points; when hidden its
    // range is left as it was.
    const bool temperatures = m_graph.secondOnRight && !m_graph.second.isEmpty();
    m_tempAxis->setVisible(temperatures);
    if (temperatures) {
        const auto [cold, warm] = rangeOf(m_graph.second, false);
        m_tempAxis->setRange(cold, warm);
        m_tempAxis->applyNiceNumbers();
    }

    QAbstractSeries* depth = makeDepthSeries();
    c->addSeries(depth);
    depth->attachAxis(m_x);
    depth->attachAxis(m_depthAxis);
    // An area (and the bars, drawn as one) reports its own clicks and hovers.
    if (auto* xy = qobject_cast<QXYSeries*>(depth))
        connectPoints(xy, true);
    else if (auto* area = qobject_cast<QAreaSeries*>(depth))
        connectPoints(area, true);

    // secondActive draws the series even when it has no points, on the right axis or on the depth
    // axis as secondOnRight says.
    if (m_graph.secondActive) {
        m_second = new QScatterSeries;
        m_second->setName(m_graph.secondTitle);
        m_second->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
        m_second->setMarkerSize(m_graph.notes() ? 8 : 5);
        m_second->setColor(kPointColour);
        m_second->setBorderColor(kPointColour.darker(150));
        for (const dc::ProfilePoint& p : m_graph.second)
            m_second->append(p.x, p.y);
        c->addSeries(m_second);
        m_second->attachAxis(m_x);
        m_second->attachAxis(m_graph.secondOnRight ? m_tempAxis : m_depthAxis);
        connectPoints(m_second, false);
    }

    if (m_graph.marksVisible) {
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(8);
        // Each second point gets an arrow and a label, both keeping the point's time and value in
        // data slots 0 and 1 for placeLabels.
        for (const dc::ProfilePoint& p : m_graph.second) {
            auto* arrow = new QGraphicsLineItem(c);
            arrow->setPen(QPen(kLabelColour, 1));
            auto* text = new QGraphicsSimpleTextItem(p.label, c);
            text->setBrush(kLabelColour);
            text->setFont(font);
            text->setData(0, p.x);
            text->setData(1, p.y);
            arrow->setData(0, p.x);
            arrow->setData(1, p.y);
            m_labels << arrow << text;
        }
    }
    placeLabels();
}

void ProfileChart::placeLabels()
{
    // Without the second series there is nothing to map the points through, so the labels are left
    // unplaced.
    if (m_labels.isEmpty() || !m_second)
        return;
    QChart* c = chart();
    const QRectF plot = c->plotArea();
    for (QGraphicsItem* item : std::as_const(m_labels)) {
        const QPointF at = c->mapToPosition(QPointF(item->data(0).toDouble(), item->data(1).toDouble()), m_second);
        // Above the point, or below it where the plot has no room above (a note at the
        // surface), and kept inside the plot so a label near the edge stays readable.
        const double above = QFontMetricsF(QFont(QStringLiteral("Arial"), 8)).height() + kArrowLength;
        // Example: with a text 13 px high, `above` is 28, so a point 20 px below the top of the
        // plot gets its label below it (side 1).
        const double side = at.y() - plot.top() >= above ? -1 : 1;
        if (auto* arrow = dynamic_cast<QGraphicsLineItem*>(item)) {
            arrow->setLine(at.x(), at.y() + side * 3, at.x(), at.y() + side * kArrowLength);
        } else if (auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item)) {
            const QRectF box = text->boundingRect();
            // Centred over the point, then held between the plot's left and right edges.
            const double x = std::clamp(at.x() - box.width() / 2, plot.left(), plot.right() - box.width());
            const double y = side < 0 ? at.y() - kArrowLength - box.height() : at.y() + kArrowLength;
            text->setPos(x, y);
        }
        // A point outside the plot area hides its arrow and label.
        item->setVisible(plot.contains(at));
    }
}

QStringList ProfileChart::shownLabels() const
{
    QStringList labels;
    for (QGraphicsItem* item : m_labels)
        if (auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item))
            labels << text->text();
    return labels;
}

} // namespace zaf::gui
