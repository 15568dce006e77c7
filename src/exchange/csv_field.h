#pragma once

#include <QString>

namespace zaf::store {
class Field;
}

namespace zaf::exchange {

/// Puts one value of a CSV record into its field of the record being written, as the import
/// reads it: a text no longer than its field, the export's own date form read directly, any
/// other value through the field's own conversion. Returns why the field cannot take the
/// value (to follow "Line n of FILE "), empty when it took it; a refused value leaves the
/// field as it was.
QString takeCsvValue(store::Field& field, const QString& value);

} // namespace zaf::exchange
