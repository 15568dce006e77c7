/*
 * Uploads the local site to the server over FTP and records the publication. publishWebSite tests
 * the connection, turns Quick Synchronization off for the whole run through QuickSyncOff, logs on
 * and makes the diver's remote directory. sendFiles then copies each file into the work file,
 * rewriting picture paths in pages, and uploads it. Only a complete send is noted in the Feedback
 * table through the server session, and the status line tells how publishing ended.
 */
#include "web/site_publisher.h"

#include "core/cancel_flag.h"
#include "core/clock.h"
#include "core/config_record.h"
#include "core/progress.h"
#include "core/ui.h"
#include "core/version.h"
#include "server/ftp_session.h"
#include "server/server_session.h"
#include "server/server_statements.h"
#include "web/site_paths.h"

#include <QDir>
#include <QFile>

namespace zaf::web {

namespace {

/// Prepares one file of the site in the work file: a copy, its picture links rewritten when
/// it is a page. The text of the failure, empty when it worked.
QString prepareWorkFile(const QString& source, const QString& workFile, bool page)
{
    QFile in(source);
    // Each failure returns the error text of the file that failed, which the caller shows.
    if (!in.open(QIODevice::ReadOnly))
        return in.errorString();
    const QByteArray bytes = in.readAll();
    QFile out(workFile);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return out.errorString();
    // The flush makes a failed write of buffered bytes show up before the upload reads the work
    // file.
    if (out.write(page ? publishedPage(bytes) : bytes) < 0 || !out.flush())
        return out.errorString();
    return {};
}

/// Sends the files; false when it stopped early (Cancel, or a file that could not be read
/// or sent, the diver told).
bool sendFiles(const QString& siteDirectory, const QString& remoteDirectory, server::FtpSession& files,
               Progress& progress)
{
    // Hidden files are sent too, in name order; subdirectories are not.
    QStringList names = QDir(siteDirectory).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    names.removeAll(kWorkFile);
    // A page being written when the program stopped is no page of the site.
    names.removeIf([](const QString& name) { return name.endsWith(kPartialPageSuffix); });
    const QString workFile = siteDirectory + kWorkFile;
    // The total is at least 1, so an empty directory still gives a valid count.
    progress.setCount(0, std::max<qsizetype>(1, names.size()));
    bool complete = true;
    for (qsizetype i = 0; i < names.size() && complete; ++i) {
        if (cancelRequested()) {
            complete = false;
            break;
        }
        progress.setCount(i + 1, std::max<qsizetype>(1, names.size()));
        const QString failure =
            prepareWorkFile(siteDirectory + names[i], workFile, names[i].toLower().contains(QLatin1String(".htm")));
        if (!failure.isEmpty()) {
            ui().message(failure, MessageKind::Error);
            complete = false;
            break;
        }
        try {
            // Every file is uploaded from the same work file, which the next file overwrites.
            files.client().upload(workFile, remoteDirectory + QLatin1Char('/') + names[i]);
        } catch (const server::FtpError& e) {
            // An FTP error during a cancel is not shown; either way the loop ends because complete
            // is false.
            if (!cancelRequested())
                ui().message(e.text(), MessageKind::Error);
            complete = false;
        }
    }
    // The work file is removed however the loop ended.
    QFile::remove(workFile);
    return complete && !cancelRequested();
}

bool notePublication(server::ServerSession& session)
{
    if (!session.ensureConnected())
        return false;
    // One Feedback row records the user, the time, the program version and the publication memo,
    // with values passed through the session's escaper.
    const QString statement = server::insertInto(
        QStringLiteral("Feedback"),
        {QStringLiteral("Name"), QStringLiteral("Email"), QStringLiteral("SubmitDateTime"), QStringLiteral("ZAFVersion"),
         QStringLiteral("Memo")},
        {config().userName, config().userEmail, clock().now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
         versionText(), kPublicationMemo},
        session.escaper());
    return session.sendStatement(statement);
}

/// "Quick Synchronization with Server" is off for as long as this lives, however publishing ends.
class QuickSyncOff {
public:
    explicit QuickSyncOff(const std::function<void(bool)>& set)
        : m_set(set)
    {
        // An empty setter makes this guard do nothing.
        if (m_set)
            m_set(false);
    }
    ~QuickSyncOff()
    {
        if (m_set)
            m_set(true);
    }
    QuickSyncOff(const QuickSyncOff&) = delete;
    QuickSyncOff& operator=(const QuickSyncOff&) = delete;

private:
    std::function<void(bool)> m_set;
};

} // namespace

QByteArray publishedPage(const QByteArray& page)
{
    QByteArray published = page;
    // Every occurrence of the picture path prefix is rewritten, so "../../../pictures/a.jpg"
    // becomes "../../a.jpg".
    return published.replace("../../../pictures/", "../../");
}

PublishOutcome publishWebSite(const QString& siteDirectory, PublishContext& context, Progress& progress)
{
    if (!context.files.testConnection())
        return PublishOutcome::Unreachable;
    // Quick Synchronization is turned off only after the connection test passes. It is turned back
    // on when this object goes out of scope, at any return or exception.
    const QuickSyncOff quickSyncOff(context.setQuickSyncEnabled);
    progress.setText(QStringLiteral("Sending web pages to the ZAF server"));
    // An existing connection is reused; otherwise a failed logon ends publishing.
    if (!context.files.connected() && !context.files.ftp_logon())
        return PublishOutcome::LogonFailed;
    const QString remote = context.files.ensureDiverDirectory(config().userName, config().userEmail);
    // Binary mode sends the page bytes unchanged.
    context.files.client().setBinary();
    const bool sent = sendFiles(siteDirectory, remote, context.files, progress);
    // Stopped remains the outcome when sending ended early, since only a complete send is noted.
    PublishOutcome outcome = PublishOutcome::Stopped;
    if (sent) {
        outcome = notePublication(context.session) ? PublishOutcome::Published : PublishOutcome::NotNoted;
        if (outcome == PublishOutcome::NotNoted)
            ui().message(QStringLiteral("Your web pages were sent, but the server could not note the publication: ")
                             + context.session.lastError(),
                         MessageKind::Warning);
    }
    // NotNoted still shows the published status, because the files were sent.
    ui().setStatus(sent ? kPublishedStatus : kPublishStoppedStatus);
    return outcome;
}

} // namespace zaf::web
