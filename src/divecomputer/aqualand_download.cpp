// The Hyper Aqualand download: the watch sends the dive selected on it.
#include "divecomputer/download.h"
#include "divecomputer/download_steps.h"
#include "divecomputer/hyper_aqualand.h"

#include "core/cancel_flag.h"
#include "core/trace.h"
#include "core/ui.h"
#include "store/rules/data_form.h"
#include "store/field_names.h"

namespace zaf::divecomputer {
namespace {

const QString kProcedure = QStringLiteral("TMain.process_ha_data");

/// The watch's bytes, portion by portion, until a portion is short. More than the decoding
/// takes is not asked for: a watch that never stops sending is cut off there.
QByteArray readWatch(Download& d)
{
    SerialLine& line = d.line;
    line.setRts(false);
    d.pause.wait(300);
    line.setDtr(true);
    d.pause.wait(1000);
    line.setRts(false);
    d.pause.wait(300);
    QByteArray bytes;
    while (!cancelRequested() && bytes.size() < kAqualandCapacity) {
        line.write(QByteArray(1, kAqualandRequest), true);
        d.pause.wait(300);
        const QByteArray portion = line.read(kAqualandPortion, true);
        bytes += portion;
        // The watch does not say how much it will send: a count of bytes without a total.
        d.report(QStringLiteral("Reading the watch: %1 bytes").arg(bytes.size()));
        d.count(bytes.size());
        if (portion.size() != kAqualandPortion)
            break;
    }
    return bytes;
}

void showStoredDive(store::TData_Form& data, const DiveComputerRecord& r)
{
    store::Table& t = data.DiveComputer_Table;
    t.locate({QStringLiteral("StartTime"), QStringLiteral("EndTime"), QStringLiteral("DiveStamp"),
              QStringLiteral("DiveNumber")},
             {r.startTime.value_or(0), r.endTime.value_or(0), r.diveStamp, r.diveNumber});
}

} // namespace

void process_ha_data(Download& d)
{
    write_debug_message(kProcedure, QStringLiteral("Enter"));
    d.report(QStringLiteral("Downloading watch data"));
    LineSettings& s = d.line.settings();
    s.Port = configuredPort();
    s.Baud = BaudRate::br4800;
    try {
        d.line.open();
    } catch (const EComPort& e) {
        write_debug_message(kProcedure, e.message());
        ui().message(portOpenMessage(e), MessageKind::Error);
        return;
    }
    d.count(0);
    QByteArray bytes;
    try {
        bytes = readWatch(d);
    } catch (const EComPort& e) {
        // A dive cut off by a failing line is not stored in part.
        write_debug_message(kProcedure, e.message());
        d.line.close();
        ui().message(QStringLiteral("The connection to the watch was lost (%1).\rThe dive was not stored.")
                         .arg(e.message()),
                     MessageKind::Error);
        return;
    }
    d.line.close();

    const QString digits = aqualandDigits(bytes);
    if (digits.size() < 10) {
        ui().message(QStringLiteral("Error in the data received from the Hyper Aqualand."), MessageKind::Error);
        ui().message(QStringLiteral("Did you press and hold the Mode button on the watch for 3 seconds and insert "
                                    "the watch into the communication unit?"));
        return;
    }
    d.report(QStringLiteral("Processing Dive Log data"));
    const AqualandDive dive = decodeAqualand(digits, d.supportAddress);
    if (!dive.dateError.isEmpty())
        ui().message(dive.dateError, MessageKind::Error);
    if (digits.indexOf(QStringLiteral("EF"), 64) >= 0)
        d.report(QStringLiteral("Processing Temperature Log data"));

    d.report(QStringLiteral("Adding Record to Database"));
    bool duplicate = false;
    if (dive.knownUnits) {
        d.data.bulkWrite([&] { duplicate = !appendDiveComputerRecord(d.data, dive.record); });
        if (duplicate) {
            ui().message(QStringLiteral("This dive was already downloaded.  Press the watch LIGHT button to go to then "
                                        "next dive or the SET button to go to the prior dive.  Then download again."));
            ui().setStatus(QStringLiteral("DataBase error."));
            showStoredDive(d.data, dive.record);
        }
    }
    ui().setStatus(QStringLiteral("Finished processing watch data"));
    // Only a dive just stored is offered: a transfer in units the watch does not use stored nothing.
    const bool stored = dive.knownUnits && !duplicate;
    if (stored
        && ui().askYesNo(QStringLiteral("Would you like to add a new dive using the data from this download?"))
               == Answer::Yes
        && d.createDiveLog)
        d.createDiveLog();
    write_debug_message(kProcedure, QStringLiteral("Exit"));
}

} // namespace zaf::divecomputer
