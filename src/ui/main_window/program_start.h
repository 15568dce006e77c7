#pragma once

#include "ui/application/window_feature.h"

#include <memory>

namespace zaf::store {
class TData_Form;
}

namespace zaf::gui {

class ErrorHandler;
class ProgramWindows;
class TConfiguration_form;
class TLogin;
class TMain;
class ZafApplication;

/// Everything one run of the program owns: the main window, the data module and the windows
/// over it. They are made in the program's start order — the main window first (it finds a
/// running copy), then the data module, then the other windows — and go in the reverse order
/// of their members, so that the pages over the tables always go before the tables do.
class Program {
public:
    /// Makes the main window and, unless this copy is refused, the data module and the
    /// other windows. `handler` receives every error no command caught.
    explicit Program(ErrorHandler& handler);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    /// False when this copy must end at once: another copy runs, or the store started a
    /// fresh copy in this one's place.
    bool started() const;
    /// Shows the login window and then the main window, as a start does.
    void show();

    TMain& mainWindow() { return *m_main; }
    /// Null when this copy was refused before the store was opened.
    store::TData_Form* dataForm() { return m_data.get(); }
    TLogin* loginWindow() { return m_login.get(); }
    TConfiguration_form* configurationWindow() { return m_configuration.get(); }

private:
    ErrorHandler& m_handler;
    // Members go last to first: the data module is made after the main window but outlives
    // it and every other window, which may still write back what was typed into them.
    std::unique_ptr<store::TData_Form> m_data;
    std::unique_ptr<TMain> m_main;
    std::unique_ptr<ProgramWindows> m_windows;
    std::unique_ptr<TLogin> m_login;
    std::unique_ptr<TConfiguration_form> m_configuration;
    FeatureList m_features; ///< go before the windows they wire
};

/// Adds the features that need only the window and the store: import and export, the
/// calculators.
void addStoreFeatures(FeatureList& features, TMain& main, store::TData_Form& data);

/// Names the application and ties it to its menu entry. No display name is given: window
/// captions are exactly what each window calls itself, with nothing added by the window system.
void nameApplication();

/// The program from its command line to the end of its message loop; returns the exit code.
int runProgram(ZafApplication& app);

} // namespace zaf::gui
