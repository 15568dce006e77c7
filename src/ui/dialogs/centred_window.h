#pragma once

class QWidget;

namespace zaf::gui {

/// Shows `window` at its natural size in the middle of the screen `over` is on (the primary
/// screen without one), above the other windows and active.
void showCentred(QWidget* window, const QWidget* over);

} // namespace zaf::gui
