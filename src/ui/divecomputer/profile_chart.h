#pragma once

#include "divecomputer/profile_graph.h"

#include <QChartView>
#include <QList>

class QAbstractSeries;
class QGraphicsItem;
class QScatterSeries;
class QValueAxis;
class QXYSeries;

namespace zaf::gui {

/// The profile chart of the Dive Computer page (`Chart1`): depth against time on an
/// inverted axis, and the temperatures or the computer's notes as labelled points. It draws
/// a ProfileGraph; the depth series is a line, bars or an area; a double click flips
/// between the raised ("3D") and the flat view; a click on a point is reported, and the
/// point under the mouse shows its time and value.
class ProfileChart : public QChartView {
    Q_OBJECT
public:
    enum class Style { Line, Bar, Area };

    explicit ProfileChart(QWidget* parent = nullptr);

    /// Draws this graph instead of the one shown.
    void setGraph(const divecomputer::ProfileGraph& graph);
    const divecomputer::ProfileGraph& graph() const { return m_graph; }
    /// The kind of the depth series; the chart is drawn again.
    void setStyle(Style style);
    Style style() const { return m_style; }
    /// The raised look with its shadow and shading ("3D") or the flat one.
    void setRaised(bool raised);
    bool raised() const { return m_raised; }

    /// The labels drawn now (for the look and the tests).
    QStringList shownLabels() const;

Q_SIGNALS:
    /// A point was clicked: on the depth series (`depth`) or on the second one.
    void pointClicked(bool depth, int index);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void redraw();
    void placeLabels();
    QAbstractSeries* makeDepthSeries();
    template <typename Series>
    void connectPoints(Series* series, bool depth);
    int nearest(const QVector<divecomputer::ProfilePoint>& points, const QPointF& at) const;

    divecomputer::ProfileGraph m_graph;
    Style m_style = Style::Line;
    bool m_raised = true;
    QValueAxis* m_x = nullptr;
    QValueAxis* m_depthAxis = nullptr;
    QValueAxis* m_tempAxis = nullptr;
    QScatterSeries* m_second = nullptr;
    QList<QGraphicsItem*> m_labels;
};

} // namespace zaf::gui
