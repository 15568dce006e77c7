/*
 * Checks whether the file server answers: the client gets the saved account and a ten-second
 * limit, connects only if not already connected, and the answer is read from connected(), not from
 * any exception.
 */
#include "server/connection_probe.h"

#include "core/trace.h"
#include "core/ui.h"
#include "server/ftp_client.h"

namespace zaf::server {

bool test_connection(FtpClient* ftp, const ServerSettings& s)
{
    const QString procedure = QStringLiteral("TMain.test_connection:boolean");
    write_debug_message(procedure, QStringLiteral("enter"));
    bool connected = false;
    if (ftp) {
        ftp->setAccount(s.host, s.ftpPort, s.user, s.password);
        ftp->setTimeout(10000);
        if (!ftp->connected()) {
            try {
                ftp->connect();
            } catch (const std::exception&) {
                // Whether it answered is read from the client below.
            }
        }
        connected = ftp->connected();
        // A limit of 0 sends later commands back to the usual FtpWaits.
        ftp->setTimeout(0);
    }
    if (!connected)
        ui().setStatus(QStringLiteral("Error connecting to server.  Please try again later."));
    write_debug_message(procedure, QStringLiteral("exit"));
    return connected;
}

} // namespace zaf::server
