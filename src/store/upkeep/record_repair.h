#pragma once

namespace zaf::store {

class TData_Form;
class Table;

/// Re-creates the current record of one table from what can still be read of it: the record
/// is deleted and stored again, its leading fields first and then the rest, with the table's
/// record rules running as on any other change. Fields that cannot be read are reported and
/// left empty. All of it is one write: when the record cannot be stored again the deletion is
/// taken back and the diver is told to restart.
void repairCurrentRecord(TData_Form& data, Table& table);

/// Repairs the current record of Divers, DiveLog, OthersLog, DiveSite, DiveResources, Travel,
/// Equipment, DiveComputer and Pictures, in that order (after the engine reported a damaged
/// memo). Tables without a current record are left alone.
void repairRecords(TData_Form& data);

} // namespace zaf::store
