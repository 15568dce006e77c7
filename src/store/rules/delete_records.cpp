#include "store/rules/delete_records.h"

#include "store/engine/table.h"
#include "store/rules/data_form.h"

namespace zaf::store {

int deleteRecords(TData_Form& data, Table& table, const QVector<qint64>& rowIds)
{
    int deleted = 0;
    data.bulkWrite([&] {
        for (qint64 id : rowIds) {
            // A record gone meanwhile (or not shown by the filter) is no record to delete.
            if (!table.findRowId(id))
                continue;
            table.deleteRecord();
            ++deleted;
        }
    });
    return deleted;
}

} // namespace zaf::store
