#include "server/curl_ftp_client.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <curl/curl.h>
#include <filesystem>
#include <optional>

namespace zaf::server {
namespace {

// What the server answered "no" to: the connection is still good and the caller decides.
bool refusedByServer(CURLcode code)
{
    switch (code) {
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_UPLOAD_FAILED:
    case CURLE_QUOTE_ERROR:
        return true;
    default:
        return false;
    }
}

// How long one look at the connections lasts before the waiting event runs again: short
// enough that the window redraws and a Cancel is seen without delay, long enough not to spin.
constexpr int kEventSliceMs = 50;

struct GlobalInit {
    GlobalInit() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

void initCurl()
{
    static GlobalInit once;
    (void)once;
}

} // namespace

struct CurlFtpClient::Impl {
    CurlFtpClient& owner;
    CURL* curl = nullptr;
    // Runs each request in slices, so the waiting event runs even while nothing moves; it
    // keeps the open control connection between requests.
    CURLM* multi = nullptr;
    QString host;
    int port = 21;
    QByteArray user;
    QByteArray password;
    int timeout = 0;
    bool connected = false;
    bool aborting = false;
    bool busy = false;
    bool closePending = false;
    bool sending = false;
    FtpReportLevel level = FtpReportLevel::None;
    QString cwd = QStringLiteral("/");
    QFile* file = nullptr;
    qint64 lastDone = -1;
    char errorText[CURL_ERROR_SIZE] = {};

    explicit Impl(CurlFtpClient& o) : owner(o) { initCurl(); }
    ~Impl() { close(); }

    void close()
    {
        connected = false;
        // Asked from an event while a request runs (the inactivity timer, an error handler):
        // the request is stopped and the handle let go once the library has returned.
        if (busy) {
            aborting = true;
            closePending = true;
            return;
        }
        if (multi)
            curl_multi_cleanup(multi); // sends QUIT on a connection still open
        multi = nullptr;
        if (curl)
            curl_easy_cleanup(curl);
        curl = nullptr;
    }

    void status(const QString& text)
    {
        if (owner.events.status)
            owner.events.status(text);
    }

    QString absolute(const QString& remote) const
    {
        const QString path = remote.startsWith(QLatin1Char('/')) ? remote : cwd + QLatin1Char('/') + remote;
        return QDir::cleanPath(path);
    }

    // An absolute remote path as a URL: "%2F" keeps it absolute rather than below the
    // login directory; each level is escaped on its own (names hold blanks).
    QByteArray url(const QString& absolutePath, bool directory) const
    {
        QByteArray out = "ftp://";
        out += host.contains(QLatin1Char(':')) ? "[" + host.toUtf8() + "]" : host.toUtf8();
        out += ':' + QByteArray::number(port) + "/%2F";
        const QStringList levels = absolutePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < levels.size(); ++i) {
            if (i > 0)
                out += '/';
            out += QUrl::toPercentEncoding(levels[i]);
        }
        if (directory && !levels.isEmpty())
            out += '/';
        return out;
    }

    void prepare(const QByteArray& address)
    {
        if (!curl)
            curl = curl_easy_init();
        if (!curl)
            throw FtpError(QStringLiteral("The file transfer client could not be created."));
        curl_easy_reset(curl); // keeps the open connection; forgets the last command's options
        curl_easy_setopt(curl, CURLOPT_URL, address.constData());
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
        curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
        curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
        curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Impl::progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
        if (level == FtpReportLevel::Trace) {
            curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, &Impl::dialogue);
            curl_easy_setopt(curl, CURLOPT_DEBUGDATA, this);
            curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
        }
        // Every request is bounded: a server that does not answer, does not connect back or
        // stops moving bytes is given up instead of holding the transfer.
        const long connectMs = timeout > 0 ? long(timeout) : FtpWaits::ConnectSeconds * 1000;
        const long responseSeconds = timeout > 0 ? long((timeout + 999) / 1000) : FtpWaits::ResponseSeconds;
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
        curl_easy_setopt(curl, CURLOPT_ACCEPTTIMEOUT_MS, connectMs);
        curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, responseSeconds);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, FtpWaits::StallSeconds);
        errorText[0] = 0;
        aborting = false;
        lastDone = -1;
    }

    QString errorMessage(CURLcode code) const
    {
        const QString detail = QString::fromUtf8(errorText).trimmed();
        return detail.isEmpty() ? QString::fromUtf8(curl_easy_strerror(code)) : detail;
    }

    // One request on the open connection, guarded against a second request started from
    // an event handler while this one still runs. The waiting event runs between slices
    // whether or not bytes move, so the window stays live and an abort asked by it (Cancel)
    // ends the request within a slice.
    CURLcode perform()
    {
        if (busy)
            throw FtpError(QStringLiteral("Another file transfer is still running."));
        if (!multi)
            multi = curl_multi_init();
        if (!multi)
            throw FtpError(QStringLiteral("The file transfer client could not be created."));
        busy = true;
        curl_multi_add_handle(multi, curl);
        CURLcode code = CURLE_OK;
        for (;;) {
            int running = 0;
            if (curl_multi_perform(multi, &running) != CURLM_OK) {
                code = CURLE_FAILED_INIT;
                break;
            }
            if (const std::optional<CURLcode> done = finished()) {
                code = *done;
                break;
            }
            if (running == 0) { // ended without saying how: taken as a broken transfer
                code = CURLE_RECV_ERROR;
                break;
            }
            if (aborting) {
                code = CURLE_ABORTED_BY_CALLBACK;
                break;
            }
            curl_multi_poll(multi, nullptr, 0, kEventSliceMs, nullptr);
            if (owner.events.waiting)
                owner.events.waiting();
        }
        // Taken out before its end, the request's connection is closed, never reused.
        curl_multi_remove_handle(multi, curl);
        busy = false;
        if (closePending) {
            closePending = false;
            close();
        }
        return code;
    }

    // The result of this client's request once the library has ended it.
    std::optional<CURLcode> finished()
    {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left))
            if (message->msg == CURLMSG_DONE && message->easy_handle == curl)
                return message->data.result;
        return std::nullopt;
    }

    void requireConnection() const
    {
        if (!connected)
            throw FtpError(QStringLiteral("Not connected to the file server."));
    }

    // A command that did not transfer a file: refused, or the connection is gone.
    void commandResult(CURLcode code)
    {
        if (code == CURLE_OK)
            return;
        const QString text = errorMessage(code);
        if (!refusedByServer(code)) {
            close();
            if (owner.events.error)
                owner.events.error(int(code), text);
        }
        throw FtpError(text);
    }

    // A transfer that did not end well.
    void transferResult(CURLcode code)
    {
        if (code == CURLE_OK)
            return;
        const QString text = errorMessage(code);
        if (!refusedByServer(code)) {
            close();
            bool handled = false;
            if (owner.events.failure)
                owner.events.failure(handled);
        }
        throw FtpError(text);
    }

    static int progress(void* self, curl_off_t downTotal, curl_off_t downNow, curl_off_t upTotal, curl_off_t upNow)
    {
        auto* d = static_cast<Impl*>(self);
        if (d->aborting)
            return 1;
        const qint64 done = d->sending ? upNow : downNow;
        qint64 total = d->sending ? upTotal : downTotal;
        if (d->file && d->sending)
            total = d->file->size();
        if (done != d->lastDone && (done > 0 || total > 0)) {
            d->lastDone = done;
            if (d->owner.events.packet)
                d->owner.events.packet(done, total, d->sending);
        }
        return d->aborting ? 1 : 0;
    }

    static int dialogue(CURL*, curl_infotype type, char* data, size_t size, void* self)
    {
        if (type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT)
            return 0;
        auto* d = static_cast<Impl*>(self);
        QString line = QString::fromUtf8(data, qsizetype(size)).trimmed();
        if (line.startsWith(QLatin1String("PASS ")))
            line = QStringLiteral("PASS ****");
        if (!line.isEmpty())
            d->status(line);
        return 0;
    }

    static size_t writeData(char* data, size_t size, size_t count, void* self)
    {
        auto* d = static_cast<Impl*>(self);
        const qint64 wanted = qint64(size * count);
        return d->file->write(data, wanted) == wanted ? size * count : 0;
    }

    static size_t readData(char* data, size_t size, size_t count, void* self)
    {
        auto* d = static_cast<Impl*>(self);
        const qint64 got = d->file->read(data, qint64(size * count));
        return got < 0 ? CURL_READFUNC_ABORT : size_t(got);
    }

    void transactionStart()
    {
        if (owner.events.transactionStart)
            owner.events.transactionStart();
    }

    void transactionStop()
    {
        if (owner.events.transactionStop)
            owner.events.transactionStop();
    }
};

CurlFtpClient::CurlFtpClient() : d(std::make_unique<Impl>(*this)) {}

CurlFtpClient::~CurlFtpClient() = default;

void CurlFtpClient::setAccount(const QString& host, int port, const QString& user, const QString& password)
{
    if (host != d->host || port != d->port || user.toUtf8() != d->user || password.toUtf8() != d->password)
        d->close();
    d->host = host;
    d->port = port;
    d->user = user.toUtf8();
    d->password = password.toUtf8();
}

void CurlFtpClient::setTimeout(int milliseconds)
{
    d->timeout = qMax(0, milliseconds);
}

void CurlFtpClient::connect()
{
    if (d->connected)
        return;
    d->close();
    d->status(QStringLiteral("Connecting to %1").arg(d->host));
    d->prepare(d->url(QStringLiteral("/"), true));
    curl_easy_setopt(d->curl, CURLOPT_NOBODY, 1L);
    const CURLcode code = d->perform();
    if (code != CURLE_OK || !d->curl) {
        d->status(QStringLiteral("Connection failed: %1").arg(d->errorMessage(code)));
        d->close();
        return;
    }
    d->connected = true;
    d->cwd = QStringLiteral("/");
    d->status(QStringLiteral("Connected to %1").arg(d->host));
}

void CurlFtpClient::disconnect()
{
    const bool was = d->connected;
    d->close();
    if (was)
        d->status(QStringLiteral("Disconnected"));
}

bool CurlFtpClient::connected() const
{
    return d->connected;
}

void CurlFtpClient::abort()
{
    if (d->busy)
        d->aborting = true;
}

void CurlFtpClient::changeDirectory(const QString& remoteDir)
{
    d->requireConnection();
    const QString path = d->absolute(remoteDir);
    d->prepare(d->url(path, true));
    curl_easy_setopt(d->curl, CURLOPT_NOBODY, 1L);
    d->commandResult(d->perform());
    d->cwd = path;
}

void CurlFtpClient::makeDirectory(const QString& remoteDir)
{
    d->requireConnection();
    const QString path = d->absolute(remoteDir);
    // The command goes on the connection as it stands; the request itself names the root,
    // which every account can reach.
    d->prepare(d->url(QStringLiteral("/"), true));
    curl_easy_setopt(d->curl, CURLOPT_NOBODY, 1L);
    const QByteArray command = "MKD " + path.toUtf8();
    curl_slist* quote = curl_slist_append(nullptr, command.constData());
    curl_easy_setopt(d->curl, CURLOPT_QUOTE, quote);
    const CURLcode code = d->perform();
    curl_easy_setopt(d->curl, CURLOPT_QUOTE, nullptr);
    curl_slist_free_all(quote);
    d->commandResult(code);
}

void CurlFtpClient::setBinary()
{
    // Every transfer is made as an image ("TYPE I"); nothing is converted on the way.
}

void CurlFtpClient::upload(const QString& localPath, const QString& remotePath)
{
    d->requireConnection();
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly))
        throw FtpError(QStringLiteral("Cannot read %1: %2").arg(localPath, file.errorString()));
    d->prepare(d->url(d->absolute(remotePath), false));
    curl_easy_setopt(d->curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(d->curl, CURLOPT_READFUNCTION, &Impl::readData);
    curl_easy_setopt(d->curl, CURLOPT_READDATA, d.get());
    curl_easy_setopt(d->curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    d->file = &file;
    d->sending = true;
    d->transactionStart();
    const CURLcode code = d->perform();
    d->file = nullptr;
    d->sending = false;
    d->transactionStop();
    d->transferResult(code);
}

void CurlFtpClient::download(const QString& remotePath, const QString& localPath)
{
    d->requireConnection();
    const QString partial = localPath + QStringLiteral(".part");
    QFile file(partial);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw FtpError(QStringLiteral("Cannot write %1: %2").arg(localPath, file.errorString()));
    d->prepare(d->url(d->absolute(remotePath), false));
    curl_easy_setopt(d->curl, CURLOPT_WRITEFUNCTION, &Impl::writeData);
    curl_easy_setopt(d->curl, CURLOPT_WRITEDATA, d.get());
    d->file = &file;
    d->sending = false;
    d->transactionStart();
    CURLcode code = d->perform();
    d->file = nullptr;
    if (code == CURLE_OK && !file.flush())
        code = CURLE_WRITE_ERROR;
    file.close();
    d->transactionStop();
    if (code == CURLE_OK) {
        // Replacing in one step: the old copy stays whole until the new one takes its place.
        std::error_code failed;
        std::filesystem::rename(QFile::encodeName(partial).toStdString(), QFile::encodeName(localPath).toStdString(),
                                failed);
        if (failed) {
            QFile::remove(partial);
            throw FtpError(QStringLiteral("Cannot write %1").arg(localPath));
        }
        return;
    }
    QFile::remove(partial);
    d->transferResult(code);
}

void CurlFtpClient::setReportLevel(FtpReportLevel level)
{
    d->level = level;
}

QString CurlFtpClient::currentDirectory() const
{
    return d->cwd;
}

} // namespace zaf::server
