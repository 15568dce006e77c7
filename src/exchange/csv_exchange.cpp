#include "exchange/csv_exchange.h"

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
#include <QSaveFile>

namespace zaf::exchange {

using store::DatabaseError;
using store::Table;

namespace {

// How often a long command reports its progress and lets the window run.
constexpr int StepsBetweenEvents = 100;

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
