/*
 * Turns values written by other programs into this program's numbers, text and day counts. Numbers
 * try the decimal-point form before the regional one. Text decoding goes from a byte-order mark to
 * strict UTF-8 to Windows-1252. A date and a time are joined into a fractional day count.
 */
#include "exchange/foreign_text.h"

#include "core/cp1252.h"
#include "core/day_count.h"
#include "core/number_format.h"

#include <QDateTime>
#include <QStringDecoder>
#include <QTime>

#include <cmath>
#include <limits>

namespace zaf::exchange {

std::optional<double> foreignNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    // The decimal-point form is tried first, so "12.5" reads the same in every region; the
    // regional parser only gets what this refuses.
    const double value = trimmed.toDouble(&ok);
    if (ok && std::isfinite(value))
        return value;
    const auto regional = textToFloat(trimmed);
    if (regional && std::isfinite(*regional))
        return regional;
    return std::nullopt;
}

std::optional<int> foreignInteger(const QString& text)
{
    const auto value = foreignNumber(text);
    // Fractions and magnitudes past int's range are refused before the cast, so 2.5 or 3e10 give
    // none.
    if (!value || *value != std::trunc(*value) || std::abs(*value) > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*value);
}

QString decodeForeignText(const QByteArray& bytes)
{
    if (auto encoding = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*encoding);
        QString text = decoder.decode(bytes);
        if (text.startsWith(QChar(0xfeff)))
            text.remove(0, 1);
        return text;
    }
    // Without a mark, strict UTF-8 is tried first; any invalid sequence, such as a lone accented
    // byte, sends the bytes to fromCp1252.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return fromCp1252(bytes);
}

namespace {

std::optional<QTime> foreignTime(const QVariant& time)
{
    // A missing or null time, or blank text, counts as midnight; only text matching none of the
    // formats gives none.
    if (!time.isValid() || time.isNull())
        return QTime(0, 0);
    if (time.typeId() == QMetaType::QTime)
        return time.toTime();
    if (time.typeId() == QMetaType::QDateTime)
        return time.toDateTime().time();
    const QString text = time.toString().trimmed();
    if (text.isEmpty())
        return QTime(0, 0);
    for (const char* format : {"h:mm", "h:mm:ss", "h:mm AP", "h:mm:ss AP", "h:mmAP", "h:mm ap", "h:mm:ss ap", "h:mmap"}) {
        const QTime parsed = QTime::fromString(text, QLatin1String(format));
        if (parsed.isValid())
            return parsed;
    }
    return std::nullopt;
}

} // namespace

std::optional<double> foreignDateTime(const QVariant& date, const QVariant& time)
{
    std::optional<double> day;
    if (date.typeId() == QMetaType::QDate && date.toDate().isValid())
        day = toDayCount(date.toDate());
    else if (date.typeId() == QMetaType::QDateTime && date.toDateTime().isValid())
        day = toDayCount(date.toDateTime().date());
    else if (date.typeId() == QMetaType::QString)
        if (const auto parsed = parseDayCount(date.toString()))
            day = std::floor(*parsed);
    const auto clock = foreignTime(time);
    if (!day || !clock)
        return std::nullopt;
    // The time becomes a fraction of a day: 18:00 is 64,800,000 ms, so day count D gives D + 0.75.
    return *day + clock->msecsSinceStartOfDay() / 86400000.0;
}

QString sampleText(double value)
{
    return QString::number(value, 'g', 15);
}

} // namespace zaf::exchange
