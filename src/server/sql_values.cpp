/*
 * Converts values between the local store and the sharing server's text form. serverValue renders
 * a field as statement text according to its type. sql_datetime_to_datetime and serverNumberText
 * turn the server's date and number text back into local forms. slash2dblslash doubles
 * backslashes. Date text that cannot be read becomes the current moment.
 */
#include "server/sql_values.h"

#include "core/clock.h"
#include "core/day_count.h"
#include "core/number_format.h"
#include "core/regional_settings.h"
#include "core/text_helpers.h"
#include "core/trace.h"
#include "store/engine/field.h"
#include "store/engine/table.h"

#include <QRegularExpression>
#include <cmath>

namespace zaf::server {

QString slash2dblslash(const QString& text)
{
    // Every position first, then the insertions from the last to the first, so the
    // positions found stay valid.
    QVector<qsizetype> positions;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == QLatin1Char('\\'))
            positions << i;
    QString out = text;
    // For "a\b\c" the positions are 1 and 3; inserting at 3 first leaves position 1 still correct,
    // giving "a\\b\\c".
    for (auto it = positions.crbegin(); it != positions.crend(); ++it)
        out.insert(*it, QLatin1Char('\\'));
    return out;
}

double sql_datetime_to_datetime(const QString& text)
{
    write_debug_message(QStringLiteral("TMain.sql_datetime_to_datetime"), QStringLiteral("enter"));
    const double now = nowDayCount();
    double result = now;
    // Any "0000" anywhere in the text, or text that is blank after trimming, leaves the result as
    // the current time.
    if (!text.contains(QLatin1String("0000")) && !text.trimmed().isEmpty()) {
        // Fields are read at fixed offsets: year from 0, month from 5, day from 8 and time from
        // 11. An impossible date keeps the current time.
        const QDate date(text.mid(0, 4).toInt(), text.mid(5, 2).toInt(), text.mid(8, 2).toInt());
        const QString timeText = text.mid(11, 20).trimmed();
        if (date.isValid()) {
            result = toDayCount(date);
            if (!timeText.isEmpty()) {
                // The time format follows the colon count: "14:30" is read as H:mm and "14:30:15"
                // as H:mm:ss.
                const QTime time = QTime::fromString(timeText, timeText.count(QLatin1Char(':')) == 2
                                                                   ? QStringLiteral("H:mm:ss")
                                                                   : QStringLiteral("H:mm"));
                // The time is added as a fraction of a day: "14:30" adds 52200000 / 86400000,
                // about 0.604. An unreadable time discards the date as well and returns the
                // current time.
                result = time.isValid() ? result + time.msecsSinceStartOfDay() / 86400000.0 : now;
            }
        }
    }
    write_debug_message(QStringLiteral("TMain.sql_datetime_to_datetime"), QStringLiteral("exit"));
    return result;
}

QString serverNumberText(const QString& text)
{
    // The test the program has always made: does a long fraction come out with a comma?
    if (!floatToText(1.6666666666666666666).contains(QLatin1Char(',')))
        return text;
    QString out = text;
    const qsizetype dot = out.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        out[dot] = QLatin1Char(',');
    return out;
}

bool isFileNameColumn(const QString& table, const QString& field)
{
    return (table == QLatin1String("Pictures") && field == QLatin1String("FileName"))
           || (table == QLatin1String("Divers") && field == QLatin1String("Picture"))
           || (table == QLatin1String("Equipment") && field == QLatin1String("Picture"))
           || (table == QLatin1String("DiveLog") && field == QLatin1String("Pictures"));
}

QString serverValue(const QString& table, const store::Field& field)
{
    using store::FieldType;
    switch (field.type()) {
    case FieldType::Text:
    case FieldType::Memo:
    case FieldType::FMemo: {
        const QString text = field.isNull() ? QString() : field.asString();
        // Backslashes become forward slashes only in the file-name columns; a null text field is
        // written as empty.
        return isFileNameColumn(table, field.name()) ? QString(text).replace(QLatin1Char('\\'), QLatin1Char('/')) : text;
    }
    case FieldType::Int32:
    case FieldType::Int16:
    case FieldType::AutoInc:
        return field.isNull() ? QString() : QString::number(field.value().toLongLong());
    case FieldType::Float:
    case FieldType::Money:
        return field.isNull() ? QString() : floatToText(field.asFloat());
    case FieldType::Logical:
        // Logicals go through booltoint applied to the field's text, not through its boolean
        // value.
        return QString::number(booltoint(field.asString()));
    case FieldType::Date:
        // A null date is written as day count 0, and floor drops any time part from a stored date.
        return fromDayCount(field.isNull() ? 0.0 : std::floor(field.asDateTime())).toString(QStringLiteral("yyyy-MM-dd"));
    case FieldType::DateTime:
        return fromDayCount(field.isNull() ? 0.0 : field.asDateTime()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    // Any field type the switch does not handle falls back to the field's own text.
    return field.asString();
}

} // namespace zaf::server
