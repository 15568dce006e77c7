/*
 * Makes the windows the main window opens on demand and wires them to global hooks, the F1 key,
 * the data module and the main window's commands. The help, prompt and file transfer windows are
 * made in the member initialisers. The About box gets debug hooks into the main window and file
 * transfer session, and the trace viewer is made only when it is first asked for. The destructor
 * clears each hook that the data module, the help window and the global help functions hold into
 * these objects.
 */
#include "ui/main_window/program_windows.h"

#include "core/new_diver.h"
#include "store/rules/data_form.h"
#include "ui/dialogs/about_box.h"
#include "ui/dialogs/debug_viewer.h"
#include "ui/dialogs/help_keys.h"
#include "ui/dialogs/help_window.h"
#include "ui/main_window/main_window.h"
#include "ui/dialogs/zaf_prompt.h"
#include "ui/server/file_transfer_window.h"

namespace zaf::gui {

ProgramWindows::ProgramWindows(TMain& main, store::TData_Form& data)
    : m_main(main)
    , m_data(data)
    , m_help(std::make_unique<HelpWindow>(data.ZAFHelp_Table, &main))
    , m_prompt(std::make_unique<TZAFPrompt>(&main))
    , m_fileTransfer(std::make_unique<TFTP_Form>(main, data))
{
    setHelpWindow(m_help.get());
    // The login and configuration windows live in core's reach and ask for topics by number.
    setHelpHook([](int topic) { show_help(topic); });
    m_helpKey = installHelpKey();
    HelpWindow* help = m_help.get();
    // Captures a raw pointer, so the destructor clears this hook while the help window still
    // exists.
    data.closeHelpHook = [help] { help->close(); };

    DebugModeHooks hooks;
    hooks.showDebugMenu = [&main] { main.setDebugMenuVisible(true); };
    TFTP_Form* transfer = m_fileTransfer.get();
    // Lets the help window fetch updated files through the file transfer window; the destructor
    // clears it.
    m_help->fetchUpdatesHook = [transfer] { return transfer->updates().get_updated_files(); };
    hooks.traceFileTransfers = [transfer] {
        transfer->session().client().setReportLevel(server::FtpReportLevel::Trace);
    };
    // The box is this object's alone: no parent window shares it.
    m_about = std::make_unique<TAboutBox>(&data, hooks);
    TAboutBox* about = m_about.get();
    // The main window is the context object of both commands, so each lambda lives as long as the
    // main window does.
    main.takeCommand(WindowCommand::About, &main, [about] { about->showCentred(); });
    main.takeCommand(WindowCommand::DebugViewer, &main, [this] { showDebugViewer(); });
}

ProgramWindows::~ProgramWindows()
{
    m_data.closeHelpHook = nullptr;
    m_help->fetchUpdatesHook = nullptr;
    setHelpHook(nullptr);
    setHelpWindow(nullptr);
}

void ProgramWindows::showDebugViewer()
{
    // Made on the first call and kept; later calls only show it again and bring it to the front.
    if (!m_debugViewer)
        m_debugViewer = std::make_unique<TZAF_Debug_Form>(m_data);
    m_debugViewer->show();
    m_debugViewer->raise();
}

} // namespace zaf::gui
