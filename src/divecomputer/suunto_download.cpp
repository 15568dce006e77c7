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
#include "store/rules/dive_log_rules.h"

#include <vector>

namespace zaf::divecomputer {
namespace {

const QByteArray kCobraId = QByteArray::fromHex("05001E0E15");
const QByteArray kSpyderId = QByteArray::fromHex("0500161605");
const QByteArray kFirstDive = QByteArray::fromHex("08A5AD");
const QByteArray kNextDive = QByteArray::fromHex("09A5AC");

const QString kCommunicationError = QStringLiteral(
    "There was an error communicating to the dive computer.\rPlease check connections and port settings then try again.");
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

/// The reply without the command in front of it: a cable that hears its own line sends
/// every command straight back before the computer answers. A dive reply cannot start with
/// the command itself, as its second byte is a count of at most 32, not the command's 0xA5.
QByteArray withoutEcho(const QByteArray& reply, const QByteArray& command)
{
    return reply.startsWith(command) ? reply.mid(command.size()) : reply;
}

/// One message for all the dives that arrived damaged, once the download is over.
QString damagedDivesMessage(int damaged)
{
    return damaged == 1 ? QStringLiteral("1 dive arrived damaged and was not stored; the dives that arrived whole are "
                                         "stored.\rCheck the connection and download again to fetch it.")
                        : QStringLiteral("%1 dives arrived damaged and were not stored; the dives that arrived whole "
                                         "are stored.\rCheck the connection and download again to fetch them.")
                              .arg(damaged);
}

/// Walks the computer's dives, newest first, and returns those that arrived whole; `damaged`
/// counts those that did not.
std::vector<DiveComputerRecord> readDives(Download& d, const SuuntoProtocol& p, const QString& id, bool metric,
                                          int& damaged)
{
    std::vector<DiveComputerRecord> dives;
    QByteArray command = kFirstDive;
    QByteArray data;
    // How many dives the computer holds shows only at the last: a count without a total.
    int read = 0;
    do {
        if (p.family == SuuntoFamily::Cobra)
            write_debug_message(p.procedure, QStringLiteral("Getting dive"));
        d.report(QStringLiteral("Downloading dive %1").arg(read + 1));
        d.count(read);
        QByteArray reply;
        try {
            reply = withoutEcho(exchange(d, command, p.diveWait, p.divePurge), command);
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
        ++read;
        data = assembleSuuntoDive(reply);
        if (!suuntoPacketsIntact(reply)) {
            ++damaged;
            continue;
        }
        if (data.size() <= 5)
            continue;
        try {
            dives.push_back(decodeSuuntoDive(data, p.family, p.computerType, id, metric));
        } catch (const DiveTransferError&) {
            ++damaged;
        }
    } while (data.size() > 4 && !cancelRequested());
    return dives;
}

void download(Download& d, const SuuntoProtocol& p)
{
    write_debug_message(p.procedure, QStringLiteral("Enter"));
    const bool metric = store::loggedInDiverFormat(d.data) == 1;
    setCancel(false);
    setLine(d.line, configuredPort());
    try {
        d.line.open();
    } catch (const EComPort& e) {
        write_debug_message(p.procedure, e.message());
        ui().message(portOpenMessage(e), MessageKind::Error);
        return;
    }
    write_debug_message(p.procedure, QStringLiteral("Port Open"));
    d.report(QStringLiteral("Connecting to the dive computer"));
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
    int damaged = 0;
    try {
        d.line.purgeAll();
        d.line.setRts(true);
        dives = readDives(d, p, id, metric, damaged);
    } catch (const EComPort& e) {
        ui().message(kLineLost.arg(e.message()), MessageKind::Error);
    }
    d.line.close();
    if (damaged > 0)
        ui().message(damagedDivesMessage(damaged), MessageKind::Error);

    // The dives that arrived whole are stored together: all of them or, should the store
    // fail, none.
    int stored = 0;
    d.report(QStringLiteral("Storing the downloaded dives"));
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
