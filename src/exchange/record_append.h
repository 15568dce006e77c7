#pragma once

#include "store/engine/field_name.h"

#include <QPair>
#include <QVariant>
#include <QVector>

namespace zaf::store {
class Table;
}

namespace zaf::exchange {

/// Field values for a new record, by field name constant.
using FieldValues = QVector<QPair<store::FieldName, QVariant>>;

/// Appends a record with these values through the table's record rules (the fields not
/// named keep what the new-record rule gave them) and posts it in one step. False when a
/// database error kept it out (the key is already stored, a value the field cannot take, the
/// new-record rule refused it): nothing of it is stored then.
bool appendRecordWith(store::Table& table, const FieldValues& values);

} // namespace zaf::exchange
