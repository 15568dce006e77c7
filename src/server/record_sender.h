#pragma once

#include "server/server_account.h"

#include <QString>
#include <functional>

namespace zaf::store {
class TData_Form;
class Table;
}

namespace zaf::server {

class FtpClient;
class ServerSession;

/// What a synchronization shows and switches in the main window while it runs. Every
/// member has a default that does nothing, so tests and tools only fill what they look at.
class SyncView {
public:
    virtual ~SyncView() = default;
    /// Shows the start page ("ZAF Main") and lets the page change run.
    virtual void showStartPage() {}
    /// "&Quick Synchronization with Server ", the server menu and the "Web" menu.
    virtual void setSyncMenusEnabled(bool) {}
    /// The server menu and the quick synchronization item alone.
    virtual void setServerMenuEnabled(bool) {}
    virtual void setPageControlEnabled(bool) {}
    /// The Cancel button beside the progress bar.
    virtual void setCancelButtonVisible(bool) {}
    /// The progress bar: shown with its range and position, or hidden (maximum < 0).
    virtual void setProgress(int, int, int) {}
    virtual void hideProgress() {}
};

/// Everything a synchronization needs; the main window fills it once.
struct SyncContext {
    ServerSession& session;
    store::TData_Form& data;
    AccountCheckContext& account;
    FtpClient* ftp = nullptr;
    SyncView* view = nullptr;
    /// The reachability probe (test_connection).
    std::function<bool()> testConnection;
    /// Logs on to the file server when it is not connected (ftp_logon).
    std::function<void()> ftpLogon;
    /// The verification pass against the server's records, when it is due; unset: skipped.
    std::function<void()> verify;
};

/// What one synchronization did.
struct SyncOutcome {
    bool ran = false;      ///< got past the connection and password tests
    int sent = 0;          ///< records marked sent
    int notSent = 0;       ///< records the server refused or that could not be sent
};

/// The quick synchronization (`Update_Server_Records`): sends every unsent record of the
/// logged-in diver, table by table, as a DELETE of the server's row followed by an INSERT,
/// uploads pictures, and marks what got through as sent. A record the server refuses stays
/// unsent for the next time; the diver is told how many there were.
SyncOutcome Update_Server_Records(SyncContext& context);

/// Sends every unsent record of one table (`send_table`); adds to `outcome`.
void send_table(SyncContext& context, store::Table& table, SyncOutcome& outcome);

/// Sends the record `copy` stands on (`SendRecord`); true when it was marked sent. `failed`
/// is set when it should have gone but did not (server refusal, lost connection, upload).
bool SendRecord(SyncContext& context, store::Table& copy, bool& failed);

/// The message that tells the diver how many records did not reach the server.
QString notSentMessage(int count);

} // namespace zaf::server
