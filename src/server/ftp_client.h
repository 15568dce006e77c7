#pragma once

#include "core/program_error.h"

#include <QString>
#include <functional>
#include <stdexcept>

namespace zaf::server {

/// How much the client tells through its status event: its own steps only, or every command
/// and answer exchanged with the server as well (for the trace log in debug mode).
enum class FtpReportLevel { None, Trace };

/// A directory command or a transfer the file server refused or could not complete.
class FtpError : public ProgramError {
public:
    using ProgramError::ProgramError;
    QString text() const { return message(); }
};

/// How long a file transfer waits on the server before it gives up.
struct FtpWaits {
    /// A server that has not answered the connection within this many seconds counts as
    /// unreachable (and one that does not connect back for a transfer, as failed): over the
    /// slowest links divers use an answer comes within two or three seconds.
    static constexpr long ConnectSeconds = 10;
    /// The longest wait for the answer to one command, the last one after a transfer
    /// included: a busy server may take a while to store a whole picture.
    static constexpr long ResponseSeconds = 30;
    /// A transfer that moves no byte for this many seconds has stalled and is given up. A
    /// slow link still moves some bytes every second; ten seconds of nothing at all is a
    /// server or a link that is gone, and the picture goes again at the next synchronization.
    static constexpr long StallSeconds = 10;
    /// The transfer's speed is measured over the last few seconds, so a stall is noticed up
    /// to this much later than StallSeconds after the last byte.
    static constexpr long StallNoticeSeconds = 7;
};

/// What a file transfer reports while it runs; each is optional.
struct FtpEvents {
    std::function<void(const QString& text)> status;
    std::function<void(int number, const QString& text)> error;
    /// A download or upload failed; the handler sets `handled` when it dealt with it.
    std::function<void(bool& handled)> failure;
    /// Bytes so far and the total of the running transfer; `sending` for an upload.
    std::function<void(qint64 done, qint64 total, bool sending)> packet;
    std::function<void()> transactionStart;
    std::function<void()> transactionStop;
    /// A request waits on the server, bytes moving or not; called every few hundredths of a
    /// second, so the window's events run and a Cancel can reach the request (abort()).
    std::function<void()> waiting;
};

/// The one file transfer client of the program: the operations the program uses of the
/// sharing server's file area, and nothing more. Failures of directory commands and of
/// transfers throw FtpError; connect() reports a failure only through connected().
class FtpClient {
public:
    virtual ~FtpClient() = default;

    /// Host, port, user and password of the next connect().
    virtual void setAccount(const QString& host, int port, const QString& user, const QString& password) = 0;
    /// Time-out of connect() and of each command in milliseconds; 0 waits the usual
    /// FtpWaits.
    virtual void setTimeout(int milliseconds) = 0;
    virtual void connect() = 0;
    virtual void disconnect() = 0;
    virtual bool connected() const = 0;
    /// Stops a running transfer.
    virtual void abort() = 0;
    virtual void changeDirectory(const QString& remoteDir) = 0;
    virtual void makeDirectory(const QString& remoteDir) = 0;
    virtual void setBinary() = 0;
    virtual void upload(const QString& localPath, const QString& remotePath) = 0;
    virtual void download(const QString& remotePath, const QString& localPath) = 0;
    /// How much the status event tells; the client's own steps only until set.
    virtual void setReportLevel(FtpReportLevel level) { (void)level; }

    FtpEvents events;
};

} // namespace zaf::server
