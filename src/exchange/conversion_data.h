#pragma once

#include "exchange/csv_exchange.h"

#include <QString>

namespace zaf::store {
class TData_Form;
}

namespace zaf::exchange {

/// Reads the Paradox logbooks of two other programs into the local tables: the DiveMaster
/// 2.0 dive log and equipment, and the AquaLand Graph 2.0 dive log with the watch profiles
/// beside it (which become dive computer records of the Hyper Aqualand type). Each import is
/// one bulk write: a failure or Cancel leaves the tables as they were, the user told why.
class TConversionData {
public:
    explicit TConversionData(store::TData_Form& data) : m_data(data) {}

    /// Imports the DiveMaster tables "eqa", "eqb" and "log" of `directory` (which ends with a
    /// separator). Returns the number of dive log records read, or -1 when nothing was imported.
    int import_divemaster20(const QString& directory, const ProgressFn& progress = {});
    /// Imports the AquaLand Graph "log.db" of `directory` with each dive's profile file.
    /// Returns the number of dives read, or -1 when nothing was imported.
    int import_Aqualand_Graph20(const QString& directory, const ProgressFn& progress = {});

private:
    void importEquipment(class ParadoxSource& eqa, ParadoxSource& eqb);
    void importDiveMasterLog(ParadoxSource& log, const ProgressFn& progress);
    void importAqualandDive(ParadoxSource& log, const QString& directory);

    store::TData_Form& m_data;
};

} // namespace zaf::exchange
