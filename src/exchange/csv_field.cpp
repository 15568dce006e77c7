#include "exchange/csv_field.h"

#include "exchange/csv_text.h"
#include "store/engine/errors.h"
#include "store/engine/field.h"

namespace zaf::exchange {

QString takeCsvValue(store::Field& field, const QString& value)
{
    // A text longer than its field is a sign of shifted or foreign values, not of an export.
    if (field.type() == store::FieldType::Text && value.size() > field.size())
        return QStringLiteral("holds %1 characters for the field %2, which takes %3")
            .arg(value.size())
            .arg(field.name())
            .arg(field.size());
    try {
        const bool dated = field.type() == store::FieldType::Date || field.type() == store::FieldType::DateTime;
        // The export's own date form is read directly; any other goes the long way.
        if (const auto day = dated ? exportedDayCount(value) : std::nullopt)
            field.setValue(*day);
        else
            field.setAsString(value);
    } catch (const store::ConversionError&) {
        return QStringLiteral("holds \"%1\" for the field %2, which is no value of its kind").arg(value, field.name());
    }
    return {};
}

} // namespace zaf::exchange
