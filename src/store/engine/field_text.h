#pragma once

#include "store/engine/field_def.h"

#include <QString>
#include <QVariant>

namespace zaf::store {

/// A stored value of a field as text (what Field::asString gives for it).
QString valueText(const FieldDef& def, const QVariant& value);
/// A stored value of a field as shown and printed (what Field::displayText gives for it), for
/// values read without a cursor.
QString displayText(const FieldDef& def, const QVariant& value);

} // namespace zaf::store
