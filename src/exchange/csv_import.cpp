#include "core/cancel_flag.h"
#include "core/config_record.h"
#include "core/ui.h"
#include "exchange/command_guards.h"
#include "exchange/csv_exchange.h"
#include "exchange/csv_field.h"
#include "exchange/csv_file_text.h"
#include "exchange/csv_text.h"
#include "store/engine/errors.h"
#include "store/engine/schema.h"
#include "store/engine/table.h"
#include "store/rules/data_form.h"

#include <QDir>
#include <QFile>

namespace zaf::exchange {

using store::DatabaseError;
using store::Table;
namespace fld = store::fld;

namespace {

// How often the import reports its progress and lets the window run.
constexpr int StepsBetweenEvents = 100;

/// Thrown inside the bulk write to take back every record of a refused or cancelled import.
struct ImportRefused {
    QString message;
};

const QString kNothingImported = QStringLiteral(" Nothing was imported.");

/// The header names leading fields of `fields` in their order (any case, blanks around).
bool namesLeadingFields(const QStringList& header, const QStringList& fields)
{
    if (header.isEmpty() || header.size() > fields.size())
        return false;
    for (int i = 0; i < header.size(); ++i)
        if (header[i].trimmed().compare(fields[i], Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

QStringList fieldNames(const store::TableDef& def)
{
    QStringList names;
    for (const store::FieldDef& f : def.fields)
        names.append(f.name);
    return names;
}

/// The name of the logbook table whose export has this header; empty when none has.
QString tableOfHeader(const QStringList& header)
{
    for (const store::TableDef* def : store::schema::all())
        if (namesLeadingFields(header, fieldNames(*def)))
            return def->name;
    return {};
}

/// Why a file whose first line is not a header of `table` is refused.
QString headerRefusal(const QStringList& header, const QString& table, const QString& file)
{
    const QString other = tableOfHeader(header);
    if (!other.isEmpty())
        return QStringLiteral("The file %1 is an export of the %2 table, not of the %3 table.")
                   .arg(file, other, table) + kNothingImported;
    return QStringLiteral("The first line of %1 does not name the fields of the %2 table: the file is no export of it.")
               .arg(file, table) + kNothingImported;
}

/// Reads a CSV file into one table: each line's values through the fields' own conversions,
/// the whole file or nothing.
class CsvImport {
public:
    CsvImport(store::TData_Form& data, Table& table, QString file, int values)
        : m_data(data), m_table(table), m_file(std::move(file)), m_values(values)
    {
        m_ownDivers = &table == &data.Divers_Table ? countOwnDivers() : 0;
    }

    /// Stores one record of the file; throws ImportRefused when the file cannot be taken.
    void take(const CsvRecord& record, CsvImportResult& result);

private:
    enum class Outcome { Added, Updated, AlreadyStored };
    void checkCount(const CsvRecord& record) const;
    void setValues(const CsvRecord& record);
    Outcome store(const CsvRecord& record);
    Outcome storeOwnDiver(const CsvRecord& record);
    bool isOwnDiverLine(const QStringList& values) const;
    bool sameAsStored(const QStringList& values);
    int countOwnDivers();
    [[noreturn]] void refuse(const CsvRecord& record, const QString& why) const;

    store::TData_Form& m_data;
    Table& m_table;
    QString m_file;
    int m_values;
    int m_ownDivers = 0;            ///< the diver's own records of that name before the import
    bool m_ownDiverUpdated = false; ///< the import has taken the diver's own line once
};

void CsvImport::refuse(const CsvRecord& record, const QString& why) const
{
    throw ImportRefused{QStringLiteral("Line %1 of %2 %3.").arg(record.firstLine).arg(m_file, why) + kNothingImported};
}

void CsvImport::checkCount(const CsvRecord& record) const
{
    const int count = int(record.values.size());
    if (count > m_values)
        refuse(record, QStringLiteral("has %1 values, but its first line names %2 fields").arg(count).arg(m_values));
    if (count < m_values)
        refuse(record, QStringLiteral("ends after %1 of its %2 values: the record is cut short").arg(count).arg(m_values));
}

void CsvImport::setValues(const CsvRecord& record)
{
    for (int i = 0; i < record.values.size(); ++i) {
        const QString why = takeCsvValue(m_table.field(i), record.values[i]);
        if (!why.isEmpty())
            refuse(record, why);
    }
}

bool CsvImport::isOwnDiverLine(const QStringList& values) const
{
    const ConfigRecord& cfg = config();
    if (&m_table != &m_data.Divers_Table || values.first() != cfg.userName)
        return false;
    const int owner = m_table.layout().fieldIndex(QStringLiteral("OwnerName"));
    return owner < 0 || owner >= values.size() || values[owner] == cfg.userName;
}

int CsvImport::countOwnDivers()
{
    Table own(QStringLiteral("csv_own_divers"));
    store::openSecondCursor(own, m_table);
    own.setFilter(store::Filter::allOf({store::Filter::equals(fld::DiverName, config().userName),
                                        store::Filter::equals(fld::OwnerName, config().userName)}));
    return own.recordCount();
}

bool CsvImport::sameAsStored(const QStringList& values)
{
    // The marks the record rules stamp on every change say nothing about the diver's data.
    static const QStringList stamped = {QStringLiteral("CopyOnServer"), QStringLiteral("LastModified"),
                                        QStringLiteral("Shared")};
    for (int i = 0; i < values.size(); ++i) {
        store::Field& field = m_table.field(i);
        if (field.asString() != values[i] && !stamped.contains(field.name()))
            return false;
    }
    return true;
}

CsvImport::Outcome CsvImport::storeOwnDiver(const CsvRecord& record)
{
    // The record with the line's own key, or else the one login made for the diver.
    QVariantList key;
    for (int i = 0; i < m_table.definition().primaryKey.size(); ++i)
        key.append(i < record.values.size() ? record.values[i] : QString());
    const ConfigRecord& cfg = config();
    const bool found = m_table.findKey(key)
                    || (m_ownDivers == 1 && !m_ownDiverUpdated
                        && m_table.locate({QStringLiteral("DiverName"), QStringLiteral("OwnerName")},
                                          {cfg.userName, cfg.userName}));
    if (!found)
        return Outcome::Added;
    if (m_table[fld::OwnerName].asString() != cfg.userName || sameAsStored(record.values))
        return Outcome::AlreadyStored;
    m_table.edit();
    setValues(record);
    m_table.post();
    m_ownDiverUpdated = true;
    return Outcome::Updated;
}

CsvImport::Outcome CsvImport::store(const CsvRecord& record)
{
    if (isOwnDiverLine(record.values)) {
        const Outcome own = storeOwnDiver(record);
        if (own != Outcome::Added)
            return own;
    }
    m_table.append();
    if (!m_table.isEditing())
        return Outcome::AlreadyStored; // the new-record rule refused it (nobody logged in)
    setValues(record);
    try {
        m_table.post();
    } catch (const store::KeyViolation&) {
        m_table.cancel();
        return Outcome::AlreadyStored;
    }
    return Outcome::Added;
}

void CsvImport::take(const CsvRecord& record, CsvImportResult& result)
{
    // A line whose first value is blank holds no record (the empty line after the header).
    if (record.values.first().trimmed().isEmpty())
        return;
    checkCount(record);
    try {
        if (store(record) == Outcome::AlreadyStored)
            ++result.skipped;
        else
            ++result.imported;
    } catch (const ImportRefused&) {
        if (m_table.isEditing())
            m_table.cancel();
        throw;
    } catch (const DatabaseError& e) {
        if (m_table.isEditing())
            m_table.cancel();
        refuse(record, QStringLiteral("cannot be stored: ") + e.message());
    }
}

/// Reads the file as text; false, the user told why, when it cannot be read or is no text.
bool readCsvFile(const QString& fileName, QString& text)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        ui().message(QStringLiteral("The file %1 cannot be read: %2").arg(fileName, file.errorString()),
                     MessageKind::Error);
        return false;
    }
    const CsvFileText decoded = decodeCsvFile(file.readAll());
    if (decoded.badLine > 0) {
        ui().message(QStringLiteral("Line %1 of %2 is not text.").arg(decoded.badLine).arg(QDir::toNativeSeparators(fileName))
                         + kNothingImported,
                     MessageKind::Warning);
        return false;
    }
    text = decoded.text;
    if (text.trimmed().isEmpty()) {
        ui().message(QStringLiteral("The file %1 holds no records.").arg(fileName), MessageKind::Warning);
        return false;
    }
    return true;
}

} // namespace

CsvImportResult Import_logs_from_csv(store::TData_Form& data, Table& table, const QString& fileName,
                                     const ProgressFn& progress)
{
    setCancel(false);
    const CsvImportResult refused{0, 0, true};
    QString text;
    if (!readCsvFile(fileName, text))
        return refused;
    const QString shownName = QDir::toNativeSeparators(fileName);

    BusyCursor busy;
    // The first line names the fields each line holds, in the table's order.
    CsvReader reader(text, 1);
    CsvRecord header;
    reader.next(header);
    if (!namesLeadingFields(header.values, fieldNames(table.definition()))) {
        ui().message(headerRefusal(header.values, table.objectName(), shownName), MessageKind::Warning);
        return refused;
    }
    reader = CsvReader(text, int(header.values.size()));
    reader.next(header);

    CsvImportResult result;
    try {
        CsvImport import(data, table, shownName, int(header.values.size()));
        data.bulkWrite([&] {
            // Order and filter go back inside the bulk write, so the move back to the page's
            // record is the bulk writer's too: no page rule asks about what was stored.
            TableViewGuard view(table);
            CsvRecord record;
            int steps = 0;
            while (reader.next(record)) {
                if (cancelRequested())
                    throw ImportRefused{QStringLiteral("The import was cancelled.") + kNothingImported};
                import.take(record, result);
                if (++steps % StepsBetweenEvents == 0) {
                    if (progress)
                        progress(int(reader.progress() * 100));
                    ui().processEvents();
                }
            }
        });
    } catch (const ImportRefused& e) {
        ui().message(e.message, MessageKind::Warning);
        return refused;
    }
    if (progress)
        progress(100);
    ui().setStatus(QStringLiteral("%1 records imported, %2 lines skipped.").arg(result.imported).arg(result.skipped));
    return result;
}

} // namespace zaf::exchange
