#pragma once

#include "ui/pages/record_page.h"

#include <QHash>

class QComboBox;
class QLabel;
class QLineEdit;

namespace zaf::store {
class TData_Form;
}

namespace zaf::gui {

class StatisticsChart;

/// The "Statistics" page: the figures of the diver's log, computed afresh each time the page
/// is entered, and the chart of one quantity per dive, in the diver's own units, with its
/// quantity and style lists. A right click on a point of the chart shows that dive on the
/// Dive Log page.
class StatisticsPage : public RecordPage {
    Q_OBJECT
public:
    StatisticsPage(store::TData_Form& dataForm, QWidget* parent = nullptr);
    ~StatisticsPage() override;

    /// Computes and shows the figures, then draws the chart.
    void enterPage() override;
    /// The statistics pass and everything it shows.
    void computeStatistics();
    /// Applies the quantity list's text to the chart's series and redraws it.
    void applyQuantity();
    /// Applies the style list's text and then the quantity.
    void applyStyle();

    /// The figure box of that object name.
    QLineEdit* figure(const QString& objectName) const { return m_figures.value(objectName); }
    QLabel* titleLabel() const { return m_title; }
    QComboBox* quantityList() const { return m_quantity; }
    QComboBox* styleList() const { return m_style; }
    StatisticsChart* chart() const { return m_chart; }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QLineEdit* addFigure(QGridLayout* grid, const QString& caption, const QString& name, int row, int column,
                         const QString& unit = {});
    void setFigure(const QString& name, const QString& text);
    void pointClicked(const QString& title, QPointF point, bool rightButton);
    /// Whether the logged-in diver keeps the log in metric units (the diver's own record).
    bool diverIsMetric() const;

    store::TData_Form& m_data;
    QLabel* m_title = nullptr;
    QHash<QString, QLineEdit*> m_figures;
    QComboBox* m_quantity = nullptr;
    QComboBox* m_style = nullptr;
    StatisticsChart* m_chart = nullptr;
};

} // namespace zaf::gui
