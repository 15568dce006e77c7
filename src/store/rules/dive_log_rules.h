#pragma once

#include "store/rules/record_owner.h"

#include <QString>

namespace zaf::store {

class TData_Form;
class Table;

/// Attaches the dive log's record rules to the events of `DiveLog_Table` and its data
/// source: defaults and carry-over for a new entry, change stamps, unit fill-in, companion
/// records and diver totals at post, totals at delete, the ownership display and the page
/// captions when an entry is shown.
void installDiveLogRules(TData_Form& data);

/// Takes back what a new entry carried over from the diver's previous dive, so an entry made
/// from another source (an import) starts as the diver's first dive does: the carried fields
/// empty, no exposure suit, dive number 0, the diver's own units. Call it on a new entry
/// before its values are set.
void clearCarriedValues(Table& entry);

/// The logged-in diver's unit system (0 imperial, 1 metric) from the diver's own record, read
/// through a cursor of its own; imperial when the record is missing.
int loggedInDiverFormat(TData_Form& data);

/// True when the trimmed text is not ordered before "0" in text order: empty and negative
/// values fail, "0" and positive values pass.
bool notBeforeZero(const QString& text);

} // namespace zaf::store
