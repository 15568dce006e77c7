#pragma once

#include "exchange/csv_exchange.h"

#include <QStringList>

namespace zaf::store {
class TData_Form;
}

namespace zaf::exchange {

/// What an AquaLand Graph 1.0 import did.
struct AquaGraphImportResult {
    int imported = 0;        ///< dives stored as a dive computer record and a dive log entry
    int alreadyImported = 0; ///< files whose dive was stored before
    bool refused = false;    ///< a file could not be read, or Cancel: nothing was stored
};

/// The work of the AquaLand Graph 1.0 import after the files were chosen: reads every ".wgm"
/// file first (a file that cannot be read stops the import before anything is stored), then,
/// in one bulk write, stores each dive as a Hyper Aqualand dive computer record and as a dive
/// log entry of the logged-in diver, and numbers the new entries after the diver's last dive
/// in order of start time. Trace lines go under "TMain.ImportAquaGraphLogs1Click".
AquaGraphImportResult importAquaGraphFiles(store::TData_Form& data, const QStringList& files,
                                           const ProgressFn& progress = {});

/// What the status line says after an import: how many dives came in, or that none was new;
/// empty when nothing was imported for another reason (the diver has been told why).
QString aquaGraphImportStatus(const AquaGraphImportResult& result);

} // namespace zaf::exchange
