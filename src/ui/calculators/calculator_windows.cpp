/*
 * Creates all three calculator windows at once as children of the main window, giving the same
 * context to the two that read records, and presents any of them without blocking.
 */
#include "ui/calculators/calculator_windows.h"

#include "ui/calculators/breathing_calculator.h"
#include "ui/calculators/conversion_calculator.h"
#include "ui/calculators/nitrox_calculator.h"
#include "ui/dialogs/centred_window.h"

namespace zaf::gui {

CalculatorWindows::CalculatorWindows(CalculatorContext context, QWidget* mainWindow)
    : QObject(mainWindow),
      m_nitrox(new TCalculator_Form(context, mainWindow)),
      m_breathing(new TBreathing_Calc(context, mainWindow)),
      m_conversion(new Tconversion_calc(mainWindow))
{
    setObjectName(QStringLiteral("CalculatorWindows"));
}

void CalculatorWindows::present(QWidget* window)
{
    // A visible window may be minimised or behind others; it is restored and raised in place
    // rather than recentred.
    if (window->isVisible()) {
        window->showNormal();
        window->raise();
        window->activateWindow();
        return;
    }
    showCentred(window, nullptr);
}

} // namespace zaf::gui
