/*
 * Writes tables to comma-separated files. Export_logs_to_csv walks one table through a second
 * cursor and hands the header and each row's quoted line to an ExportFile. That file's commit
 * result becomes the export's result. exportAllTables makes the export directory and runs the
 * single export over the six tables of csvTables, splitting one progress range among them. It
 * stops at the first table that fails.
 */
#include "exchange/csv_exchange.h"
#include "exchange/export_file.h"

#include "core/cancel_flag.h"
#include "core/program_dir.h"
#include "core/ui.h"
#include "exchange/command_guards.h"
#include "exchange/csv_text.h"
#include "store/rules/data_form.h"
#include "store/engine/errors.h"
#include "store/engine/table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zaf::exchange {

using store::DatabaseError;
using store::Table;

namespace {

// How often a long command reports its progress and lets the window run.
QStringList fieldNames(Table& table)
{
    QStringList names;
    for (int i = 0; i < table.fieldCount(); ++i)
        names.append(table.field(i).name());
    return names;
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

    ExportFile file(fileName, total, progress);
    if (!file.open())
        return -1;
    const QString lineEnd = QStringLiteral("\r\n");
    // The header line holds the field names unquoted and is followed by one empty line before the
    // first record.
    file.addText(names.join(QLatin1Char(',')) + lineEnd + lineEnd);
    for (records.first(); !records.eof(); records.next()) {
        QStringList values;
        values.reserve(names.size());
        for (int i = 0; i < names.size(); ++i) {
            // A field that cannot be read becomes empty after a message that names the record by
            // its first value read. A failure in the first field names no record.
            try {
                values.append(records.field(i).asString());
            } catch (const DatabaseError&) {
                ui().message(QStringLiteral("Record ") + (values.isEmpty() ? QString() : values.first())
                             + QStringLiteral(" has become corrupt.  Please check it for errors."));
                values.append(QString());
            }
        }
        file.addRow(csvLine(values) + lineEnd);
    }
    // The result of commit is returned as it is. exportAllTables treats any negative value as
    // failure.
    return file.commit();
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
        // For example, with six tables the fourth (i = 3) starts at 50, and its own 60 percent
        // adds 10, giving 60.
        const int base = i * 100 / int(tables.size());
        const auto part = [&](int percent) {
            if (progress)
                progress(base + percent / int(tables.size()));
        };
        // The first table that fails stops the rest. Files already written are not removed here.
        if (Export_logs_to_csv(*tables[i].table, dir + tables[i].fileName, part) < 0)
            return false;
    }
    return true;
}

} // namespace zaf::exchange
