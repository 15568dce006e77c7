#include "store/rules/dive_log_companions.h"

#include "core/config_record.h"
#include "core/day_count.h"
#include "store/rules/bulk_batch.h"
#include "store/rules/data_form.h"
#include "store/rules/dive_log_rules.h"
#include "store/engine/errors.h"
#include "store/rules/menu_items.h"

namespace zaf::store {
namespace {

/// True when the table can be asked and has no record whose leading key field is `value`.
/// Inside a bulk write a name found or stored earlier in the batch is not looked up again.
bool missingByName(TData_Form& data, Table& table, const QString& value)
{
    if (!table.isOpen())
        return false;
    if (BulkBatch* batch = data.bulkBatch())
        return !batch->holds(table, "findKey", {value}, [&] { return table.findKey({value}); });
    return !table.findKey({value});
}

/// Appends a record under a name `missingByName` found missing, so the batch knows it then.
void appendByName(TData_Form& data, Table& table, const QString& value, const QVariantList& values)
{
    if (BulkBatch* batch = data.bulkBatch())
        batch->append(table, "findKey", {value}, [&] { return table.appendRecord(values); });
    else
        table.appendRecord(values);
}

void addDiveSite(TData_Form& data, Table& entry)
{
    const QString site = entry[fld::DiveSite].asString();
    if (!hasText(site) || !missingByName(data, data.DiveSite_Table, site))
        return;
    const ConfigRecord& cfg = config();
    // In the site table's field order; the site's own rules run on this append.
    appendByName(data, data.DiveSite_Table, site, {
        site,
        entry[fld::Location].value(),
        entry[fld::DiveType].value(),
        entry[fld::Rating].value(),
        cfg.userName,
        cfg.userEmail,
        QVariant(),         // Comments
        false,              // CopyOnServer
        nowDayCount(),      // LastModified
        true,               // Shared
        QVariant(),         // Longitude
        QVariant(),         // Latitude
        entry[fld::DiveAltitude].asString(),
    });
}

void addDiveResource(TData_Form& data, Table& entry)
{
    const QString shop = entry[fld::DiveOperation].asString();
    if (hasText(shop) && missingByName(data, data.DiveResources_Table, shop))
        appendByName(data, data.DiveResources_Table, shop, {shop});
}

/// The dive master, the buddies and the diver each get a diver record of their own.
void addDivers(TData_Form& data, Table& entry)
{
    const FieldName people[] = {fld::DiveMaster, fld::DiveBuddy1, fld::DiveBuddy2, fld::DiveBuddy3, fld::Divebuddy4, fld::DiverName};
    for (FieldName field : people) {
        const QString name = entry[field].asString();
        if (hasText(name) && missingByName(data, data.Divers_Table, name))
            appendByName(data, data.Divers_Table, name, {name});
    }
}

/// Model 5 computers keep no clock of their own: their records take the times of the log.
void copyTimesToComputerRecord(TData_Form& data, Table& entry)
{
    const QString stamp = entry[fld::DiveStamp].asString();
    if (!stamp.trimmed().startsWith(QLatin1String("05")))
        return;
    Table& computer = data.DiveComputer_Table;
    if (!computer.isOpen())
        return;
    try {
        computer.setIndexName(QString());
        if (computer.findKey({stamp}) && computer[fld::ComputerType].asInteger() == 5) {
            computer.edit();
            for (FieldName name : {fld::StartTime, fld::EndTime}) {
                Field& from = entry[name];
                if (!from.isNull())
                    computer[name].setAsDateTime(from.asDateTime());
            }
            computer.post();
        }
    } catch (const DatabaseError&) {
        // The record keeps its old times; a half-done edit must not stay pending either.
        if (computer.isEditing())
            computer.cancel();
    }
    try {
        computer.setIndexName(QStringLiteral("DateTime_Index"));
    } catch (const DatabaseError&) {
    }
}

} // namespace

void addCompanionRecords(TData_Form& data, Table& entry)
{
    const std::pair<FieldName, QString> lists[] = {
        {fld::Location, QStringLiteral("Location")},
        {fld::Computer, QStringLiteral("DiveLog.Computer")},
    };
    for (const auto& [field, list] : lists) {
        const QString value = entry[field].asString();
        if (hasText(value))
            addMenuItem(data, list, value);
    }
    addDiveSite(data, entry);
    addDiveResource(data, entry);
    addDivers(data, entry);
    copyTimesToComputerRecord(data, entry);
}

} // namespace zaf::store
