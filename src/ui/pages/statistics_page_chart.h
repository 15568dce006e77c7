#pragma once

#include <QChartView>
#include <QColor>
#include <QPointF>
#include <QString>
#include <QVector>
#include <array>
#include <functional>
#include <optional>

class QBarCategoryAxis;
class QValueAxis;

namespace zaf::store {
class Table;
}

namespace zaf::gui {

/// One plotted quantity: the dive log field it reads and the title it shows.
struct ChartSeriesChoice {
    QString field;
    QString title;
    bool visible = false;
    bool rightAxis = false;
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
    void setTitle(const QString& title);
    /// Reads the plotted fields of the log's entries as its filter shows them and draws.
    void refresh(store::Table& log);

    /// Depth on or off (the hint tells which a double click gives).
    void setThreeD(bool on);
    bool threeD() const { return m_threeD; }

    /// The points drawn for series `index` (dive number, value), in dive number order.
    const QVector<QPointF>& points(int index) const { return m_points[std::size_t(index)]; }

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
    void clicked(int index, QPointF at);

    QValueAxis* m_valueX = nullptr;         ///< dive numbers of lines and areas
    QBarCategoryAxis* m_categoryX = nullptr; ///< dive numbers under bars
    QValueAxis* m_left = nullptr;
    QValueAxis* m_right = nullptr;          ///< the oxygen exposure
    std::array<ChartSeriesChoice, 3> m_series;
    std::array<QVector<QPointF>, 3> m_points;
    ChartStyle m_style = ChartStyle::Line;
    bool m_threeD = false;
    Qt::MouseButton m_button = Qt::LeftButton;
};

/// The colour of series 1 to 3: red, blue, green.
QColor seriesColour(int index);

} // namespace zaf::gui
