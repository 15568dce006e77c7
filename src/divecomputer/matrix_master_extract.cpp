/*
 * Turns a dump file into stored dive-computer records. storeExtractedDives reads the whole file,
 * passes it to extractPelagicDives, and stops with a message when the file cannot be opened or
 * DumpDamaged is thrown. Otherwise it calls storePelagicDives, shows the DiveComputer page and
 * tells the diver whether any dive was new. storePelagicDives writes inside one bulkWrite and
 * skips every dive whose DiveStamp the table already holds.
 */
#include "divecomputer/matrix_master_extract.h"

#include "core/cancel_flag.h"
#include "core/ui.h"
#include "core/view_state.h"
#include "divecomputer/download.h"
#include "divecomputer/matrix_master_dump.h"
#include "store/rules/data_form.h"

#include <QFile>

namespace zaf::divecomputer {

int storePelagicDives(store::TData_Form& data, const std::vector<DiveComputerRecord>& dives)
{
    store::Table& t = data.DiveComputer_Table;
    int stored = 0;
    // The page shows the records once they are all in, not each field as it is filled.
    t.disableControls();
    // The destructor restores DateTime_Index and re-enables the controls however the function
    // ends, whether by a break, a normal return or an exception from bulkWrite.
    struct Restore {
        store::Table& t;
        ~Restore()
        {
            t.setIndexName(QStringLiteral("DateTime_Index"));
            t.enableControls();
        }
    } restore{t};
    // findKey below searches under this empty index name, not under DateTime_Index.
    t.setIndexName(QString());
    data.bulkWrite([&] {
        for (const DiveComputerRecord& dive : dives) {
            // On Cancel the loop stops, and the records already appended are still counted.
            if (cancelRequested())
                break;
            // The dump file keeps every page ever read, so the same dives are extracted again on
            // each download; this skips them.
            if (t.findKey({dive.diveStamp}))
                continue;
            // Only appends that report success are counted.
            if (appendDiveComputerRecord(data, dive))
                ++stored;
        }
    });
    return stored;
}

void storeExtractedDives(Download& d, const QString& serial)
{
    const QString path = dumpFilePath(serial);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ui().message(QStringLiteral("The dump file %1 cannot be read: %2.\rNo dive was stored.")
                         .arg(path, file.errorString()),
                     MessageKind::Error);
        return;
    }
    std::vector<DiveComputerRecord> dives;
    try {
        // Latin-1 matches the way appendDumpLines writes the lines.
        dives = extractPelagicDives(QString::fromLatin1(file.readAll()), serial);
    } catch (const DumpDamaged& e) {
        ui().message(QStringLiteral("The dump file %1 is damaged at line %2, so no dive was taken from it.\rEach line "
                                    "must hold 16 values from 00 to 15, each followed by a space.")
                         .arg(path)
                         .arg(e.line()),
                     MessageKind::Error);
        return;
    }
    d.report(QStringLiteral("Storing the downloaded dives"));
    const int stored = storePelagicDives(d.data, dives);
    viewState().showPage(Page::DiveComputer);
    ui().message(stored > 0 ? QStringLiteral("Download Complete.  Now select the record and press the \"Create Dive Log "
                                             "from Data\" button to create your dive log.")
                            : QStringLiteral("No new dives were found in the dive computer."));
    // With no new dive the status text is cleared.
    ui().setStatus(stored > 0 ? QStringLiteral("%1 dives stored").arg(stored) : QString());
}

} // namespace zaf::divecomputer
