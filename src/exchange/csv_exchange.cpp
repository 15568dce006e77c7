#include "exchange/csv_exchange.h"

#include "core/cancel_flag.h"
#include "core/program_dir.h"
#include "core/ui.h"
#include "exchange/command_guards.h"
#include "exchange/csv_text.h"
#include "exchange/foreign_text.h"
#include "store/rules/data_form.h"
#include "store/engine/errors.h"
#include "store/engine/table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zaf::exchange {

using store::DatabaseError;
using store::Table;

namespace {

// How often a long command reports its progress and lets the window run.
constexpr int StepsBetweenEvents = 100;

/// Thrown inside the bulk write to take back every record of a refused or cancelled import.
struct ImportRefused {};

QStringList fieldNames(Table& table)
{
    QStringList names;
    for (int i = 0; i < table.fieldCount(); ++i)
        names.append(table.field(i).name());
    return names;
}

/// The file's first record is its header when it names the table's leading fields.
bool isHeader(const QStringList& values, const QStringList& names)
{
    if (values.size() > names.size())
        return false;
    for (int i = 0; i < values.size(); ++i)
        if (values[i].trimmed().compare(names[i], Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

/// Appends one record from a line's values; false when the line cannot become a record.
bool importRecord(Table& table, const QStringList& values)
{
    table.append();
    if (!table.isEditing())
        return false; // the new-record rule refused it (nobody logged in)
    try {
        // The key fields must take their values; any other value a field cannot take is left out.
        constexpr int keyFields = 3;
        for (int i = 0; i < values.size(); ++i) {
            try {
                store::Field& field = table.field(i);
                const bool dated = field.type() == store::FieldType::Date || field.type() == store::FieldType::DateTime;
                // The export's own date form is read directly; any other goes the long way.
                if (const auto day = dated ? exportedDayCount(values[i]) : std::nullopt)
                    field.setValue(*day);
                else
                    field.setAsString(values[i]);
            } catch (const DatabaseError&) {
                if (i < keyFields)
                    throw;
            }
        }
        table.post();
        return true;
    } catch (const DatabaseError&) {
        table.cancel();
        return false;
    }
}

} // namespace

int Export_logs_to_csv(Table& table, const QString& fileName, const ProgressFn& progress)
{
    setCancel(false);
    BusyCursor busy;
    // A cursor of the export's own walks the records, so the page's record stays put.
    Table records(QStringLiteral("csv_export"));
    openSecondCursor(records, table);
    const QStringList names = fieldNames(records);
    const int total = records.recordCount();

    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        ui().message(QStringLiteral("The file %1 cannot be written: %2").arg(fileName, file.errorString()),
                     MessageKind::Error);
        return -1;
    }
    const QString lineEnd = QStringLiteral("\r\n");
    QString text = names.join(QLatin1Char(',')) + lineEnd + lineEnd;
    int written = 0;
    for (records.first(); !records.eof(); records.next()) {
        QStringList values;
        values.reserve(names.size());
        for (int i = 0; i < names.size(); ++i) {
            try {
                values.append(records.field(i).asString());
            } catch (const DatabaseError&) {
                ui().message(QStringLiteral("Record ") + (values.isEmpty() ? QString() : values.first())
                             + QStringLiteral(" has become corrupt.  Please check it for errors."));
                values.append(QString());
            }
        }
        text += csvLine(values) + lineEnd;
        if (++written % StepsBetweenEvents == 0) {
            file.write(text.toUtf8());
            text.clear();
            if (progress)
                progress(total > 0 ? written * 100 / total : 100);
            ui().processEvents();
        }
    }
    file.write(text.toUtf8());
    if (!file.commit()) {
        ui().message(QStringLiteral("The file %1 cannot be written: %2").arg(fileName, file.errorString()),
                     MessageKind::Error);
        return -1;
    }
    if (progress)
        progress(100);
    return written;
}

CsvImportResult Import_logs_from_csv(store::TData_Form& data, Table& table, const QString& fileName,
                                     const ProgressFn& progress)
{
    setCancel(false);
    CsvImportResult result;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        ui().message(QStringLiteral("The file %1 cannot be read: %2").arg(fileName, file.errorString()),
                     MessageKind::Error);
        result.refused = true;
        return result;
    }
    const QString text = decodeForeignText(file.readAll());
    file.close();
    if (text.trimmed().isEmpty()) {
        ui().message(QStringLiteral("The file %1 holds no records.").arg(fileName), MessageKind::Warning);
        result.refused = true;
        return result;
    }

    BusyCursor busy;
    TableViewGuard view(table);
    const QStringList names = fieldNames(table);
    const QString tableName = table.objectName();
    // A header line names the fields the lines hold: a line with fewer values than the header
    // continues on the next line. Without a header, lines hold the table's fields.
    const QString firstLine = text.section(QLatin1Char('\n'), 0, 0).remove(QLatin1Char('\r'));
    const QStringList header = firstLine.split(QLatin1Char(','));
    const bool hasHeader = isHeader(header, names);
    CsvReader reader(text, hasHeader ? int(header.size()) : int(names.size()));
    QString refusal;
    try {
        data.bulkWrite([&] {
            CsvRecord record;
            bool skipHeader = hasHeader;
            int steps = 0;
            while (reader.next(record)) {
                if (cancelRequested()) {
                    refusal = QStringLiteral("The import was cancelled. Nothing was imported.");
                    throw ImportRefused();
                }
                if (skipHeader) {
                    skipHeader = false;
                    continue;
                }
                if (record.values.size() > names.size()) {
                    refusal = QStringLiteral("Line %1 of %2 has %3 values, but the %4 table has only %5 fields. "
                                             "Nothing was imported.")
                                  .arg(record.firstLine)
                                  .arg(QDir::toNativeSeparators(fileName))
                                  .arg(record.values.size())
                                  .arg(tableName)
                                  .arg(names.size());
                    throw ImportRefused();
                }
                if (record.values.first().trimmed().isEmpty())
                    continue;
                if (importRecord(table, record.values))
                    ++result.imported;
                else
                    ++result.skipped;
                if (++steps % StepsBetweenEvents == 0) {
                    if (progress)
                        progress(int(reader.progress() * 100));
                    ui().processEvents();
                }
            }
        });
    } catch (const ImportRefused&) {
        ui().message(refusal, MessageKind::Warning);
        return CsvImportResult{0, 0, true};
    }
    if (progress)
        progress(100);
    ui().setStatus(QStringLiteral("%1 records imported, %2 lines skipped.").arg(result.imported).arg(result.skipped));
    return result;
}

QVector<CsvTable> csvTables(store::TData_Form& data)
{
    return {
        {&data.Divers_Table, QStringLiteral("zaf_divers.csv")},
        {&data.DiveLog_Table, QStringLiteral("zaf_divelog.csv")},
        {&data.DiveSite_Table, QStringLiteral("zaf_divesite.csv")},
        {&data.DiveResources_Table, QStringLiteral("zaf_diveresources.csv")},
        {&data.Travel_Table, QStringLiteral("zaf_travel.csv")},
        {&data.Equipment_Table, QStringLiteral("zaf_equipment.csv")},
    };
}

bool exportAllTables(store::TData_Form& data, const ProgressFn& progress)
{
    const QString dir = exportDirectory();
    if (!QDir().mkpath(dir)) {
        ui().message(QStringLiteral("The directory %1 cannot be made.").arg(dir), MessageKind::Error);
        return false;
    }
    const QVector<CsvTable> tables = csvTables(data);
    for (int i = 0; i < tables.size(); ++i) {
        const int base = i * 100 / int(tables.size());
        const auto part = [&](int percent) {
            if (progress)
                progress(base + percent / int(tables.size()));
        };
        if (Export_logs_to_csv(*tables[i].table, dir + tables[i].fileName, part) < 0)
            return false;
    }
    return true;
}

} // namespace zaf::exchange
