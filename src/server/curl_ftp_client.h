#pragma once

#include "server/ftp_client.h"

#include <memory>

namespace zaf::server {

/// The file transfer client on libcurl. Data connections are active: the server connects
/// back to the address the control connection uses. The control connection stays open
/// between calls until disconnect(). Relative remote paths are taken from the directory of
/// the last successful changeDirectory().
///
/// A command the server refuses (a missing file, no permission) throws FtpError and leaves
/// the connection up. A transfer that breaks (connection lost, time-out, aborted, the local
/// file not writable) reports the failure event and throws; a directory command that loses
/// the connection reports the error event and throws. Either way the client counts as
/// disconnected afterwards. A download lands in a temporary file beside the target first, so
/// a broken transfer never leaves a part of a file where the whole one belongs.
class CurlFtpClient : public FtpClient {
public:
    CurlFtpClient();
    ~CurlFtpClient() override;
    CurlFtpClient(const CurlFtpClient&) = delete;
    CurlFtpClient& operator=(const CurlFtpClient&) = delete;

    void setAccount(const QString& host, int port, const QString& user, const QString& password) override;
    void setTimeout(int milliseconds) override;
    void connect() override;
    void disconnect() override;
    bool connected() const override;
    void abort() override;
    void changeDirectory(const QString& remoteDir) override;
    void makeDirectory(const QString& remoteDir) override;
    void setBinary() override;
    void upload(const QString& localPath, const QString& remotePath) override;
    void download(const QString& remotePath, const QString& localPath) override;
    void setReportLevel(FtpReportLevel level) override;

    /// The directory relative remote paths start from ("/" after a connect).
    QString currentDirectory() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace zaf::server
