#pragma once

#include "ui/calculators/calculator_parts.h"

#include <QWidget>

class QLineEdit;

namespace zaf::gui {

/// The Nitrox calculator: from the oxygen share, the maximum and contingency depths; with a
/// planned depth, the oxygen partial pressure and the equivalent air depth; with a time, the
/// share of the oxygen limit. It computes as the diver types and stores nothing.
class TCalculator_Form : public QWidget {
    Q_OBJECT
public:
    explicit TCalculator_Form(CalculatorContext context, QWidget* parent = nullptr);

    QLineEdit* box(const char* name) const;
    bool metric() const;
    /// A click on "Imperial" (false) or "Metric" (true).
    void chooseUnits(bool metric);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void depthLimits();   ///< from the oxygen share, then on
    void atDepth();       ///< from the planned depth, then on
    void exposure();      ///< from the time
    /// Shows a result cut to at most three decimals (or five characters).
    void showResult(QLineEdit* box, std::optional<double> value);

    CalculatorContext m_context;
    QLineEdit* m_o2 = nullptr;
    QLineEdit* m_maxDepth = nullptr;
    QLineEdit* m_contingency = nullptr;
    QLineEdit* m_depth = nullptr;
    QLineEdit* m_o2pp = nullptr;
    QLineEdit* m_ead = nullptr;
    QLineEdit* m_exposure = nullptr;
    QLineEdit* m_time = nullptr;
    UnitChoice m_units;
};

} // namespace zaf::gui
