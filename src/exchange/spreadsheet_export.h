#pragma once

#include "exchange/csv_exchange.h"

#include <QString>
#include <QVector>

namespace zaf::store {
class Table;
}

namespace zaf::exchange {

/// The unit system of a spreadsheet export: every measured value in it, whatever system
/// its dive was logged in.
enum class SpreadsheetUnits { Imperial, Metric };

/// Writes the dives `log` shows (its filter, primary order) to `fileName` as a spreadsheet
/// reads comma-separated values (RFC 4180): UTF-8 with a byte-order mark, a title row, one
/// row per dive, a value holding a comma, a quote or a line break quoted with its quotes
/// doubled and its line breaks kept. Measured values are converted to `units`, and each
/// column's title names its unit ("MaximumDepth (ft)"); dates are written "yyyy-MM-dd",
/// times "yyyy-MM-dd hh:mm:ss", numbers in the diver's regional form. The file is replaced
/// only when the whole log was written. Returns the number of dives written, or -1 when the
/// file could not be written (the user has been told).
/// `rowIds` given: only those dives, in that order (as a list shows them chosen).
int exportDiveLogSpreadsheet(store::Table& log, const QString& fileName, SpreadsheetUnits units,
                             const ProgressFn& progress = {}, const QVector<qint64>& rowIds = {});

/// One value as a spreadsheet's comma-separated file holds it: quoted, with its quotes
/// doubled, when it holds a comma, a quote or a line break; as it is otherwise.
QString spreadsheetValue(const QString& value);

} // namespace zaf::exchange
