#pragma once

namespace zaf::gui {

class CalculatorWindows;
class TMain;

/// The main window's calculator windows, made on first use over its data module: they read
/// the diver's own record and the shown dive through it when they are shown.
CalculatorWindows& calculatorWindows(TMain& main);

} // namespace zaf::gui
