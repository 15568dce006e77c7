#pragma once

#include "server/ftp_client.h"
#include "server/server_settings.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

namespace zaf::server {

/// What the transfer events draw besides the status line: the window's progress bar.
class TransferProgress {
public:
    virtual ~TransferProgress() = default;
    /// A transfer begins: its Cancel shows before the first byte moves.
    virtual void beginTransfer() {}
    virtual void showProgress(qint64 done, qint64 total) { (void)done; (void)total; }
    virtual void hideProgress() {}
};

/// The program's one connection to the sharing server's file area (the hidden transfer
/// window of the main window): logging on, the events of the client that drive the status
/// line and the progress bar, the inactivity disconnect (`Timer2`), and the remote
/// directories the transfers need.
class FtpSession : public QObject {
public:
    /// Takes the client and hooks its events to this session. `timer2` is the window's
    /// inactivity timer when it has one; otherwise the session keeps its own.
    explicit FtpSession(std::unique_ptr<FtpClient> client, QObject* parent = nullptr, QTimer* timer2 = nullptr);
    ~FtpSession() override;

    FtpClient& client() { return *m_client; }
    bool connected() const { return m_client->connected(); }
    /// Where the server is; read from the settings file until set.
    void setSettings(const ServerSettings& settings) { m_settings = settings; }
    const ServerSettings& settings() const { return m_settings; }
    /// The progress bar the packet events draw (not owned); none until set.
    void setProgress(TransferProgress* progress) { m_progress = progress; }

    /// The account check and the server password test that come before a logon; false when
    /// the password test refused (its message shown). Until set, logons go ahead.
    std::function<bool()> accountCheck;

    /// `ftp_logon`: the account check, then connect; "Connection Failure" when that fails.
    /// True when connected.
    bool ftp_logon();
    /// Logs on unless already connected; when still not connected, shows "Error connecting
    /// to server.  Please try again later.". True when connected.
    bool logonIfNeeded();
    /// `test_connection` on this session's client, with no account check; a logon it makes
    /// is closed by the inactivity timer. True when connected.
    bool testConnection();

    /// Changes to the remote directory, making it when the change is refused. Throws
    /// FtpError when it can be neither entered nor made.
    void ensureDirectory(const QString& remoteDir);
    /// Ensures the diver's directory level by level from "/home/zaf/user_data" and returns
    /// it. Throws FtpError when a level cannot be made or the name is no plain level.
    QString ensureDiverDirectory(const QString& userName, const QString& email);

    // The client's events.
    void FTP1Status(const QString& text);
    void FTP1Error(int number, const QString& text);
    void FTP1Failure(bool& handled);
    /// Packet received (`sending` false) or sent.
    void FTP1Packet(qint64 done, qint64 total, bool sending);
    void FTP1TransactionStart();
    void FTP1TransactionStop();
    /// The client waits on the server (bytes moving or not).
    void FTP1Waiting();

    /// The inactivity disconnect.
    void Timer2Timer();
    QTimer& timer2() { return *m_timer2; }

private:
    void restartTimer2();

    std::unique_ptr<FtpClient> m_client;
    ServerSettings m_settings;
    TransferProgress* m_progress = nullptr;
    QTimer m_ownTimer2;
    QTimer* m_timer2 = nullptr;
    /// Lets the window's events run during a transfer and stops it on a Cancel given then.
    void letEventsRun();

    bool m_cancelledBefore = false; ///< the cancel flag as a transfer found it
    bool m_transferring = false;
};

} // namespace zaf::server
