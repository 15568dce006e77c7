#pragma once

#include "server/server_settings.h"

#include <QString>
#include <QTemporaryDir>

namespace zaf::test {

/// The server kit's file area, run for a test: started from the kit's own start script in a
/// directory of its own on a free port, stopped with its stop script when it goes.
class FtpKit {
public:
    FtpKit();
    ~FtpKit();
    FtpKit(const FtpKit&) = delete;
    FtpKit& operator=(const FtpKit&) = delete;

    /// Whether the server runs; `error` says why not.
    bool running() const { return m_running; }
    QString error() const { return m_error; }
    int port() const { return m_port; }
    /// The kit directory the server runs from (its pid file and log are there).
    QString directory() const { return m_dir.path(); }
    /// Where a remote path ("/home/zaf/...") lives on this computer.
    QString localPath(const QString& remotePath) const;
    /// Writes a file into the file area as the club would, outside the account's rights.
    void putFile(const QString& remotePath, const QByteArray& bytes) const;
    void stop();
    /// Stops the server process where it stands (SIGSTOP): connections stay open and
    /// nothing more is read or written on them until thaw(). False when it could not.
    bool freeze();
    void thaw();
    /// The server's process id; 0 when it is not known.
    int serverPid() const;
    /// Runs the kit's start script again on the same port; its exit code.
    int restart();

private:
    QTemporaryDir m_dir;
    int m_port = 0;
    bool m_running = false;
    bool m_frozen = false;
    QString m_error;
};

/// A TCP port on 127.0.0.1 that nothing listens on at the moment; 0 when none was found.
int freeLocalPort();

/// One kit for the tests that only read and write files in it, started on first use and
/// stopped when the test program ends.
FtpKit& sharedFtpKit();

/// The settings that name the kit's file area with the kit's account.
inline server::ServerSettings kitSettings(const FtpKit& kit)
{
    server::ServerSettings s = server::ServerSettings::defaults();
    s.ftpPort = kit.port();
    return s;
}

/// Makes the Qt event loop's timers usable in tests without an application object.
void ensureCoreApplication();

} // namespace zaf::test

/// Skips a test when the kit's file area cannot be started at all.
#define ZAF_REQUIRE_FTP_KIT(kit)                                                                    \
    do {                                                                                           \
        if (!(kit).running())                                                                      \
            GTEST_SKIP() << "the server kit's file area cannot be started: "                       \
                         << (kit).error().toStdString();                                           \
    } while (0)
