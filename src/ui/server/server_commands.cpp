/*
 * Connects the main window to the database session: the synchronization commands and their offers
 * at logout and close, the account check shared with the FTP session, the configuration window's
 * Test Connection and re-stamping hook, and the connection's end. ServerSession, ServerAccount and
 * AccountCheckContext are members built in that order, the check taking the first two, so their
 * declaration order in the class matters. Each synchronization runs under one LongOperation and
 * verifies server records inside it when the sync calls back for it. Showing the login window
 * drops the connection and the known account.
 */
#include "ui/server/server_commands.h"

#include "core/app_state.h"
#include "core/cancel_flag.h"
#include "core/config_record.h"
#include "core/ui.h"
#include "server/ftp_session.h"
#include "server/full_sync.h"
#include "server/sharing_reset.h"
#include "ui/dialogs/configuration_form.h"
#include "ui/dialogs/contact.h"
#include "ui/dialogs/login_form.h"
#include "ui/dialogs/zaf_prompt.h"
#include "ui/application/window_services.h"
#include "ui/server/file_transfer_window.h"

#include <QAction>
#include <QEvent>
#include <QPushButton>

namespace zaf::gui {

ServerCommands::ServerCommands(WindowServices& window, store::TData_Form& data, TFTP_Form& files, TLogin& login,
                               TConfiguration_form& configuration)
    : m_window(window), m_data(data), m_files(files), m_login(login), m_configuration(configuration),
      m_session(server::makeMariaDbConnection(), server::ServerSettings::load(), &window.timer(WindowTimer::Timer3)),
      m_check{m_session, data, m_account, [this] { return m_login.sessionPassword(); },
              [this] { return m_files.session().testConnection(); },
              [this](bool on) { m_files.setServerMenusEnabled(on, true); }, supportMailAddress()}
{
    // Before an FTP command, the session runs the same password test as the database commands.
    m_files.session().accountCheck = [this] { return server::passServerPasswordTest(m_check); };

    window.takeCommand(WindowCommand::QuickSynchronization, this, [this] { UpdateServer1Click(); });
    window.takeCommand(WindowCommand::FullSynchronization, this, [this] { FullSynchronizationwithServer1Click(); });

    m_configuration.restampHook = [this](const QString& which) {
        // The sharing switch's name is passed on as Latin-1.
        server::restampSharing(m_data, which.toLatin1().constData());
    };
    // Only when the configuration window has a button of that object name; it is enabled here
    // because this object now handles it.
    if (auto* test = m_configuration.findChild<QPushButton*>(QStringLiteral("TestConnectionButton"))) {
        test->setEnabled(true);
        connect(test, &QPushButton::clicked, this, [this] { TestConnectionClick(); });
    }
    // A new login starts without a connection and without knowing the account.
    m_login.installEventFilter(this);
}

ServerCommands::~ServerCommands()
{
    m_login.removeEventFilter(this);
    // Hooks are cleared so the FTP session and configuration window do not call into this object
    // once it is gone.
    m_files.session().accountCheck = nullptr;
    m_configuration.restampHook = nullptr;
}

void ServerCommands::beforeLogout()
{
    // Offered only when internet and record sharing are both enabled, and always asked.
    if (config().enableInternet && config().enableRecordSharing)
        offerSynchronization(QStringLiteral("Before you logout would you like to Synchronize your local data "
                                            "with the server?"),
                             true);
}

void ServerCommands::beforeClose()
{
    // With auto-synchronize on, the synchronization runs without asking.
    if (config().enableInternet && appState().networkAvailable)
        offerSynchronization(QStringLiteral("Would you like to Synchronize your local data with the server "
                                            "before closing?"),
                             !config().autoSynchronize);
}

void ServerCommands::closeConnections()
{
    m_session.SQLDisconnect();
}

bool ServerCommands::webLinksReachable()
{
    return webLinkReachable();
}

bool ServerCommands::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_login && event->type() == QEvent::Show) {
        m_session.SQLDisconnect();
        m_account.forget();
    }
    return QObject::eventFilter(watched, event);
}

void ServerCommands::offerSynchronization(const QString& question, bool ask)
{
    if (ask && ui().askYesNo(question) != Answer::Yes)
        return;
    // The cancel flag is cleared so a cancel left from earlier does not stop this synchronization.
    setCancel(false);
    Update_Server_Records();
}

void ServerCommands::UpdateServer1Click()
{
    Update_Server_Records();
}

void ServerCommands::FullSynchronizationwithServer1Click()
{
    const QString warning = server::decimalSymbolWarning();
    if (!warning.isEmpty())
        ui().message(warning, MessageKind::Warning);
    // Resetting the stamp to 0 makes this synchronization verify every record first.
    config().lastServerVerification = 0;
    Update_Server_Records();
}

server::SyncOutcome ServerCommands::Update_Server_Records()
{
    // The operation lives for the whole synchronization, verification included, so the verify
    // callback's reference to it stays valid.
    LongOperation operation(m_window);
    server::SyncContext context{m_session, m_data, m_check, m_files.session(), this};
    context.progress = &operation;
    context.verify = [this, &operation] { verifyServerRecords(operation); };
    return server::Update_Server_Records(context);
}

server::CopyContext ServerCommands::copyContext()
{
    return {m_session, m_data, [this](int ms) { m_window.wait(ms); }};
}

void ServerCommands::verifyServerRecords(Progress& progress)
{
    TZAFPrompt prompt(&m_window.window());
    // The prompt's answer is turned into the ServerOnlyAnswer the verification asks for.
    server::VerifyContext context{copyContext(), [&prompt](const QString& question) {
                                      return server::ServerOnlyAnswer(prompt.MsgDlg(question));
                                  },
                                  &progress};
    const server::VerifyOutcome outcome = server::verify_Server_Records(context);
    // The stamp of a completed pass lives in the diver's settings record.
    if (outcome.completed)
        m_window.saveConfiguration();
}

void ServerCommands::TestConnectionClick()
{
    // Logs on to FTP first; the two messages then report the database and the FTP connection
    // separately, each naming its own port when not connected.
    m_files.session().ftp_logon();
    ui().message(m_session.connected()
                     ? QStringLiteral("You can share records")
                     : QStringLiteral("If you are not connected to the internet, connect and try again.  If you are "
                                      "behind a firewall you need to have your network administrator enable port %1.")
                           .arg(m_session.settings().databasePort));
    ui().message(m_files.session().connected()
                     ? QStringLiteral("You can share pictures")
                     : QStringLiteral("If you are not connected to the internet, connect and try again.  If you are "
                                      "behind a firewall you need to have your network administrator enable port %1.")
                           .arg(m_files.session().settings().ftpPort));
}

bool ServerCommands::webLinkReachable()
{
    // Tries the login check only when there is no connection yet.
    if (!m_session.connected())
        server::check_server_login(m_check);
    // Without a connection the user decides: answering Yes counts as reachable.
    return m_session.connected()
           || ui().askYesNo(QStringLiteral("ZAF could not connect to the server.  Are you connected to the internet?"))
                  == Answer::Yes;
}

// --- what a synchronization shows

void ServerCommands::showStartPage()
{
    m_files.showStartPage();
}

void ServerCommands::setSyncMenusEnabled(bool enabled)
{
    m_window.command(WindowCommand::QuickSynchronization).setEnabled(enabled);
    // Synchronization menus include the Web menu; setServerMenuEnabled leaves it alone.
    m_files.setServerMenusEnabled(enabled, true);
}

void ServerCommands::setServerMenuEnabled(bool enabled)
{
    m_window.command(WindowCommand::QuickSynchronization).setEnabled(enabled);
    m_files.setServerMenusEnabled(enabled, false);
}

void ServerCommands::setPageControlEnabled(bool enabled)
{
    m_files.setPageControlEnabled(enabled);
}

} // namespace zaf::gui
