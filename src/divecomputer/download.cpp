#include "divecomputer/download.h"
#include "divecomputer/download_steps.h"

#include "core/cancel_flag.h"
#include "core/config_record.h"
#include "core/dive_computer_models.h"
#include "core/ui.h"
#include "store/rules/data_form.h"
#include "store/field_names.h"

#include <cerrno>

namespace zaf::divecomputer {

void Download::report(const QString& text) const
{
    if (progress)
        progress->setText(text);
    else
        ui().setStatus(text);
}

void Download::count(qint64 done, qint64 total) const
{
    if (progress)
        progress->setCount(done, total);
}

namespace {

/// How long a reply may go on growing, in settle rounds of a second. The largest memory of
/// these computers takes well under a minute at 2400 baud.
constexpr int kSettleRounds = 120;
/// How many half-second rounds the reading of one reply may take, and how many bytes.
constexpr int kCollectRounds = 600;
constexpr int kReplyLimit = 1 << 20;

void settle(Download& d)
{
    for (int round = 0; round < kSettleRounds && !cancelRequested(); ++round) {
        const int before = d.line.inputCount();
        d.pause.wait(1000);
        if (d.line.inputCount() == before)
            return;
    }
}

} // namespace

QString portInUseMessage()
{
    return QStringLiteral("COM Port not present or in use.");
}

QString portOpenMessage(const EComPort& error)
{
    const QString port = config().downloadPort;
    const QString where = error.device().isEmpty() ? port : QStringLiteral("%1 (%2)").arg(port, error.device());
    switch (error.systemError()) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return QStringLiteral("%1 is not present.\rPlug in the dive computer's cable, or pick the device behind %2 "
                              "beside the Port box on the Dive Computer page.")
            .arg(where, port);
    case EACCES:
    case EPERM:
        // Serial devices belong to the dialout group; a member may use them after logging in again.
        return QStringLiteral("You may not use %1: permission denied.\rSerial ports are open to the members of the "
                              "dialout group: add yourself to it (sudo adduser $USER dialout), then log out and back "
                              "in.")
            .arg(where);
    case EBUSY:
        return QStringLiteral("%1 is in use by another program.\rClose the program that holds it, then try again.")
            .arg(where);
    default:
        return portInUseMessage() + QStringLiteral("\r(%1)").arg(error.message());
    }
}

QByteArray collect(Download& d)
{
    QByteArray reply;
    for (int round = 0; round < kCollectRounds && reply.size() < kReplyLimit && !cancelRequested(); ++round) {
        const int count = d.line.inputCount();
        if (count > 0)
            reply += d.line.read(count, true);
        d.pause.wait(500);
        if (d.line.inputCount() == 0)
            break;
    }
    return reply;
}

QByteArray exchange(Download& d, const QByteArray& command, int settleMs, bool purge)
{
    SerialLine& line = d.line;
    line.purgeAll();
    line.setRts(true);
    line.setDtr(true);
    d.pause.wait(10);
    line.write(command, true);
    d.pause.wait(settleMs);
    while (line.pending() && !cancelRequested())
        ui().processEvents();
    if (purge)
        line.purgeInput();
    line.setRts(false);
    settle(d);
    return collect(d);
}

int configuredPort()
{
    return std::max(0, comPortNumber(config().downloadPort));
}

void Button19Click(Download& d)
{
    if (config().userName.trimmed().isEmpty())
        return;
    const int type = config().diveComputerModel;
    // The button comes back however the download ends, a failure of the store included.
    struct Enabled {
        Download& d;
        explicit Enabled(Download& download) : d(download) { set(false); }
        ~Enabled() { set(true); }
        void set(bool on) const
        {
            if (d.enableDownload)
                d.enableDownload(on);
        }
    };
    const ModelInfo* model = modelInfo(type);
    if (model && model->protocol == Protocol::MatrixMaster) {
        // The Matrix Master has a download of its own, on a serial or the printer port.
        const Enabled button(d);
        process_pelagic_data(d);
        return;
    }
    if (comPortNumber(config().downloadPort) < 0) {
        if (d.showConfiguration)
            d.showConfiguration();
        return;
    }
    const Enabled button(d);
    setCancel(false);
    if (!model) {
        if (d.showConfiguration)
            d.showConfiguration();
        return;
    }
    switch (model->protocol) {
    case Protocol::HyperAqualand: process_ha_data(d); break;
    case Protocol::SuuntoCobra: process_Cobra_data(d, model->shortName); break;
    case Protocol::SuuntoSpyder: process_Spyder_data(d); break;
    case Protocol::MatrixMaster: break; // handled above, with its own ports
    case Protocol::NotAvailable: ui().message(QStringLiteral("Not Finshed")); break;
    }
}

} // namespace zaf::divecomputer
