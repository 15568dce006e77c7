/*
 * Writes a dive log table as comma-separated text. columns derives the fields to write and their
 * titles with units from the table's definition. valueText renders each value by field type,
 * converting measured values between unit systems, and spreadsheetValue quotes it. The export
 * counts the rows for progress, streams them through ExportFile from the filtered query or by id,
 * then commits.
 */
#include "exchange/spreadsheet_export.h"

#include "exchange/export_file.h"

#include "calc/unit_conversion.h"
#include "core/cancel_flag.h"
#include "core/day_count.h"
#include "core/number_format.h"
#include "core/ui.h"
#include "exchange/command_guards.h"
#include "store/engine/errors.h"
#include "store/engine/record_query.h"
#include "store/engine/table.h"

#include <QHash>

namespace zaf::exchange {

namespace {

using calc::Quantity;

/// A measured field of a dive: what it measures, and its unit in each system.
struct Measured {
    Quantity quantity;
    const char* imperial;
    const char* metric;
};

// A field absent from this table and from fixedUnits gets no unit in its title and is never
// converted.
const QHash<QString, Measured>& measuredFields()
{
    static const Measured length{Quantity::Length, "ft", "m"};
    static const Measured temperature{Quantity::Temperature, "°F", "°C"};
    static const Measured weight{Quantity::Weight, "lb", "kg"};
    static const Measured pressure{Quantity::Pressure, "psi", "bar"};
    static const Measured volume{Quantity::Volume, "cu ft", "L"};
    // Rates convert like their base quantity, so a pressure per minute converts as a pressure;
    // only the title's unit differs.
    static const Measured pressureRate{Quantity::Pressure, "psi/min", "bar/min"};
    static const Measured volumeRate{Quantity::Volume, "cu ft/min", "L/min"};
    static const QHash<QString, Measured> fields = {
        {"MaximumDepth", length}, {"AverageDepth", length}, {"Visibility", length}, {"DiveAltitude", length},
        {"TemperatureAir", temperature}, {"TemperatureWaterMin", temperature}, {"TemperatureWaterMax", temperature},
        {"Weight", weight},
        {"AirPressureStart", pressure}, {"AirPressureEnd", pressure}, {"PSIUsed", pressure},
        {"T1SPSI", pressure}, {"T1EPSI", pressure}, {"T2SPSI", pressure}, {"T2EPSI", pressure},
        {"T3SPSI", pressure}, {"T3EPSI", pressure}, {"T1P", pressure}, {"T2P", pressure}, {"T3P", pressure},
        {"T1S", volume}, {"T2S", volume}, {"T3S", volume}, {"CFUsed", volume},
        {"SACRate", pressureRate}, {"CFM", volumeRate}, {"ACFMRate", volumeRate},
    };
    return fields;
}

/// The units of the fields no unit system changes.
const QHash<QString, const char*>& fixedUnits()
{
    static const QHash<QString, const char*> units = {
        {"BottomTime", "min"}, {"SurfaceInterval", "min"}, {"T1T", "min"}, {"T2T", "min"}, {"T3T", "min"},
        {"T1O2", "%"}, {"T1N2", "%"}, {"T1He", "%"}, {"T2O2", "%"}, {"T2N2", "%"}, {"T2He", "%"},
        {"T3O2", "%"}, {"T3N2", "%"}, {"T3He", "%"}, {"O2pp", "ata"}, {"O2Exposure", "%"},
    };
    return units;
}

struct Column {
    int field;       ///< its index in the table
    QString title;
    store::FieldType type;
    // Null for a field no unit system changes; otherwise it points into the static table, which is
    // never changed after it is built.
    const Measured* measured = nullptr;
};

QVector<Column> columns(const store::TableDef& def, SpreadsheetUnits units)
{
    const bool metric = units == SpreadsheetUnits::Metric;
    QVector<Column> result;
    for (int i = 0; i < def.fields.size(); ++i) {
        const store::FieldDef& f = def.fields[i];
        // Every value is in the file's one system, so the record's own flag would mislead.
        if (f.name == QLatin1String("Format"))
            continue;
        Column column{i, f.name, f.type};
        if (const auto m = measuredFields().constFind(f.name); m != measuredFields().constEnd()) {
            column.measured = &*m;
            column.title += QStringLiteral(" (%1)").arg(QString::fromUtf8(metric ? m->metric : m->imperial));
        } else if (const auto u = fixedUnits().constFind(f.name); u != fixedUnits().constEnd()) {
            column.title += QStringLiteral(" (%1)").arg(QString::fromUtf8(*u));
        }
        result.append(column);
    }
    return result;
}

QString valueText(const Column& column, const QVariant& value, bool recordMetric, SpreadsheetUnits units)
{
    // An empty field gives an empty cell whatever its type, before any conversion.
    if (!value.isValid() || value.isNull())
        return {};
    switch (column.type) {
    case store::FieldType::Date:
        return fromDayCount(value.toDouble()).date().toString(QStringLiteral("yyyy-MM-dd"));
    case store::FieldType::DateTime:
        return fromDayCount(value.toDouble()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case store::FieldType::Logical:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case store::FieldType::Float:
    case store::FieldType::Money: {
        double number = value.toDouble();
        const bool wantMetric = units == SpreadsheetUnits::Metric;
        // Converts only when the record's own system differs from the file's: a metric record's
        // depth goes through toImperial for an imperial file, while an imperial record's value is
        // written as stored.
        if (column.measured && recordMetric != wantMetric)
            number = wantMetric ? calc::toMetric(column.measured->quantity, number)
                                : calc::toImperial(column.measured->quantity, number);
        return floatToText(number);
    }
    case store::FieldType::Int16:
    case store::FieldType::Int32:
    case store::FieldType::AutoInc:
        return QString::number(value.toLongLong());
    default:
        return value.toString();
    }
}

} // namespace

QString spreadsheetValue(const QString& value)
{
    // Only a comma, quote or line break would split a cell or row, so only those force quoting: He
    // said "go" becomes "He said ""go""".
    const bool quoted = value.contains(QLatin1Char(',')) || value.contains(QLatin1Char('"'))
                     || value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'));
    if (!quoted)
        return value;
    QString doubled = value;
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

int exportDiveLogSpreadsheet(store::Table& log, const QString& fileName, SpreadsheetUnits units,
                             const ProgressFn& progress, const QVector<qint64>& rowIds)
{
    setCancel(false);
    BusyCursor busy;
    const store::TableDef& def = log.definition();
    const QVector<Column> cols = columns(def, units);
    // Format is left out of the columns but still read for each record to tell whether its values
    // are metric.
    const int formatField = def.fieldIndex(QStringLiteral("Format"));

    const QString lineEnd = QStringLiteral("\r\n");
    QStringList titles;
    for (const Column& c : cols)
        titles.append(spreadsheetValue(c.title));

    // One query reads the dives the log shows, without moving the page's cursor.
    store::RecordQuery query(log, log.filter());
    // A count over the same filter gives the progress total; with chosen ids their number is the
    // total instead, and std::max keeps it at least 1.
    const QVector<QVariantList> counted = query.aggregate({{store::RecordQuery::Column::Kind::Count, {}}});
    const int total = std::max(1, rowIds.isEmpty() ? (counted.isEmpty() ? 0 : counted[0].value(0).toInt())
                                                   : int(rowIds.size()));
    ExportFile file(fileName, total, progress);
    if (!file.open())
        return -1;
    // The leading byte-order mark marks the file as UTF-8. The title row is added as text, so it
    // is not counted as a dive.
    file.addText(QChar(0xfeff) + titles.join(QLatin1Char(',')) + lineEnd);
    auto write = [&](const QVariantList& record) {
        const bool recordMetric = calc::isMetric(record.value(formatField).toString());
        QStringList values;
        values.reserve(cols.size());
        for (const Column& c : cols)
            values.append(spreadsheetValue(valueText(c, record.value(c.field), recordMetric, units)));
        // addRow counts each dive, so the number commit returns is the number of dives written.
        file.addRow(values.join(QLatin1Char(',')) + lineEnd);
    };
    if (rowIds.isEmpty()) {
        auto rows = query.rows();
        while (rows.next())
            write(rows.values());
    } else {
        // The dives chosen, in their order, read a few hundred at a time.
        QStringList fields;
        for (const store::FieldDef& f : def.fields)
            fields.append(f.name);
        // A choice of 1,200 dives takes three queries of 500, 500 and 200 ids; an empty record is
        // skipped rather than written as empty cells.
        constexpr int kChunk = 500;
        for (qsizetype at = 0; at < rowIds.size(); at += kChunk)
            for (const QVariantList& record : query.rowsById(fields, rowIds.mid(at, kChunk)))
                if (!record.isEmpty())
                    write(record);
    }
    // Only here does the file replace an earlier one; a failure returns -1 after telling the user.
    return file.commit();
}

} // namespace zaf::exchange
