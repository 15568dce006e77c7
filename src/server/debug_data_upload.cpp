/*
 * Sends a local trace copy into the diver's server directory, logging on first when needed. The
 * session makes each directory level, the client uploads, and the copy is deleted only once the
 * upload returns without throwing.
 */
#include "server/debug_data_upload.h"

#include "core/day_count.h"
#include "core/number_format.h"
#include "core/trace.h"
#include "core/ui.h"
#include "server/ftp_session.h"

#include <QFile>

namespace zaf::server {

bool uploadDebugData(FtpSession& session, const QString& localCopy, const QString& userName,
                     const QString& userEmail, const std::function<void()>& recordFeedback)
{
    if (!session.connected())
        session.ftp_logon();
    if (!session.connected())
        return false;
    bool sent = false;
    try {
        const QString dir = session.ensureDiverDirectory(userName, userEmail);
        session.client().setBinary();
        if (QFile::exists(localCopy)) {
            const QString name = QStringLiteral("ZAF_Debug") + floatToText(nowDayCount()) + QStringLiteral(".DB");
            session.client().upload(localCopy, dir + QLatin1Char('/') + name);
            QFile::remove(localCopy);
            sent = true;
        }
    } catch (const FtpError& error) {
        write_debug_message(QStringLiteral("TMain.send_debug_data"), error.text());
        // A failure while making directories or uploading returns before the feedback is recorded,
        // and the local copy is kept.
        return false;
    }
    // This also runs when no local copy existed, though the result is then false.
    if (recordFeedback)
        recordFeedback();
    ui().setStatus(QStringLiteral("Transfer Complete."));
    return sent;
}

} // namespace zaf::server
