#pragma once

#include "exchange/csv_exchange.h"

namespace zaf::store {
class TData_Form;
}

namespace zaf::exchange {

/// What an import of a dive exchange file did.
struct UddfImportResult {
    int imported = 0;        ///< dives stored as dive log entries (with their profiles)
    int alreadyImported = 0; ///< dives of the file the log had already
    int sitesAdded = 0;      ///< dive sites the diver had not got
    bool refused = false;    ///< the file could not be read, or Cancel: nothing was stored
};

/// Imports a dive exchange file (version 3 of the format) into the logged-in diver's log:
/// reads the whole file first (one that cannot be read is refused whole), then in one bulk
/// write stores each dive not stored before as a dive log entry numbered after the diver's
/// last dive (in order of start time), its profile as a DiveComputer record, and the sites
/// the diver has not got. The diver is told what came in and what was left out and why.
UddfImportResult importUddfFile(store::TData_Form& data, const QString& fileName, const ProgressFn& progress = {});

/// What the status line says after an import; empty when nothing was imported because the
/// file was refused (the diver has been told why).
QString uddfImportStatus(const UddfImportResult& result);

} // namespace zaf::exchange
