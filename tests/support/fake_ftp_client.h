/*
 * Stands in for the FTP client by mapping each remote path onto a directory under root, so tests
 * can inspect the files and the calls that were made. A connection is live only after connect()
 * while reachable is true, and each transfer and directory call throws an FtpError when it is not.
 * failUpload lets a test pick uploads to fail, and such a failure also drops the connection, as an
 * aborted transfer would.
 */
#pragma once

#include "server/ftp_client.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <functional>

namespace zaf::test {

/// A file server in a local directory: remote "/a/b" is `root`/a/b. Records what it was
/// asked to do and can be told to refuse connecting or to fail a transfer.
class FakeFtpClient : public server::FtpClient {
public:
    explicit FakeFtpClient(QString rootDir) : root(std::move(rootDir)) {}

    void setAccount(const QString& h, int p, const QString& u, const QString& pw) override
    {
        host = h, port = p, user = u, password = pw;
    }
    void setTimeout(int ms) override { timeouts << ms; }
    // An unreachable server leaves the client disconnected, yet the attempt still counts.
    void connect() override { m_connected = reachable; ++connects; }
    void disconnect() override { m_connected = false; }
    bool connected() const override { return m_connected; }
    void abort() override {}
    void changeDirectory(const QString& dir) override
    {
        requireConnected();
        if (!QFileInfo(local(dir)).isDir())
            throw server::FtpError(QStringLiteral("550 No such directory"));
        m_cwd = dir;
    }
    void makeDirectory(const QString& dir) override
    {
        requireConnected();
        // Recorded before the attempt, so a directory that cannot be created still appears in
        // made.
        made << dir;
        if (!QDir().mkdir(local(dir)))
            throw server::FtpError(QStringLiteral("550 Cannot create"));
    }
    void setBinary() override { binary = true; }
    void upload(const QString& localPath, const QString& remotePath) override
    {
        requireConnected();
        if (failUpload && failUpload(remotePath)) {
            m_connected = false;
            throw server::FtpError(QStringLiteral("426 Transfer aborted"));
        }
        // QFile::copy refuses to overwrite, so an existing file is removed first; download does
        // the same for its local target.
        QFile::remove(local(remotePath));
        if (!QFile::copy(localPath, local(remotePath)))
            throw server::FtpError(QStringLiteral("553 Cannot store"));
        // Only completed uploads are listed.
        uploads << remotePath;
    }
    void download(const QString& remotePath, const QString& localPath) override
    {
        requireConnected();
        QFile::remove(localPath);
        if (!QFile::copy(local(remotePath), localPath))
            throw server::FtpError(QStringLiteral("550 No such file"));
    }

    /// The local file behind a remote path.
    QString local(const QString& remote) const { return root + remote; }

    QString root;
    bool reachable = true;
    std::function<bool(const QString& remotePath)> failUpload;
    QString host, user, password;
    int port = 0;
    int connects = 0;
    bool binary = false;
    QList<int> timeouts;
    QStringList made, uploads;

private:
    void requireConnected() const
    {
        if (!m_connected)
            throw server::FtpError(QStringLiteral("Not connected"));
    }
    bool m_connected = false;
    QString m_cwd;
};

} // namespace zaf::test
