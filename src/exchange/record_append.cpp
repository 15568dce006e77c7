#include "exchange/record_append.h"

#include "store/engine/errors.h"
#include "store/engine/table.h"

namespace zaf::exchange {

bool appendRecordWith(store::Table& table, const FieldValues& values)
{
    table.append();
    if (!table.isEditing())
        return false;
    try {
        for (const auto& [name, value] : values)
            table.field(name).setValue(value);
        table.post();
        return true;
    } catch (const store::DatabaseError&) {
        table.cancel();
        return false;
    }
}

} // namespace zaf::exchange
