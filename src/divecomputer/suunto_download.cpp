// The Suunto downloads: the Cobra, Vyper and Stinger share one protocol, the Spyder differs
// in its identification read and its dive layout.
#include "core/dive_computer_models.h"
#include "divecomputer/download.h"
#include "divecomputer/download_steps.h"
#include "divecomputer/suunto_dive.h"

#include "core/cancel_flag.h"
#include "core/trace.h"
#include "core/ui.h"
#include "core/view_state.h"
#include "store/rules/data_form.h"

#include <vector>

namespace zaf::divecomputer {
namespace {

const QByteArray kCobraId = QByteArray::fromHex("05001E0E15");
const QByteArray kSpyderId = QByteArray::fromHex("0500161605");
const QByteArray kFirstDive = QByteArray::fromHex("08A5AD");
const QByteArray kNextDive = QByteArray::fromHex("09A5AC");

const QString kCommunicationError = QStringLiteral(
    "There was an error communicating to the dive computer.\rPlease check connections and port settings then try again.");
const QString kDamagedDive = QStringLiteral(
    "There was an error in this dive transfer.\rSome of the dive's data arrived damaged, so the dive was not stored.");
const QString kStoppedAnswering = QStringLiteral(
    "The dive computer stopped answering.\rThe dive it was sending was not stored; the dives it sent before are kept.");
const QString kLineLost = QStringLiteral("The connection to the dive computer was lost (%1).\r"
                                         "The dive it was sending was not stored; the dives it sent before are kept.");

struct SuuntoProtocol {
    SuuntoFamily family;
    int computerType;
    QString procedure;  ///< the trace log's name for the download
    int diveWait;       ///< ms after a dive command before the line turns round
    bool divePurge;     ///< the input is purged after a dive command
    QString noData;
};

void setLine(SerialLine& line, int port)
{
    LineSettings& s = line.settings();
    s.Port = port;
    s.Baud = BaudRate::br2400;
    s.Data = DataBits::dbEight;
    s.Parity.Bits = ParityBits::prOdd;
    s.Stop = StopBits::sbOneStopBit;
    s.FlowControl = TFlowControl{};
    s.FlowControl.ControlDtr = DtrControl::dtrEnable;
    s.FlowControl.ControlRts = RtsControl::rtsEnable;
    s.ReadBufSize = 32640;
    s.WriteBufSize = 128;
    s.Timeouts = TComTimeouts{-1, 0, 0, 0, 5000};
}

/// Reads the identification; empty when the computer did not answer in full.
QString identify(Download& d, const SuuntoProtocol& p)
{
    SerialLine& line = d.line;
    const bool cobra = p.family == SuuntoFamily::Cobra;
    line.purgeAll();
    if (cobra) {
        line.setRts(true);
        line.setDtr(true);
        d.pause.wait(10);
    } else {
        line.setDtr(true);
        d.pause.wait(1);
        line.applySettings();
    }
    write_debug_message(p.procedure, QStringLiteral("Begin Get ID"));
    QByteArray reply = exchange(d, cobra ? kCobraId : kSpyderId, 100, true);
    if (cobra && reply.size() < 16)
        reply += collect(d);
    return suuntoIdentification(reply, p.family);
}

/// Walks the computer's dives, newest first, and returns those that arrived whole.
std::vector<DiveComputerRecord> readDives(Download& d, const SuuntoProtocol& p, const QString& id, bool metric)
{
    std::vector<DiveComputerRecord> dives;
    QByteArray command = kFirstDive;
    QByteArray data;
    do {
        if (p.family == SuuntoFamily::Cobra)
            write_debug_message(p.procedure, QStringLiteral("Getting dive"));
        d.report(QStringLiteral("Downloading dive %1").arg(dives.size() + 1));
        QByteArray reply;
        try {
            reply = exchange(d, command, p.diveWait, p.divePurge);
        } catch (const EComPort& e) {
            ui().message(kLineLost.arg(e.message()), MessageKind::Error);
            break;
        }
        command = kNextDive;
        if (cancelRequested())
            break;
        if (reply.isEmpty()) {
            ui().message(kStoppedAnswering, MessageKind::Error);
            break;
        }
        data = assembleSuuntoDive(reply);
        if (!suuntoPacketsIntact(reply)) {
            ui().message(kDamagedDive, MessageKind::Error);
            continue;
        }
        if (data.size() <= 5)
            continue;
        try {
            dives.push_back(decodeSuuntoDive(data, p.family, p.computerType, id, metric));
        } catch (const DiveTransferError& e) {
            if (!cancelRequested())
                ui().message(e.message(), MessageKind::Error);
        }
    } while (data.size() > 4 && !cancelRequested());
    return dives;
}

void download(Download& d, const SuuntoProtocol& p)
{
    write_debug_message(p.procedure, QStringLiteral("Enter"));
    const bool metric = diverFormat(d.data) == 1;
    setCancel(false);
    setLine(d.line, configuredPort());
    try {
        d.line.open();
    } catch (const EComPort& e) {
        write_debug_message(p.procedure, e.message());
        ui().message(portInUseMessage(), MessageKind::Error);
        return;
    }
    write_debug_message(p.procedure, QStringLiteral("Port Open"));
    QString id;
    try {
        id = identify(d, p);
    } catch (const EComPort& e) {
        write_debug_message(p.procedure, e.message());
    }
    if (id.isEmpty()) {
        d.line.close();
        ui().message(kCommunicationError, MessageKind::Error);
        return;
    }
    if (p.family == SuuntoFamily::Cobra)
        write_debug_message(p.procedure, QStringLiteral("Got ID"));

    std::vector<DiveComputerRecord> dives;
    try {
        d.line.purgeAll();
        d.line.setRts(true);
        dives = readDives(d, p, id, metric);
    } catch (const EComPort& e) {
        ui().message(kLineLost.arg(e.message()), MessageKind::Error);
    }
    d.line.close();

    // The dives that arrived whole are stored together: all of them or, should the store
    // fail, none.
    int stored = 0;
    ui().setStatus(QStringLiteral("Storing the downloaded dives"));
    // The page shows the records once they are all in, not each field as it is filled.
    store::Table& records = d.data.DiveComputer_Table;
    records.disableControls();
    struct Shown {
        store::Table& t;
        ~Shown() { t.enableControls(); }
    } shown{records};
    d.data.bulkWrite([&] {
        for (const DiveComputerRecord& dive : dives) {
            if (!appendDiveComputerRecord(d.data, dive))
                continue;
            ++stored;
            if (p.family == SuuntoFamily::Cobra)
                write_debug_message(p.procedure, QStringLiteral("Dives downloaded =") + QString::number(stored));
        }
    });
    viewState().showPage(Page::DiveComputer);
    ui().message(stored > 0 ? QStringLiteral("Download Complete.  Now select the record and press the \"Create Dive Log "
                                             "from Data\" button to create your dive log.")
                            : p.noData);
    ui().setStatus(stored > 0 ? QStringLiteral("%1 dives stored").arg(stored) : QString());
    write_debug_message(p.procedure, QStringLiteral("Exit"));
}

} // namespace

void process_Cobra_data(Download& download, const QString& model)
{
    const ModelInfo* row = modelByShortName(model);
    const int type = row ? row->code() : int(Model::Cobra);
    const SuuntoProtocol p{SuuntoFamily::Cobra, type, QStringLiteral("TMain.process_Cobra_data"), 100, false,
                     QStringLiteral("No data was downloaded.  Either there was an error or there are no new dives "
                                    "logged in the dive computer.")};
    zaf::divecomputer::download(download, p);
}

void process_Spyder_data(Download& download)
{
    const SuuntoProtocol p{SuuntoFamily::Spyder, int(Model::Spyder), QStringLiteral("TMain.process_Spyder_data"), 200, true,
                     QStringLiteral("No data was downloaded.  Either there was an error or there are no dives logged "
                                    "in the dive computer.")};
    zaf::divecomputer::download(download, p);
}

} // namespace zaf::divecomputer
