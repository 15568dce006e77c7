#pragma once

#include "exchange/csv_exchange.h"

namespace zaf::store {
class TData_Form;
}

namespace zaf::exchange {

/// Writes the logged-in diver's dives to a dive exchange file (version 3.2.3 of the format):
/// each dive with its profile from the DiveComputer record it is linked to, its tanks and
/// gases, its site, its buddies; and the diver with the diver's equipment. Values go out in
/// SI units from each record's own unit system. The file replaces an earlier one only when
/// it is complete. Returns the number of dives written, or -1 when the file could not be
/// written or Cancel was pressed (the diver has been told).
int exportUddf(store::TData_Form& data, const QString& fileName, const ProgressFn& progress = {});
} // namespace zaf::exchange
