#include "store/upkeep/record_repair.h"

#include "core/trace.h"
#include "core/ui.h"
#include "store/rules/data_form.h"
#include "store/engine/errors.h"

#include <QStringList>
#include <QVariant>
#include <utility>

namespace zaf::store {
namespace {

/// How the repair re-creates a table's record and names it to the diver.
struct RepairPlan {
    const char* caption;    ///< "%1"… stand for the values of `named`
    QStringList named;
    const char* usualIndex; ///< the order the table goes back to afterwards; null: as it was
};

const RepairPlan* planFor(const QString& table)
{
    static const std::pair<QString, RepairPlan> plans[] = {
        {QStringLiteral("Divers"), {"Your Diver Record for %1", {QStringLiteral("DiverName")}, nullptr}},
        {QStringLiteral("DiveLog"),
         {"Your DiveLog Record %1 dive #%2", {QStringLiteral("DiverName"), QStringLiteral("DiveNumber")}, nullptr}},
        {QStringLiteral("DiveSite"),
         {"Your Dive Site Record %1 %2", {QStringLiteral("DiveSite"), QStringLiteral("Location")}, nullptr}},
        {QStringLiteral("DiveResources"), {"Your Dive Resources Record %1", {QStringLiteral("CompanyName")}, nullptr}},
        {QStringLiteral("Travel"),
         {"Your Travel Record %1 trip #%2", {QStringLiteral("OwnerName"), QStringLiteral("TripNumber")}, nullptr}},
        {QStringLiteral("Equipment"),
         {"Your Equipment Record %1 %2 %3", {QStringLiteral("Type"), QStringLiteral("Make"), QStringLiteral("Model")}, nullptr}},
        {QStringLiteral("DiveComputer"), {"Your Dive Computer Record on %1", {QStringLiteral("DiveStamp")}, "DateTime_Index"}},
        {QStringLiteral("Pictures"), {"Your Pictures Record %1", {QStringLiteral("FileName")}, "Title_Index"}},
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
        if (value.isValid())
            field.setValue(value);
        else
            field.clear();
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
    if (!plan || !table.isOpen() || table.state() == Table::State::Insert || table.recNo() < 1)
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

    // The record comes back at once: its picture file is still the picture's, so the rule
    // that removes a deleted picture's file stays out of this deletion.
    const Table::Event beforeDelete = std::exchange(table.onBeforeDelete, Table::Event());
    try {
        data.bulkWrite([&] {
            if (table.isEditing())
                table.cancel();
            table.deleteRecord();
            table.append();
            if (!table.isEditing())
                throw DatabaseError(QStringLiteral("The record could not be stored again"));
            // The leading fields first, as they make the record's key; then the rest. One post
            // stores them together, so a field the table requires is never missing from it.
            for (int i = 0; i < table.fieldCount(); ++i)
                putBack(table.field(i), values[i]);
            table.post();
        });
    } catch (const DatabaseError& e) {
        write_debug_message(QStringLiteral("TData_Form.repair"), e.message());
        ui().message(name + QStringLiteral(" has a problem.  Please exit ZAF and restart it.  If the problem "
                                           "persists please contact ZAF Support."),
                     MessageKind::Error);
    }
    table.onBeforeDelete = beforeDelete;
    if (plan->usualIndex) {
        try {
            table.setIndexName(QLatin1String(plan->usualIndex));
        } catch (const DatabaseError&) {
        }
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
