#pragma once

#include "ui/calculators/calculator_parts.h"

#include <QObject>

namespace zaf::gui {

class TBreathing_Calc;
class TCalculator_Form;
class Tconversion_calc;

/// The three calculator windows, made once for the run over the main window and shown from
/// its Tools menu; each keeps what was typed into it while hidden.
class CalculatorWindows : public QObject {
    Q_OBJECT
public:
    CalculatorWindows(CalculatorContext context, QWidget* mainWindow);

    TCalculator_Form& nitrox() { return *m_nitrox; }
    TBreathing_Calc& breathing() { return *m_breathing; }
    Tconversion_calc& conversion() { return *m_conversion; }

    /// Shows the window (or brings it back), centred on the screen, without blocking.
    static void present(QWidget* window);

private:
    TCalculator_Form* m_nitrox;
    TBreathing_Calc* m_breathing;
    Tconversion_calc* m_conversion;
};

} // namespace zaf::gui
