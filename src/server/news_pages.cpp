/*
 * Builds the news, alert and message-of-the-day addresses from the server settings. It fetches a
 * page with libcurl while the window stays responsive, and reads an identifier from a page's
 * visible text.
 */
#include "server/news_pages.h"

#include "core/cancel_flag.h"
#include "core/ui.h"

#include <QRegularExpression>
#include <QUrl>
#include <curl/curl.h>

namespace zaf::server {
namespace {

// Appends each chunk to the QByteArray given as write data. Returning the full byte count tells
// libcurl the chunk was taken; any other value aborts the transfer.
size_t collect(char* data, size_t size, size_t count, void* sink)
{
    static_cast<QByteArray*>(sink)->append(data, qsizetype(size * count));
    return size * count;
}

// Runs while the page loads: the window's events, and the diver's Cancel.
int keepAlive(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    ui().processEvents();
    // A nonzero return makes libcurl abort the transfer, so Cancel ends fetchPage with nullopt.
    return cancelRequested() ? 1 : 0;
}

} // namespace

NewsPages NewsPages::on(const ServerSettings& settings)
{
    const QString base = settings.webAddress() + QStringLiteral("zaf/");
    // The alert page's name carries the program version, with its space encoded as %20.
    return {base + QStringLiteral("news.html"), base + QStringLiteral("alert_Beta%200.67.html"),
            base + QStringLiteral("motd.html")};
}

std::optional<QString> fetchPage(const QString& address, int boundMs)
{
    const QUrl url(address);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return std::nullopt;
    CURL* curl = curl_easy_init();
    if (!curl)
        return std::nullopt;
    QByteArray body;
    const QByteArray target = url.toEncoded();
    curl_easy_setopt(curl, CURLOPT_URL, target.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(boundMs));
    // An HTTP status of 400 or above counts as a failure, so an error page's body is never
    // returned as the page.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    // libcurl calls the progress callback only when progress is enabled.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, keepAlive);
    // A news page is a few kilobytes; anything far larger is not one.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(4 * 1024 * 1024));
    const CURLcode result = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    // Cleanup runs before the result is checked, so the handle is freed on every path after init.
    if (result != CURLE_OK)
        return std::nullopt;
    return QString::fromUtf8(body);
}

std::optional<QString> pageIdentifier(const QString& html, const QString& marker)
{
    // A note to whoever edits the page may name the marker too; only the shown text counts.
    static const QRegularExpression comment(QStringLiteral("<!--.*?-->"), QRegularExpression::DotMatchesEverythingOption);
    const QString shown = QString(html).remove(comment);
    const qsizetype at = shown.indexOf(marker);
    if (at < 0)
        return std::nullopt;
    // Skips the marker and the three characters after it, then takes ten. For marker "ID" in "ID :
    // ABCDEFGHIJKL" the result is "ABCDEFGHIJ"; mid shortens it at the end of the text.
    return shown.mid(at + marker.size() + 3, 10);
}

} // namespace zaf::server
