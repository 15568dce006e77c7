#pragma once

#include "calc/unit_conversion.h"

#include <QChartView>
#include <QColor>
#include <QPointF>
#include <QString>
#include <QVector>
#include <array>
#include <functional>
#include <optional>

class QCategoryAxis;
class QValueAxis;

namespace zaf::store {
class Table;
}

namespace zaf::gui {

/// One plotted quantity: the dive log field it reads, the title it shows, and what its axis
/// says. A measured quantity is shown in the diver's unit system whatever the units of each
/// dive; the others (minutes, oxygen) are the same in both.
struct ChartSeriesChoice {
    QString field;
    QString title;
    bool visible = false;
    bool rightAxis = false;
    std::optional<calc::Quantity> quantity; ///< nothing: not converted
    QString axisName;                       ///< "Depth", "Temperature", …
    QString imperialUnit;
    QString metricUnit;

    /// The axis title in one unit system: "Depth (ft)".
    QString axisTitle(bool metric) const;
    /// A value of a dive kept in `recordFormat` (0, 1; anything else undecided, taken as it
    /// stands) in the diver's system, converted as the records convert.
    double inDiversUnits(double value, const QVariant& recordFormat, bool metric) const;
};

/// The kinds the style list offers.
enum class ChartStyle { Line, Bar, BarSide, BarStacked, Area, AreaStacked };

/// The style of a style list text; Line for any other.
ChartStyle chartStyleOf(const QString& text);

/// The three series of a quantity list text (the first visible, the others as the quantity
/// needs); nothing for a text that names no quantity ("Select Graph"), which leaves the
/// series as they were.
std::optional<std::array<ChartSeriesChoice, 3>> seriesForQuantity(const QString& text);

/// The Statistics page's chart: three series over the dive numbers of the log (red, blue,
/// green), drawn as lines, bars or areas, flat or with depth. It reads the log's file in one
/// pass of the fields it plots each time it is refreshed, never by moving the log's cursor.
class StatisticsChart : public QChartView {
    Q_OBJECT
public:
    explicit StatisticsChart(QWidget* parent = nullptr);

    /// The series as chosen (fields, titles, which show, which axis).
    const std::array<ChartSeriesChoice, 3>& series() const { return m_series; }
    void setSeries(const std::array<ChartSeriesChoice, 3>& series) { m_series = series; }
    void setStyle(ChartStyle style) { m_style = style; }
    ChartStyle style() const { return m_style; }
    /// The diver's own unit system, in which every value is shown (metric or imperial).
    void setMetric(bool metric) { m_metric = metric; }
    bool metric() const { return m_metric; }
    void setTitle(const QString& title);
    /// Reads the plotted fields of the log's entries as its filter shows them and draws.
    void refresh(store::Table& log);

    /// Depth on or off (the hint tells which a double click gives).
    void setThreeD(bool on);
    bool threeD() const { return m_threeD; }

    /// The points drawn for series `index` (dive number, value), in dive number order.
    const QVector<QPointF>& points(int index) const { return m_points[std::size_t(index)]; }
    /// Where the point of series `index` at dive `number` is drawn, in the view's coordinates
    /// (on the line, inside its bar or area); nothing when that series has no such point.
    std::optional<QPoint> placeOf(int index, double number) const;

    /// A click on a point: the series' title, the point, and whether it was the right button.
    std::function<void(const QString& title, QPointF point, bool rightButton)> pointClicked;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void draw();
    void drawLines();
    void drawBars();
    void drawAreas();
    void attach(QAbstractSeries* series, int index);
    void setDiveNumberTicks(double low, double high);
    void setBarLabels();
    void setValueTitles();
    bool bars() const;
    /// The drawn point nearest a place of the view: series index and point.
    std::optional<std::pair<int, QPointF>> pointAt(QPoint at) const;
    /// The place of a point in the chart's own coordinates.
    QPointF chartPlace(int index, QPointF point) const;

    QValueAxis* m_valueX = nullptr;    ///< dive numbers of lines and areas
    QCategoryAxis* m_barX = nullptr;   ///< dive numbers under bars, which stand at 0, 1, 2, …
    QValueAxis* m_left = nullptr;
    QValueAxis* m_right = nullptr;     ///< the oxygen exposure
    std::array<ChartSeriesChoice, 3> m_series;
    std::array<QVector<QPointF>, 3> m_points;
    std::array<QAbstractSeries*, 3> m_drawn{}; ///< the series each index is drawn in
    QVector<double> m_barNumbers;      ///< the dive number of each bar slot
    ChartStyle m_style = ChartStyle::Line;
    bool m_threeD = false;
    bool m_metric = false;
};

/// The colour of series 1 to 3: red, blue, green.
QColor seriesColour(int index);

} // namespace zaf::gui
