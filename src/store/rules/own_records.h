#pragma once

namespace zaf::store {

class TData_Form;

// Where the Go To menu takes the tables: to the logged-in diver's own records.

/// The diver's own record in Divers (the first whose name is the diver's); false, with the
/// table where it was, when there is none.
bool moveToOwnDiverRecord(TData_Form& data);
/// The diver's first trip in key order; without one the table's first record. False then.
bool moveToFirstOwnTrip(TData_Form& data);
/// The diver's last trip in key order; without one the table's first record. The walk ends
/// early on Cancel.
void moveToLastOwnTrip(TData_Form& data);

} // namespace zaf::store
