#include "core/trace.h"
#include "store/rules/bulk_batch.h"
#include "store/rules/data_form.h"
#include "store/rules/drop_down_lists.h"
#include "store/engine/errors.h"
#include "store/rules/menu_items.h"
#include "store/rules/table_rules.h"

namespace zaf::store::rules {

namespace {

/// Lists a shop, agent or lodge typed on a trip or an equipment record among the dive
/// resources, unless one of that company name is there already. The resource gets only its
/// name; its own new record rule stamps the owner.
void addDiveResource(TData_Form& data, const QString& companyName)
{
    Table& resources = data.DiveResources_Table;
    if (!hasText(companyName) || !resources.isOpen())
        return;
    try {
        const auto find = [&] { return resources.locate({fld::CompanyName}, {companyName}); };
        const auto append = [&] { return resources.appendRecord({companyName}); };
        // Inside a bulk write a company found or stored earlier in the batch is not looked up again.
        if (BulkBatch* batch = data.bulkBatch()) {
            if (!batch->holds(resources, "locate", {companyName}, find))
                batch->append(resources, "locate", {companyName}, append);
            return;
        }
        if (!find())
            append();
    } catch (const DatabaseError& e) {
        // The record that named the company is stored; losing the companion is not worth
        // failing that post for.
        write_debug_message(QStringLiteral("TData_Form.addDiveResource"), e.message());
    }
}

QString text(Table& table, FieldName field)
{
    return table[field].asString();
}

} // namespace

void diveSiteAfterPost(TData_Form& data, Table& site)
{
    addMenuItem(data, DropDownLists::Location, text(site, fld::Location));
}

void travelAfterPost(TData_Form& data, Table& travel)
{
    addMenuItem(data, DropDownLists::Location, text(travel, fld::Location));
    for (FieldName field : {fld::Lodging, fld::TravelAgent, fld::DiveShop})
        addDiveResource(data, text(travel, field));
}

void equipmentAfterPost(TData_Form& data, Table& equipment)
{
    addDiveResource(data, text(equipment, fld::DiveShop));
    addMenuItem(data, DropDownLists::EquipmentType, text(equipment, fld::Type));
    addMenuItem(data, DropDownLists::EquipmentMake, text(equipment, fld::Make));
}

} // namespace zaf::store::rules
