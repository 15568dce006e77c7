#include "divecomputer/download.h"
#include "divecomputer/download_steps.h"

#include "core/cancel_flag.h"
#include "core/config_record.h"
#include "core/dive_computer_models.h"
#include "core/ui.h"
#include "store/rules/data_form.h"
#include "store/field_names.h"

namespace zaf::divecomputer {

void Download::report(const QString& text) const
{
    if (progress)
        progress->setText(text);
    else
        ui().setStatus(text);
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

int diverFormat(store::TData_Form& data)
{
    store::Table divers;
    store::openSecondCursor(divers, data.Divers_Table);
    if (!divers.locate({QStringLiteral("DiverName")}, {config().userName}))
        return 0;
    return divers[store::fld::Format].asInteger();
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
        // The Matrix Master has a download of its own, on the serial or the printer port.
        if (d.pelagicDownload) {
            const Enabled button(d);
            d.pelagicDownload();
        }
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
