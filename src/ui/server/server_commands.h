#pragma once

#include "server/record_copy.h"
#include "server/record_sender.h"
#include "server/server_account.h"
#include "server/server_session.h"
#include "ui/application/window_feature.h"

#include <QObject>
#include <memory>

namespace zaf::store {
class TData_Form;
}

namespace zaf::gui {

class TConfiguration_form;
class TFTP_Form;
class TLogin;
class WindowServices;

/// The main window's side of the database session: the quick synchronization command and
/// its offers at logout and close, the account check before every server command and the
/// web links, the configuration window's "Test Connection" and sharing-switch re-stamping,
/// and closing the connection when the login window shows and at shutdown.
class ServerCommands : public QObject, public WindowFeature, public server::SyncView {
public:
    ServerCommands(WindowServices& window, store::TData_Form& data, TFTP_Form& files, TLogin& login,
                   TConfiguration_form& configuration);
    ~ServerCommands() override;

    server::ServerSession& session() { return m_session; }
    server::ServerAccount& account() { return m_account; }

    /// "&Quick Synchronization with Server " (`UpdateServer1Click`).
    void UpdateServer1Click();
    /// "&Full Synchronization with Server" (`FullSynchronizationwithServer1Click`): the
    /// comma warning, then a synchronization that verifies every record first.
    void FullSynchronizationwithServer1Click();
    /// Runs `Update_Server_Records`; the verification pass runs in it when it is due.
    server::SyncOutcome Update_Server_Records();
    /// The account check every server command makes first.
    server::AccountCheckContext& accountCheck() { return m_check; }
    /// What a copy from the server needs: this session, the store and the window's pause.
    server::CopyContext copyContext();
    /// The configuration window's "Test Connection".
    void TestConnectionClick();
    /// The question before a web link opens: true when the page can be reached.
    bool webLinkReachable();

    // WindowFeature: the synchronization offers at logout and close, the connection's end,
    // the account check before a web link
    void beforeLogout() override;
    void beforeClose() override;
    void closeConnections() override;
    bool webLinksReachable() override;

    // SyncView
    void showStartPage() override;
    void setSyncMenusEnabled(bool enabled) override;
    void setServerMenuEnabled(bool enabled) override;
    void setPageControlEnabled(bool enabled) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void offerSynchronization(const QString& question, bool askAlways);
    /// The verification pass, inside a synchronization.
    void verifyServerRecords(Progress& progress);

    WindowServices& m_window;
    store::TData_Form& m_data;
    TFTP_Form& m_files;
    TLogin& m_login;
    TConfiguration_form& m_configuration;
    server::ServerSession m_session;
    server::ServerAccount m_account;
    server::AccountCheckContext m_check;
};

} // namespace zaf::gui
