/*
 * Wraps the program's single FtpClient. The constructor routes each client event to a handler
 * here. A logon starts Timer2, status, packet and transaction events restart it, and its timeout
 * disconnects. Error and failure events set the cancel flag and disconnect at once. During a
 * transfer, the packet and waiting events let the window's events run, and they abort the client
 * on a Cancel given after the transfer began.
 */
#include "server/ftp_session.h"

#include "core/cancel_flag.h"
#include "core/trace.h"
#include "core/ui.h"
#include "server/connection_probe.h"
#include "server/server_paths.h"

namespace zaf::server {
namespace {

const QString kPressF1 = QStringLiteral("Press F1 for help");
const QString kConnectError = QStringLiteral("Error connecting to server.  Please try again later.");

} // namespace

FtpSession::FtpSession(std::unique_ptr<FtpClient> client, QObject* parent, QTimer* timer2)
    : QObject(parent), m_client(std::move(client)), m_settings(ServerSettings::load()),
      m_timer2(timer2 ? timer2 : &m_ownTimer2)
{
    if (!timer2)
        m_ownTimer2.setObjectName(QStringLiteral("Timer2"));
    // 120000 ms: two minutes without a restarting event, then Timer2Timer drops the connection.
    m_timer2->setInterval(120000);
    QObject::connect(m_timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
    FtpEvents& events = m_client->events;
    events.status = [this](const QString& text) { FTP1Status(text); };
    events.error = [this](int number, const QString& text) { FTP1Error(number, text); };
    events.failure = [this](bool& handled) { FTP1Failure(handled); };
    events.packet = [this](qint64 done, qint64 total, bool sending) { FTP1Packet(done, total, sending); };
    events.transactionStart = [this] { FTP1TransactionStart(); };
    events.transactionStop = [this] { FTP1TransactionStop(); };
    events.waiting = [this] { FTP1Waiting(); };
}

FtpSession::~FtpSession()
{
    // The client outlives this body as a member, so its handlers are cleared first; otherwise they
    // could still call into a session that is going away.
    m_client->events = {};
}

bool FtpSession::ftp_logon()
{
    // A refusal skips the connect and leaves the timer untouched.
    if (accountCheck && !accountCheck())
        return false;
    ui().setStatus(QStringLiteral("Logging on to ZAF server"));
    ui().processEvents();
    m_client->setAccount(m_settings.host, m_settings.ftpPort, m_settings.user, m_settings.password);
    try {
        m_client->connect();
    } catch (const FtpError&) {
        // A failed connect shows as not connected below.
    }
    if (!m_client->connected()) {
        ui().message(QStringLiteral("Connection Failure"), MessageKind::Error);
        m_timer2->stop();
        return false;
    }
    m_timer2->start();
    return true;
}

bool FtpSession::logonIfNeeded()
{
    // On failure ftp_logon may already have shown "Connection Failure", so two messages appear.
    // Only kConnectError shows when accountCheck refused.
    if (!m_client->connected())
        ftp_logon();
    if (m_client->connected())
        return true;
    ui().message(kConnectError, MessageKind::Error);
    return false;
}

bool FtpSession::testConnection()
{
    const bool connected = test_connection(m_client.get(), m_settings);
    // A probe that logged on is closed by the inactivity timer like any other logon.
    if (connected)
        restartTimer2();
    return connected;
}

void FtpSession::ensureDirectory(const QString& remoteDir)
{
    try {
        m_client->changeDirectory(remoteDir);
        return;
    } catch (const FtpError&) {
        // A refused change on a live connection may mean the directory is missing. A lost
        // connection is rethrown, because making the directory could not succeed.
        if (!m_client->connected())
            throw;
    }
    // If the server refuses to make it, this throws and the second change is never tried.
    m_client->makeDirectory(remoteDir);
    m_client->changeDirectory(remoteDir);
}

QString FtpSession::ensureDiverDirectory(const QString& userName, const QString& email)
{
    const QStringList levels = diverLevels(userName, email);
    if (levels.isEmpty())
        throw FtpError(QStringLiteral("\"%1\" cannot name a directory on the server.").arg(userName));
    // Example: levels {"a","b"} ensure RemoteUserData, then RemoteUserData/a, then
    // RemoteUserData/a/b; the last one is returned.
    QString dir = QLatin1String(RemoteUserData);
    ensureDirectory(dir);
    for (const QString& level : levels) {
        dir += QLatin1Char('/') + level;
        ensureDirectory(dir);
    }
    return dir;
}

void FtpSession::restartTimer2()
{
    m_timer2->stop();
    m_timer2->start();
}

void FtpSession::FTP1Status(const QString& text)
{
    restartTimer2();
    ui().setStatus(QStringLiteral("Status: ") + text);
    write_debug_message(QStringLiteral("TMain.FTP1Status"), text);
}

void FtpSession::FTP1Error(int number, const QString& text)
{
    (void)number;
    write_debug_message(QStringLiteral("TMain.FTP1Error"), text);
    ui().setStatus(QStringLiteral("Error: ") + text);
    // The client has already closed before this event. The flag stops the caller's loop, and
    // Timer2Timer stops the timer and resets the status line.
    setCancel(true);
    Timer2Timer();
}

void FtpSession::FTP1Failure(bool& handled)
{
    write_debug_message(QStringLiteral("TMain.FTP1Failure"), QStringLiteral("Failure"));
    ui().setStatus(QStringLiteral("Transfer Failure : Aborting"));
    handled = true;
    setCancel(true);
    Timer2Timer();
}

void FtpSession::FTP1Packet(qint64 done, qint64 total, bool sending)
{
    restartTimer2();
    if (m_progress)
        m_progress->showProgress(done, total);
    ui().setStatus((sending ? QStringLiteral("Sending ") : QStringLiteral("Receiving ")) + QString::number(done) +
                   QStringLiteral(" out of ") + QString::number(total));
    letEventsRun();
}

void FtpSession::FTP1Waiting()
{
    letEventsRun();
}

void FtpSession::letEventsRun()
{
    // The transfer runs inside the client: letting pending messages run here keeps the
    // window live and lets the Cancel button reach the transfer.
    ui().processEvents();
    // Only a cancel given while a transfer runs stops it; a flag left set from before is
    // the business of the loop that tests it. A command (logon, directory) ends within its
    // own time limit.
    if (m_transferring && cancelRequested() && !m_cancelledBefore)
        m_client->abort();
}

void FtpSession::FTP1TransactionStart()
{
    // The window's Cancel shows first: a long operation that begins clears the flag.
    if (m_progress)
        m_progress->beginTransfer();
    // While the flag was already set at this point, letEventsRun never aborts this transfer.
    m_cancelledBefore = cancelRequested();
    m_transferring = true;
    restartTimer2();
}

void FtpSession::FTP1TransactionStop()
{
    m_transferring = false;
    restartTimer2();
    if (m_progress)
        m_progress->hideProgress();
}

void FtpSession::Timer2Timer()
{
    if (m_client->connected()) {
        // An FtpError from disconnect is swallowed, so the timer still stops and the status line
        // resets.
        try {
            m_client->disconnect();
        } catch (const FtpError&) {
        }
    }
    m_timer2->stop();
    ui().setStatus(kPressF1);
}

} // namespace zaf::server
