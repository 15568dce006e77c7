/*
 * Runs the server kit's file area for tests through its shell scripts. The constructor picks a
 * free loopback port and starts the kit in a temporary directory, and stop(), which the destructor
 * also runs, ends it. The server's pid comes from the pid file the kit leaves in that directory,
 * and freeze and thaw use it to suspend and resume the process with signals.
 */
#include "support/ftp_kit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

namespace zaf::test {
namespace {

QString kitScript(const char* name)
{
    // ZAF_SOURCE_DIR joins the literal as a string, so the scripts are found in the source tree
    // wherever the tests run.
    return QStringLiteral(ZAF_SOURCE_DIR "/tools/server_kit/ftp/") + QLatin1String(name);
}

} // namespace

int freeLocalPort()
{
    // Binding to port 0 lets the system pick an unused port, which getsockname reads back. The
    // socket is closed again so the server can take the port, which leaves a gap in which another
    // process may grab it.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

FtpKit::FtpKit()
{
    // Without a directory there is nowhere to run the kit, so running stays false and this becomes
    // the error.
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary directory");
        return;
    }
    // A port another test took between the probe and the start is tried again.
    for (int attempt = 0; attempt < 3 && !m_running; ++attempt) {
        m_port = freeLocalPort();
        QProcess start;
        start.start(kitScript("start.sh"), {m_dir.path(), QString::number(m_port)});
        // A script still running after 30 seconds counts as failed and is killed before the next
        // attempt on a new port.
        if (!start.waitForFinished(30000)) {
            m_error = QStringLiteral("the start script did not finish");
            start.kill();
            continue;
        }
        // Success needs a normal exit with code 0; otherwise the script's standard error becomes
        // the reason.
        m_running = start.exitStatus() == QProcess::NormalExit && start.exitCode() == 0;
        if (!m_running)
            m_error = QString::fromLocal8Bit(start.readAllStandardError()).trimmed();
    }
}

FtpKit::~FtpKit()
{
    stop();
}

int FtpKit::serverPid() const
{
    QFile pidFile(m_dir.path() + QStringLiteral("/ftp.pid"));
    // Returns 0 when the kit is not running or the pid file cannot be read.
    return m_running && pidFile.open(QIODevice::ReadOnly) ? pidFile.readAll().trimmed().toInt() : 0;
}

bool FtpKit::freeze()
{
    const int pid = serverPid();
    m_frozen = pid > 0 && ::kill(pid, SIGSTOP) == 0;
    return m_frozen;
}

void FtpKit::thaw()
{
    if (m_frozen)
        ::kill(serverPid(), SIGCONT);
    m_frozen = false;
}

void FtpKit::stop()
{
    thaw(); // a stopped process would not see the stop script's signal
    if (!m_running)
        return;
    // m_running is cleared after the script, so a second stop, as from the destructor after an
    // explicit one, does nothing.
    QProcess::execute(kitScript("stop.sh"), {m_dir.path()});
    m_running = false;
}

int FtpKit::restart()
{
    const int code = QProcess::execute(kitScript("start.sh"), {m_dir.path(), QString::number(m_port)});
    m_running = code == 0;
    return code;
}

QString FtpKit::localPath(const QString& remotePath) const
{
    // For example, remote "/home/zaf/a.txt" maps to <dir>/ftp/home/zaf/a.txt.
    return m_dir.path() + QStringLiteral("/ftp") + remotePath;
}

void FtpKit::putFile(const QString& remotePath, const QByteArray& bytes) const
{
    const QString path = localPath(remotePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

FtpKit& sharedFtpKit()
{
    // Started on the first call and stopped by its destructor when static objects are destroyed at
    // program exit.
    static FtpKit kit;
    return kit;
}

void ensureCoreApplication()
{
    if (QCoreApplication::instance())
        return;
    // QCoreApplication keeps referring to argc and argv, so they are statics that outlive it; the
    // application itself is never deleted.
    static int argc = 1;
    static char name[] = "tests_server";
    static char* argv[] = {name, nullptr};
    static auto* app = new QCoreApplication(argc, argv);
    (void)app;
}

} // namespace zaf::test
