/*
 * Downloads shared pictures over the FTP session into the local pictures directory. Both public
 * downloads follow the same order: check the sharing switch, log on, enter the shared area in
 * binary mode and create the owner's directories. Then each picture is fetched and, through the
 * caller's callbacks, its Pictures record is copied when the local table lacks it. Errors go to
 * the debug trace and a message box rather than out of the class.
 */
#include "server/picture_download.h"

#include "core/cancel_flag.h"
#include "core/config_record.h"
#include "core/program_dir.h"
#include "core/trace.h"
#include "core/ui.h"
#include "server/ftp_session.h"
#include "server/server_paths.h"

#include <QDir>
#include <QFileInfo>

namespace zaf::server {
bool PictureDownload::makeOwnerDirectories(const QString& ownerName, const QString& ownerEmail)
{
    const QStringList levels = diverLevels(ownerName, ownerEmail);
    if (levels.isEmpty())
        return false;
    // mkpath also returns true when the directories already exist.
    return QDir().mkpath(picturesDirectory() + levels.join(QLatin1Char('/')));
}

bool PictureDownload::sharingOn()
{
    if (!config().enablePictureSharing) {
        ui().message(QStringLiteral("You must enable Picture Sharing to do a network download."));
        // showConfiguration is optional; without it the diver only sees the message.
        if (showConfiguration)
            showConfiguration();
        return false;
    }
    return true;
}

void PictureDownload::prepareDownloads(const QString& ownerName, const QString& ownerEmail)
{
    // A shared area that cannot be entered shows in the download's own message.
    try {
        m_session.ensureDirectory(QLatin1String(RemoteUserData));
        m_session.client().setBinary();
    } catch (const FtpError& error) {
        write_debug_message(QStringLiteral("TMain.download_picture"), error.text());
    }
    // Its false result is not checked here; fetch creates the file's own directory again before it
    // writes.
    makeOwnerDirectories(ownerName, ownerEmail);
}

PictureDownload::Outcome PictureDownload::fetch(const QString& storedName, const QString& missingMessage)
{
    const QString remote = remotePicturePath(storedName);
    const QString local = confinedPath(picturesDirectory(), storedName);
    // An empty path means a path helper refused the name. Nothing is fetched, and Refused is
    // returned without contacting the server.
    if (remote.isEmpty() || local.isEmpty()) {
        write_debug_message(QStringLiteral("TMain.download_picture"), QStringLiteral("refused: ") + storedName);
        ui().message(missingMessage, MessageKind::Error);
        return Outcome::Refused;
    }
    try {
        // A name may have levels of its own below the owner's directory.
        QDir().mkpath(QFileInfo(local).absolutePath());
        m_session.client().download(remote, local);
    } catch (const FtpError& error) {
        write_debug_message(QStringLiteral("TMain.download_picture"), error.text());
        ui().message(missingMessage, MessageKind::Error);
        return Outcome::Failed;
    }
    return Outcome::Downloaded;
}

void PictureDownload::fetchRecordIfMissing(const QString& storedName, const QString& ownerName,
                                           const QString& ownerEmail)
{
    const QString fileName = remoteName(storedName);
    if (fileName.isEmpty() || !fetchPictureRecord)
        return;
    // Without hasPictureRecord, the record is fetched every time.
    if (hasPictureRecord && hasPictureRecord(fileName))
        return;
    fetchPictureRecord(fileName, ownerName, ownerEmail);
}

PictureDownload::Outcome PictureDownload::downloadPicture(const QString& storedName, const QString& ownerName,
                                                          const QString& ownerEmail)
{
    if (!sharingOn())
        return Outcome::SharingOff;
    if (!m_session.logonIfNeeded())
        return Outcome::NotConnected;
    const QString missing = QStringLiteral("Error downloading picture.  It may no longer exist.");
    prepareDownloads(ownerName, ownerEmail);
    ui().setStatus(QStringLiteral("Downloading Picture"));
    const Outcome outcome = fetch(storedName, missing);
    ui().setStatus(QStringLiteral("Done."));
    // A failed download still asks for the record, but a refused name does not.
    if (outcome == Outcome::Downloaded || outcome == Outcome::Failed)
        fetchRecordIfMissing(storedName, ownerName, ownerEmail);
    return outcome;
}

int PictureDownload::downloadPictureList(const QString& pictureList, const QString& ownerName,
                                         const QString& ownerEmail, const std::function<void()>& afterEach)
{
    if (!sharingOn())
        return 0;
    ui().setStatus(QStringLiteral("Connecting to server."));
    if (!m_session.logonIfNeeded())
        return 0;
    prepareDownloads(ownerName, ownerEmail);
    ui().setStatus(QStringLiteral("Downloading Pictures"));

    const QString missing = QStringLiteral("Error downloading picture.  It may have been removed by the owner.");
    int arrived = 0;
    QString text = pictureList;
    // Lists with CRLF and with LF line ends split into the same lines.
    text.remove(QLatin1Char('\r'));
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString name = line.trimmed();
        // The first blank line ends the list, even when names follow it.
        if (name.isEmpty() || cancelRequested())
            break;
        // A transfer that broke has disconnected and set the cancel flag; a picture the
        // server does not have leaves the connection up for the next one.
        if (fetch(name, missing) == Outcome::Downloaded)
            ++arrived;
        ui().setStatus(QStringLiteral("Done."));
        // Runs whatever fetch returned, including Refused, unlike downloadPicture.
        // fetchRecordIfMissing itself returns early when remoteName gives an empty name.
        fetchRecordIfMissing(name, ownerName, ownerEmail);
        if (afterEach)
            afterEach();
    }
    // Counts only downloaded pictures; refused and failed ones are left out.
    return arrived;
}

} // namespace zaf::server
