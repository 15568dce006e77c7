/*
 * Appends one record through a table's rules and posts it, or cancels it on a database error so
 * nothing partial stays. prepare runs before the values; appendImportedDive uses it to clear
 * values carried from the last dive.
 */
#include "exchange/record_append.h"

#include "store/engine/errors.h"
#include "store/engine/table.h"
#include "store/rules/dive_log_rules.h"

namespace zaf::exchange {

bool appendRecordWith(store::Table& table, const FieldValues& values, const std::function<void(store::Table&)>& prepare)
{
    table.append();
    if (!table.isEditing())
        return false;
    try {
        if (prepare)
            prepare(table);
        for (const auto& [name, value] : values)
            table.field(name).setValue(value);
        table.post();
        return true;
    } catch (const store::DatabaseError&) {
        table.cancel();
        return false;
    }
}

bool appendImportedDive(store::Table& log, const FieldValues& values)
{
    return appendRecordWith(log, values, store::clearCarriedValues);
}

} // namespace zaf::exchange
