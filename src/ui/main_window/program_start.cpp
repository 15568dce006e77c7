/*
 * Builds one run of the program and then tears it down. runProgram reads the command line, sets
 * the regional settings, program directory and debug flags, and then makes a Program on its stack.
 * Program's constructor makes the main window and stops there when this copy is refused. Otherwise
 * it opens the data module, with the upkeep and repair hooks set first, and then makes the other
 * windows and the features over it. The destructor clears every hook that the error handler and
 * main window hold into these objects before the members themselves go.
 */
#include "ui/main_window/program_start.h"

#include "calc/calc_hooks.h"
#include "core/app_state.h"
#include "core/command_line.h"
#include "core/program_dir.h"
#include "core/regional_settings.h"
#include "core/shipped_assets.h"
#include "core/ui.h"
#include "store/rules/data_form.h"
#include "store/upkeep/record_repair.h"
#include "store/upkeep/opening_upkeep.h"
#include "store/upkeep/table_upgrade.h"
#include "ui/server/server_commands.h"
#include "ui/calculators/calculator_feature.h"
#include "ui/exchange/exchange_commands.h"
#include "ui/server/file_transfer_window.h"
#include "ui/web/web_feature.h"
#include "ui/find/find_commands.h"
#include "ui/divecomputer/profile_print.h"
#include "ui/reports/report_commands.h"
#include "ui/application/application.h"
#include "ui/application/error_handler.h"
#include "ui/dialogs/configuration_form.h"
#include "ui/dialogs/login_form.h"
#include "ui/main_window/main_window.h"
#include "ui/application/program_icon.h"
#include "ui/main_window/program_windows.h"
#include "ui/messages/message_commands.h"
#include "ui/search/search_commands.h"

#include <QApplication>
#include <cstdio>

namespace zaf::gui {

Program::Program(ErrorHandler& handler)
    : m_handler(handler)
{
    m_main = std::make_unique<TMain>();
    setUi(&m_main->windowUi());
    // The handler outlives this object and calls back through `this`, so the destructor clears
    // this hook again.
    handler.watchdogRunning = [this] { return m_main->watchdogRunning(); };
    m_main->setErrorHandler(&handler);
    // A copy that is refused opens no table and shows no login: it only says why.
    if (appState().otherInstance)
        return;

    installShippedAssets();
    m_data = std::make_unique<store::TData_Form>();
    calc::installCalcHooks(*m_data);
    m_main->setDataForm(m_data.get());
    handler.setDataForm(m_data.get());
    // Set before DataCreate, so the upkeep is in place when the store opens.
    m_data->upkeepHook = store::upkeepBeforeOpening;
    handler.blobRepairHook = [data = m_data.get()] { store::repairRecords(*data); };
    try {
        m_data->DataCreate();
    } catch (...) {
        // An error while opening reaches the handler instead of leaving the constructor; the check
        // below then decides whether the run goes on.
        handleCurrentException(handler);
    }
    // The store started a fresh copy in this one's place, or the upgrade ends the program.
    if (appState().otherInstance || m_data->openingStopped())
        return;

    m_windows = std::make_unique<ProgramWindows>(*m_main, *m_data);
    // From here m_login is non-null, which is all that started() tests.
    m_login = std::make_unique<TLogin>(m_main.get(), m_data.get());
    m_configuration = std::make_unique<TConfiguration_form>(m_main.get(), m_data.get());
    m_main->setLoginWindow(m_login.get());
    m_main->setConfigurationWindow(m_configuration.get());
    addStoreFeatures(m_features, *m_main, *m_data);
    // ServerCommands needs the file transfer window, so m_windows must exist before this line.
    ServerCommands& server = m_features.add(std::make_unique<ServerCommands>(
        *m_main, *m_data, m_windows->fileTransfer(), *m_login, *m_configuration));
    TFTP_Form& files = m_windows->fileTransfer();
    m_features.add(std::make_unique<WebFeature>(
        *m_main, *m_data,
        WebServer{files.session(), server.session(), [&server] { server.Update_Server_Records(); },
                  [&files] { return files.session().logonIfNeeded() && files.updates().get_updated_files(); }}));
    m_features.add(std::make_unique<SearchFeature>(*m_main, *m_data, server.accountCheck(), m_configuration.get()));
    m_features.add(std::make_unique<MessagesFeature>(*m_main, *m_data, server.accountCheck(), *m_login));
    // The main window gets the list only once every feature is added.
    m_main->setFeatures(&m_features);
}

void addStoreFeatures(FeatureList& features, TMain& main, store::TData_Form& data)
{
    features.add(std::make_unique<ExchangeFeature>(main, data));
    features.add(std::make_unique<CalculatorFeature>(main, data));
    features.add(std::make_unique<FindFeature>(main, data));
    features.add(std::make_unique<ReportsFeature>(main, data, &paintProfileGraph));
}

// The handler and main window outlive the members destroyed next, so the pointers and lambdas they
// hold into this object are cleared first.
Program::~Program()
{
    m_handler.setDataForm(nullptr);
    m_handler.blobRepairHook = nullptr;
    m_handler.watchdogRunning = nullptr;
    if (m_main) {
        m_main->setFeatures(nullptr);
        m_main->setLoginWindow(nullptr);
        m_main->setConfigurationWindow(nullptr);
    }
    // Drops the global UI that the constructor pointed at the main window.
    setUi(nullptr);
}

bool Program::started() const
{
    // m_login is set only after both early returns in the constructor, so null means the run must
    // end.
    return m_login != nullptr;
}

void Program::show()
{
    // The login window shows itself before the main window does; a refused copy shows only
    // the main window, whose first display says why it ends.
    if (m_login)
        m_login->show();
    m_main->show();
}

void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("ZAF"));
    // Ties the windows to the menu entry, so task bars show its name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zafaro.Zafaro"));
}

int runProgram(ZafApplication& app)
{
    nameApplication();
    // mid(1) drops the program's own path.
    const CommandLine line = CommandLine::parse(app.arguments().mid(1));
    // When the command line is answered on the console, the run ends with that code and no window
    // opens.
    if (const std::optional<int> exitCode = line.answerOnConsole())
        return *exitCode;

    setRegionalSettings(RegionalSettings::fromSystemLocale());
    // An empty home means the default program directory.
    setProgramDirectory(line.home.isEmpty() ? defaultProgramDirectory() : line.home);
    appState().debugMode = line.debug;
    appState().adminDebug = line.adminDebug;
    // The last diver window alive ends the program only through the shutdown steps.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(programWindowIcon());

    // The program lives until this function returns, so the destructor runs after the message loop
    // ends.
    Program program(app.errorHandler());
    if (!program.started()) {
        // A data module that exists while the run did not start means the store was opened and
        // then stopped, so the run ends without showing anything.
        if (program.dataForm())
            return 0; // the store started a fresh copy in this one's place
        std::fprintf(stderr, "zaf: ZAF is already running.\n");
        program.show();
        return 0;
    }
    program.show();
    // With quit-on-last-window off, the loop ends only when the shutdown steps quit it.
    return QApplication::exec();
}

} // namespace zaf::gui
