/*
 * Converts values between the kinds callers hand in and the one stored kind of each field type,
 * reading and writing the owning table's record buffer by field index. setValue and every setAs
 * accessor pass through normalized, which dispatches on the incoming QVariant's type. Strings are
 * parsed by fromText, dates become day counts, and numbers are range-checked, rounded or truncated
 * to fit the field type. The asX readers convert the other way and parse text fields on demand.
 * valueText and displayText turn a stored value back into text, the second applying the field's
 * display format. A value that does not fit throws ConversionError.
 */
#include "store/engine/field.h"
#include "store/engine/field_text.h"

#include "core/day_count.h"
#include "core/number_format.h"
#include "store/engine/errors.h"
#include "store/engine/table.h"

#include <QDateTime>
#include <cmath>
#include <limits>

namespace zaf::store {
namespace {

bool isText(FieldType type)
{
    return type == FieldType::Text || type == FieldType::Memo || type == FieldType::FMemo;
}

bool isInteger(FieldType type)
{
    return type == FieldType::Int32 || type == FieldType::Int16 || type == FieldType::AutoInc;
}

bool isDay(FieldType type)
{
    return type == FieldType::Date || type == FieldType::DateTime;
}

// Int16 takes -32768..32767; Int32 and AutoInc take the 32-bit range. For example, 40000 into an
// Int16 throws "40000 is not a valid value for this field; it must be between -32768 and 32767.",
// where shown is the caller's spelling of the value.
qint64 checkedInteger(FieldType type, qint64 value, const QString& shown)
{
    const qint64 lo = type == FieldType::Int16 ? -32768 : std::numeric_limits<qint32>::min();
    const qint64 hi = type == FieldType::Int16 ? 32767 : std::numeric_limits<qint32>::max();
    if (value < lo || value > hi)
        throw ConversionError(QStringLiteral("%1 is not a valid value for this field; it must be between %2 and %3.")
                                  .arg(shown)
                                  .arg(lo)
                                  .arg(hi));
    return value;
}

} // namespace

Field::Field(Table& table, int index, FieldDef def) : m_table(table), m_index(index), m_def(std::move(def)) {}

const QVariant& Field::value() const
{
    return m_table.bufferValue(m_index);
}

bool Field::isNull() const
{
    const QVariant& v = m_table.bufferValue(m_index);
    // An empty string in a text field counts as null, the same as an invalid value, so the two are
    // one empty state.
    return !v.isValid() || (isText(m_def.type) && v.toString().isEmpty());
}

void Field::setValue(const QVariant& value)
{
    // Every write through setValue is refused for AutoInc, including the setAs accessors and
    // setAsString, which all route here.
    if (m_def.type == FieldType::AutoInc)
        throw DatabaseError(QStringLiteral("Field '%1' cannot be modified.").arg(m_def.name));
    m_table.setBufferValue(*this, normalized(value));
}

void Field::clear()
{
    // Writes the buffer directly rather than through setValue, so an AutoInc field can still be
    // emptied. A text field gets an empty QString, the same form normalized gives a null.
    m_table.setBufferValue(*this, isText(m_def.type) ? QVariant(QString()) : QVariant());
}

QVariant Field::fromText(const QString& text) const
{
    const QString trimmed = text.trimmed();
    // Text values keep their blanks. A Text field is cut to its size, so "Blue Hole" with size 5
    // becomes "Blue ". Memos are kept whole.
    if (isText(m_def.type))
        return m_def.type == FieldType::Text ? text.left(m_def.size) : text;
    // A blank string is the empty value for every non-text type, not a conversion error.
    if (trimmed.isEmpty())
        return {};
    switch (m_def.type) {
    case FieldType::Int32:
    case FieldType::Int16:
    case FieldType::AutoInc: {
        bool ok = false;
        const qint64 v = trimmed.toLongLong(&ok);
        if (!ok)
            throw ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(text));
        // The parse uses the trimmed text, so "  12 " gives 12. The 64-bit parse lets
        // checkedInteger report an out-of-range value instead of a failed parse.
        return QVariant::fromValue(checkedInteger(m_def.type, v, trimmed));
    }
    case FieldType::Float:
    case FieldType::Money: {
        const auto v = textToFloat(trimmed);
        // textToFloat may accept infinity or NaN; these are refused along with unreadable text.
        if (!v || !std::isfinite(*v))
            throw ConversionError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
        return *v;
    }
    case FieldType::Date:
    case FieldType::DateTime: {
        const auto v = parseDayCount(trimmed);
        if (!v)
            throw ConversionError(QStringLiteral("'%1' is not a valid date and time").arg(text));
        // A Date keeps only the whole day, so 45000.75 is stored as 45000. A DateTime keeps the
        // fraction as the time of day.
        return m_def.type == FieldType::Date ? std::trunc(*v) : *v;
    }
    case FieldType::Logical: {
        const QString upper = trimmed.toUpper();
        // Compared in upper case, so "yes", "t" and "True" all give true.
        if (upper == QStringLiteral("TRUE") || upper == QStringLiteral("T") || upper == QStringLiteral("YES"))
            return true;
        if (upper == QStringLiteral("FALSE") || upper == QStringLiteral("F") || upper == QStringLiteral("NO"))
            return false;
        throw ConversionError(QStringLiteral("'%1' is not a valid boolean value").arg(text));
    }
    default:
        return {};
    }
}

QVariant Field::normalized(const QVariant& value) const
{
    // A null of any kind becomes the type's empty value, as clear writes it.
    if (!value.isValid() || value.isNull())
        return isText(m_def.type) ? QVariant(QString()) : QVariant();
    const int id = value.typeId();
    if (id == QMetaType::QString)
        return fromText(value.toString());
    // A QDate or QDateTime is turned into a day count and then normalized again as a double. A
    // Date field truncates it, an integer field rounds it, and a text field gets its number text.
    if (id == QMetaType::QDateTime || id == QMetaType::QDate) {
        const double days =
            id == QMetaType::QDate ? toDayCount(value.toDate()) : toDayCount(value.toDateTime());
        return normalized(days);
    }
    if (isText(m_def.type)) {
        // Doubles are written through floatToText, so a text field gets the same spelling the
        // float fields show.
        const QString text = id == QMetaType::Double ? floatToText(value.toDouble()) : value.toString();
        return m_def.type == FieldType::Text ? text.left(m_def.size) : text;
    }
    if (isInteger(m_def.type)) {
        if (id == QMetaType::Double) {
            const double d = value.toDouble();
            if (!std::isfinite(d))
                throw ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(floatToText(d)));
            // Rounds half away from zero, so 2.5 becomes 3 and -2.5 becomes -3, before the range
            // check.
            return QVariant::fromValue(checkedInteger(m_def.type, std::llround(d), floatToText(d)));
        }
        // Integers, bools and other numeric kinds reach here; toLongLong turns a bool into 0 or 1.
        return QVariant::fromValue(checkedInteger(m_def.type, value.toLongLong(), value.toString()));
    }
    if (m_def.type == FieldType::Logical)
        return value.toBool();
    // Only Float, Money, Date and DateTime are left at this point.
    const double d = value.toDouble();
    if (!std::isfinite(d))
        throw ConversionError(QStringLiteral("'%1' is not a valid floating point value").arg(floatToText(d)));
    return m_def.type == FieldType::Date ? std::trunc(d) : d;
}

// Gives the plain text of a stored value with no display format. An invalid value gives "".
QString valueText(const FieldDef& def, const QVariant& v)
{
    if (!v.isValid())
        return {};
    switch (def.type) {
    case FieldType::Text:
    case FieldType::Memo:
    case FieldType::FMemo:
        return v.toString();
    case FieldType::Int32:
    case FieldType::Int16:
    case FieldType::AutoInc:
        return QString::number(v.toLongLong());
    case FieldType::Float:
    case FieldType::Money:
        return floatToText(v.toDouble());
    case FieldType::Logical:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Date:
        return shortDateText(v.toDouble());
    case FieldType::DateTime: {
        const double d = v.toDouble();
        // A whole day shows as the date alone. Any fraction adds the time in the "h:nn:ss AM/PM"
        // pattern, so a fraction of 0.5 adds the time of noon.
        if (splitDayCount(d).fraction == 0)
            return shortDateText(d);
        return shortDateText(d) + QLatin1Char(' ') + formatDayCount(d, QStringLiteral("h:nn:ss AM/PM"));
    }
    }
    return {};
}

QString Field::asString() const
{
    return valueText(m_def, value());
}

void Field::setAsString(const QString& text)
{
    setValue(text);
}

// An empty field reads as 0. A text field is parsed after trimming, and an unreadable one throws.
// A double is rounded like normalized does.
int Field::asInteger() const
{
    const QVariant v = value();
    if (!v.isValid())
        return 0;
    if (isText(m_def.type)) {
        bool ok = false;
        const int n = v.toString().trimmed().toInt(&ok);
        if (!ok)
            throw ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(v.toString()));
        return n;
    }
    if (v.typeId() == QMetaType::Double)
        return int(std::llround(v.toDouble()));
    return int(v.toLongLong());
}

void Field::setAsInteger(qint64 value)
{
    // Passes the full 64-bit value on, so normalized range-checks it against the field type.
    setValue(QVariant::fromValue(value));
}

// An empty field reads as 0. Text is parsed by textToFloat; other kinds use the QVariant's own
// conversion.
double Field::asFloat() const
{
    const QVariant v = value();
    if (!v.isValid())
        return 0;
    if (isText(m_def.type)) {
        const auto d = textToFloat(v.toString());
        if (!d)
            throw ConversionError(QStringLiteral("'%1' is not a valid floating point value").arg(v.toString()));
        return *d;
    }
    return v.toDouble();
}

void Field::setAsFloat(double value)
{
    setValue(value);
}

// Gives a day count. A text field is parsed as a date and time; an empty field gives 0.
double Field::asDateTime() const
{
    const QVariant v = value();
    if (!v.isValid())
        return 0;
    if (isText(m_def.type)) {
        const auto d = parseDayCount(v.toString());
        if (!d)
            throw ConversionError(QStringLiteral("'%1' is not a valid date and time").arg(v.toString()));
        return *d;
    }
    return v.toDouble();
}

void Field::setAsDateTime(double dayCount)
{
    setValue(dayCount);
}

// In a text field only "True", in any case and ignoring blanks, reads as true; anything else gives
// false without an error. This is narrower than the words fromText accepts.
bool Field::asBoolean() const
{
    const QVariant v = value();
    if (!v.isValid())
        return false;
    if (isText(m_def.type))
        return v.toString().trimmed().compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
    return v.toBool();
}

void Field::setAsBoolean(bool value)
{
    setValue(value);
}

// The order matters. Money without a format gets the currency text. Any other field without a
// format gets its plain text. Day and float types apply the format. Every other type ignores the
// format and shows its plain text.
QString displayText(const FieldDef& def, const QVariant& v)
{
    if (!v.isValid())
        return {};
    if (def.type == FieldType::Money && def.displayFormat.isEmpty())
        return formatMoney(v.toDouble());
    if (def.displayFormat.isEmpty())
        return valueText(def, v);
    if (isDay(def.type))
        return formatDayCount(v.toDouble(), def.displayFormat);
    if (def.type == FieldType::Float || def.type == FieldType::Money)
        return formatFloat(v.toDouble(), def.displayFormat);
    return valueText(def, v);
}

QString Field::displayText() const
{
    // Qualified so the call reaches the free function of this namespace rather than this member.
    return store::displayText(m_def, value());
}

} // namespace zaf::store
