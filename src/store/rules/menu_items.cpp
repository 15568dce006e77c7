#include "store/rules/menu_items.h"

#include "core/cancel_flag.h"
#include "core/trace.h"
#include "store/rules/bulk_batch.h"
#include "store/rules/data_form.h"
#include "store/engine/errors.h"
#include "store/rules/record_owner.h"
#include "store/engine/record_query.h"

namespace zaf::store {

namespace {

const FieldName kMenu = fld::Menu;
const FieldName kItem = fld::Item;

/// Appends (list, entry) when no such entry is stored. Failures reach the caller. Inside a
/// bulk write an entry found or stored earlier in the batch is not looked up again.
bool appendIfMissing(Table& items, const QString& list, const QString& entry, BulkBatch* batch = nullptr)
{
    const QVariantList key{list, entry};
    const auto find = [&] { return items.findKey(key); };
    // Entries waiting to be sent to the server start unsent, like every changed record.
    const auto append = [&] { return items.appendRecord({list, entry, false}); };
    if (!batch)
        return !find() && append();
    return !batch->holds(items, "findKey", key, find) && batch->append(items, "findKey", key, append);
}

} // namespace

void read_menuitems(TData_Form& data)
{
    DropDownLists& lists = data.dropDownLists;
    lists.clear();
    Table& items = data.MenuItems_Table;
    if (items.isOpen()) {
        items.disableControls();
        for (const auto& [list, entries] : DropDownLists::defaultEntries()) {
            for (const QString& entry : entries) {
                try {
                    appendIfMissing(items, list, entry);
                } catch (const DatabaseError&) {
                    // A default that cannot be put back is simply missing from the list.
                }
            }
        }
        try {
            // Read past the cursor: the list editor's place stays, and no scroll rule runs per entry.
            RecordQuery query(items, items.filter());
            RecordQuery::RowReader entries = query.rows({kMenu, kItem});
            while (!cancelRequested() && entries.next())
                lists.add(entries.value(0).toString(), entries.value(1).toString());
        } catch (const DatabaseError& e) {
            write_debug_message(QStringLiteral("TMain.read_menuitems"), e.message());
        }
        items.enableControls();
    }
    if (lists.onReloaded)
        lists.onReloaded();
}

bool addMenuItem(TData_Form& data, const QString& list, const QString& entry)
{
    if (!hasText(entry) || !data.MenuItems_Table.isOpen())
        return false;
    try {
        return appendIfMissing(data.MenuItems_Table, list, entry, data.bulkBatch());
    } catch (const DatabaseError& e) {
        // The record that carried the value is already stored; a list entry is not worth
        // failing its post for.
        write_debug_message(QStringLiteral("TData_Form.addMenuItem"), e.message());
        return false;
    }
}

} // namespace zaf::store
