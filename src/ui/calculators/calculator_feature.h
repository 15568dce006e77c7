#pragma once

#include "ui/application/window_feature.h"

#include <QObject>
#include <QPointer>
#include <memory>

namespace zaf::store {
class TData_Form;
}

namespace zaf::gui {

class CalculatorWindows;
class WindowServices;

/// The Tools menu's three calculators, made on first use over the data module: they read
/// the diver's own record and the shown dive through it when they are shown.
class CalculatorFeature : public QObject, public WindowFeature {
public:
    CalculatorFeature(WindowServices& window, store::TData_Form& data);
    ~CalculatorFeature() override;

    /// The calculator windows, made on first use.
    CalculatorWindows& windows();

private:
    WindowServices& m_window;
    store::TData_Form& m_data;
    QPointer<CalculatorWindows> m_windows; ///< a child of the main window
};

} // namespace zaf::gui
