#pragma once

#include <QString>
#include <functional>

namespace zaf::server {

class FtpSession;

/// Sends a copy of the trace table to the diver's directory on the server, under the name
/// "ZAF_Debug" + the current date-time as a day count + ".DB", and deletes the copy once it
/// is there. Logs on first when not connected; nothing is sent without a connection.
/// `recordFeedback` then notes the sending in the server's feedback table. True when the
/// copy was sent.
bool uploadDebugData(FtpSession& session, const QString& localCopy, const QString& userName,
                     const QString& userEmail, const std::function<void()>& recordFeedback);

} // namespace zaf::server
