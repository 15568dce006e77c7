#pragma once

#include "core/progress.h"

#include "server/server_account.h"

#include <QString>
#include <functional>

namespace zaf::store {
class TData_Form;
class Table;
}

namespace zaf::server {

class FtpSession;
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
};

/// Everything a synchronization needs; the main window fills it once.
struct SyncContext {
    ServerSession& session;
    store::TData_Form& data;
    AccountCheckContext& account;
    /// The file area: the reachability probe, the logon and the picture uploads.
    FtpSession& ftp;
    SyncView* view = nullptr;
    /// Where the table being sent and the count of its records are told; unset: the status
    /// line alone says which table is sent.
    Progress* progress = nullptr;
    /// The verification pass against the server's records, when it is due; unset: skipped.
    std::function<void()> verify;
};

/// What one synchronization did.
struct SyncOutcome {
    bool ran = false;      ///< got past the connection and password tests
    int sent = 0;          ///< records marked sent
    int notSent = 0;       ///< records the server refused or that could not be sent
    bool unreachable = false; ///< a connect to the database did not get through: stopped there
};

/// The quick synchronization (`Update_Server_Records`): sends every unsent record of the
/// logged-in diver, table by table, as a DELETE of the server's row followed by an INSERT,
/// uploads pictures, and marks what got through as sent. A record the server refuses stays
/// unsent for the next time; the diver is told how many there were. A server that cannot be
/// reached is waited for once: the first connect that does not get through ends the
/// synchronization with one message (none when the diver cancelled the wait).
SyncOutcome Update_Server_Records(SyncContext& context);

/// Sends every unsent record of one table (`send_table`); adds to `outcome`. Stops at a
/// record whose connect did not get through (`outcome.unreachable`).
void send_table(SyncContext& context, store::Table& table, SyncOutcome& outcome);

/// Sends the record `copy` stands on (`SendRecord`); true when it was marked sent. `failed`
/// is set when it should have gone but did not (server refusal, lost connection, upload).
bool SendRecord(SyncContext& context, store::Table& copy, bool& failed);

/// The message that tells the diver how many records did not reach the server.
QString notSentMessage(int count);

} // namespace zaf::server
