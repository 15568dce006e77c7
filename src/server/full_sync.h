#pragma once

#include "core/progress.h"
#include "server/record_copy.h"

#include <QString>
#include <functional>

namespace zaf::server {

/// The answers of the question about a record found on the server only.
enum class ServerOnlyAnswer { None = 0, Delete = 1, DeleteAll = 2, Copy = 3, CopyAll = 4, Skip = 5 };

/// What the verification pass needs.
struct VerifyContext {
    CopyContext copy;
    /// Asks what to do with a record found on the server only; unset: it is skipped.
    std::function<ServerOnlyAnswer(const QString& question)> serverOnly;
    /// Where the table being reconciled and the count of its records are told; unset: the
    /// status line alone.
    Progress* progress = nullptr;
};

/// What one verification pass did.
struct VerifyOutcome {
    bool completed = false;   ///< every table was reconciled (not cancelled, server answered)
    bool unreachable = false; ///< the server went away: stopped there, nothing lost here
    int replacedHere = 0;     ///< local records replaced by a newer server row
    int markedUnsent = 0;     ///< local records kept, to overwrite the server's at the next send
    int deletedOnServer = 0;  ///< server rows deleted
    int copiedHere = 0;       ///< server-only rows copied here
};

/// `verify_Server_Records`: reconciles every shared table with the server. First the
/// diver's own rows on the server: one newer than the local record replaces it or leaves
/// the local one to overwrite it (asked, or "to All"); one missing here is deleted there or
/// copied here (asked, or "All"). Then the local copies of other divers' records: a newer
/// server row replaces the copy (asked when the owner is another diver on this computer).
/// A completed pass stamps the diver's last verification time.
VerifyOutcome verify_Server_Records(VerifyContext& context);

/// The comma warning of the full synchronization, when the regional settings write a
/// decimal comma; empty otherwise.
QString decimalSymbolWarning();

} // namespace zaf::server
