#pragma once

#include "ui/calculators/calculator_parts.h"

#include <QWidget>

class QLabel;
class QLineEdit;

namespace zaf::gui {

/// The breathing time calculator: how long one tank lasts at a depth, by its volume and by
/// its pressure, whichever runs out first. Filled from the diver's rates and the shown
/// dive's first tank each time it is shown.
class TBreathing_Calc : public QWidget {
    Q_OBJECT
public:
    explicit TBreathing_Calc(CalculatorContext context, QWidget* parent = nullptr);

    QLineEdit* box(int number) const { return m_edits[number - 1]; }
    QLabel* sacCaption() const { return m_sacCaption; }
    QLabel* pressureCaption() const { return m_pressureCaption; }
    bool metric() const;
    /// A click on "Imperial" (false) or "Metric" (true).
    void chooseUnits(bool metric);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void recompute();

    CalculatorContext m_context;
    QLineEdit* m_edits[6] = {};
    QLabel* m_sacCaption = nullptr;
    QLabel* m_pressureCaption = nullptr;
    UnitChoice m_units;
    bool m_converting = false;
};

} // namespace zaf::gui
