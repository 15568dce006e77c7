#include "store/record_repair.h"

#include "core/ui.h"
#include "store/data_form.h"
#include "store/errors.h"

#include <QStringList>
#include <QVariant>
#include <utility>

namespace zaf::store {
namespace {

/// How the repair re-creates a table's record and names it to the diver.
struct RepairPlan {
    int leading;          ///< fields stored with the new record before the rest
    const char* caption;  ///< "%1"… stand for the values of `named`
    QStringList named;
};

const RepairPlan* planFor(const QString& table)
{
    static const std::pair<QString, RepairPlan> plans[] = {
        {QStringLiteral("Divers"), {2, "Your Diver Record for %1", {QStringLiteral("DiverName")}}},
        {QStringLiteral("DiveLog"),
         {3, "Your DiveLog Record %1 dive #%2", {QStringLiteral("DiverName"), QStringLiteral("DiveNumber")}}},
        {QStringLiteral("DiveSite"),
         {3, "Your Dive Site Record %1 %2", {QStringLiteral("DiveSite"), QStringLiteral("Location")}}},
        {QStringLiteral("DiveResources"), {3, "Your Dive Resources Record %1", {QStringLiteral("CompanyName")}}},
        {QStringLiteral("Travel"),
         {3, "Your Travel Record %1 trip #%2", {QStringLiteral("OwnerName"), QStringLiteral("TripNumber")}}},
        {QStringLiteral("Equipment"),
         {3, "Your Equipment Record %1 %2 %3", {QStringLiteral("Type"), QStringLiteral("Make"), QStringLiteral("Model")}}},
        {QStringLiteral("DiveComputer"), {3, "Your Dive Computer Record on %1", {QStringLiteral("DiveStamp")}}},
        {QStringLiteral("Pictures"), {3, "Your Pictures Record %1", {QStringLiteral("FileName")}}},
    };
    for (const auto& [name, plan] : plans)
        if (name == table)
            return &plan;
    return nullptr;
}

// The dive log views share the dive log's layout and its plan.
QString planName(const Table& table)
{
    const QString& name = table.definition().name;
    return name.isEmpty() ? table.objectName() : name;
}

QString caption(const RepairPlan& plan, const Table& table, const QVariantList& values)
{
    QString text = QLatin1String(plan.caption);
    for (const QString& field : plan.named) {
        const int i = table.definition().fieldIndex(field);
        text = text.arg(i >= 0 ? values[i].toString() : QString());
    }
    return text;
}

// Puts a value back into a field; one the field no longer takes stays empty.
void putBack(Field& field, const QVariant& value)
{
    try {
        field.setValue(value);
    } catch (const DatabaseError&) {
        field.clear();
    }
}

} // namespace

void repairCurrentRecord(TData_Form& data, Table& table)
{
    const RepairPlan* plan = planFor(planName(table));
    // A table without a stored current record has nothing to repair; a new record not yet
    // stored is the diver's own typing and is left to the diver.
    if (!plan || !table.isOpen() || table.state() == Table::State::Insert || table.isEmpty())
        return;

    QVariantList values;
    QStringList unreadable;
    for (int i = 0; i < table.fieldCount(); ++i) {
        try {
            values.append(table.field(i).value());
        } catch (const DatabaseError&) {
            values.append(QVariant());
            unreadable.append(table.field(i).name());
        }
    }
    const QString name = caption(*plan, table, values);
    for (int n = 0; n < unreadable.size(); ++n)
        ui().message(name + QStringLiteral(" has become corrupt.  It will be fixed.") + QLatin1Char('\r') +
                         QStringLiteral("Please check it for errors."),
                     MessageKind::Warning);

    const int leading = std::min(plan->leading, table.fieldCount());
    QStringList leadingFields;
    QVariantList leadingValues;
    for (int i = 0; i < leading; ++i) {
        leadingFields.append(table.field(i).name());
        leadingValues.append(values[i]);
    }
    // The record comes back at once: its picture file is still the picture's, so the rule
    // that removes a deleted picture's file stays out of this deletion.
    const Table::Event beforeDelete = std::exchange(table.onBeforeDelete, Table::Event());
    const QString index = table.indexName();
    try {
        data.bulkWrite([&] {
            if (table.isEditing())
                table.cancel();
            table.deleteRecord();
            table.append();
            if (!table.isEditing())
                throw DatabaseError(QStringLiteral("The record could not be stored again"));
            for (int i = 0; i < leading; ++i)
                putBack(table.field(i), values[i]);
            table.post();
            table.setIndexName(QString());
            if (!table.locate(leadingFields, leadingValues))
                throw DatabaseError(QStringLiteral("The record stored again could not be found"));
            table.edit();
            for (int i = leading; i < table.fieldCount(); ++i)
                putBack(table.field(i), values[i]);
            table.post();
        });
    } catch (const DatabaseError&) {
        ui().message(name + QStringLiteral(" has a problem.  Please exit ZAF and restart it.  If the problem "
                                           "persists please contact ZAF Support."),
                     MessageKind::Error);
    }
    table.onBeforeDelete = beforeDelete;
    try {
        table.setIndexName(index);
    } catch (const DatabaseError&) {
    }
}

void repairRecords(TData_Form& data)
{
    ui().setBusyCursor(true);
    Table* const tables[] = {&data.Divers_Table,        &data.DiveLog_Table, &data.OthersLog_Table,
                             &data.DiveSite_Table,      &data.DiveResources_Table, &data.Travel_Table,
                             &data.Equipment_Table,     &data.DiveComputer_Table, &data.Pictures_Table};
    for (Table* table : tables)
        repairCurrentRecord(data, *table);
    ui().setBusyCursor(false);
}

} // namespace zaf::store
