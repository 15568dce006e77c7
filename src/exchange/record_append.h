#pragma once

#include "store/engine/field_name.h"

#include <QPair>
#include <QVariant>
#include <QVector>
#include <functional>

namespace zaf::store {
class Table;
}

namespace zaf::exchange {

/// Field values for a new record, by field name constant.
using FieldValues = QVector<QPair<store::FieldName, QVariant>>;

/// Appends a record with these values through the table's record rules (the fields not
/// named keep what the new-record rule gave them) and posts it in one step. False when a
/// database error kept it out (the key is already stored, a value the field cannot take, the
/// new-record rule refused it): nothing of it is stored then. `prepare`, when given, runs on
/// the new record before the values are set.
bool appendRecordWith(store::Table& table, const FieldValues& values,
                      const std::function<void(store::Table&)>& prepare = {});

/// Appends a dive log entry from another logbook: as appendRecordWith, but the entry starts
/// without what the new-record rule carries over from the diver's last dive.
bool appendImportedDive(store::Table& log, const FieldValues& values);

} // namespace zaf::exchange
