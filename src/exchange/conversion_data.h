#pragma once

#include "exchange/csv_exchange.h"

#include <QSet>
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
    /// separator). Dives an earlier import stored (the same record number and start) are not
    /// stored again. Returns the number of dives stored, or -1 when nothing was imported.
    int import_divemaster20(const QString& directory, const ProgressFn& progress = {});
    /// Imports the AquaLand Graph "log.db" of `directory` with each dive's profile file.
    /// Dives an earlier import stored (the diver's entry with the dive's ID as its DiveStamp)
    /// are not stored again. Returns the number of dives stored, or -1 when nothing was imported.
    int import_Aqualand_Graph20(const QString& directory, const ProgressFn& progress = {});

private:
    void importEquipment(class ParadoxSource& eqa, ParadoxSource& eqb);
    int importDiveMasterLog(ParadoxSource& log, const ProgressFn& progress);
    bool importAqualandDive(ParadoxSource& log, const QString& directory, QSet<QString>& stored);

    store::TData_Form& m_data;
};

/// Where the open-file dialog for another program's "log.db" starts: that file in
/// `programDirectory` when the directory exists, else in the user's home. The dialog's file
/// box then shows "log.db", not the last part of a directory that is not there.
QString logTableStartPath(const QString& programDirectory);
/// The directory of a chosen "log.db", ending with a separator: the name up to the "log.db"
/// at its end (found in any case), or the file's own directory for a file of another name.
QString logTableDirectory(const QString& chosenFile);

} // namespace zaf::exchange
