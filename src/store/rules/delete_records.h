#pragma once

#include <QVector>

namespace zaf::store {

class TData_Form;
class Table;

/// Deletes the records of `table` stored under these row ids (those its filter shows) in
/// one bulk write: each through the table's delete rules, the diver totals brought up to
/// date once at the end, all or nothing. Returns how many were deleted; the table then
/// shows the record after the last one deleted. Throws what a delete throws.
int deleteRecords(TData_Form& data, Table& table, const QVector<qint64>& rowIds);

} // namespace zaf::store
