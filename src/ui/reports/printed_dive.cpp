/*
 * Reads the diver's own dive log and diver record for reports. forEachOwnDive walks a second
 * cursor on the log table with the log's filter, so the shared table keeps its position, and
 * passes each record as a PrintedDive. ownDiveCount counts the open log's records. ownDiverPicture
 * finds the logged-in user's diver row and loads its picture file.
 */
#include "ui/reports/printed_dive.h"

#include "core/config_record.h"
#include "store/engine/record_query.h"
#include "store/field_names.h"
#include "store/rules/data_form.h"
#include "store/rules/picture_files.h"
#include "ui/pictures/picture_files.h"

namespace zaf::gui {

void forEachOwnDive(store::TData_Form& data, const std::function<bool(const PrintedDive&)>& print)
{
    store::Table& log = data.DiveLog_Table;
    if (!log.isOpen())
        return;
    store::Table cursor(QStringLiteral("print_table"));
    store::openSecondCursor(cursor, log);
    cursor.setFilter(log.filter());
    PrintedDive dive;
    // Checking isEmpty keeps an empty filtered table from yielding a record.
    for (cursor.first(); !cursor.isEmpty() && !cursor.eof(); cursor.next()) {
        // One PrintedDive is reused; clearing it keeps the previous entry's values from leaking
        // into this one.
        dive.values.clear();
        for (int i = 0; i < cursor.fieldCount(); ++i) {
            store::Field& field = cursor.field(i);
            dive.values.insert(field.name(), field.displayText());
        }
        // Comments take the field's stored string instead of its display text, which prepare()
        // later lays out as plain or rich text.
        dive.values.insert(fld::Comments, cursor[fld::Comments].asString());
        if (!print(dive))
            return;
        // The walk ends on the last record, where next() only sets the end.
    }
}

int ownDiveCount(store::TData_Form& data)
{
    store::Table& log = data.DiveLog_Table;
    return log.isOpen() ? log.recordCount() : 0;
}

QImage ownDiverPicture(store::TData_Form& data)
{
    store::Table& divers = data.Divers_Table;
    if (!divers.isOpen())
        return {};
    store::RecordQuery query(divers, store::Filter::equals(fld::DiverName, config().userName));
    auto rows = query.rows({fld::Picture});
    // No matching row, or a row without a picture name, gives a null image.
    if (!rows.next() || rows.value(0).toString().isEmpty())
        return {};
    return readPicture(store::pictureFilePath(rows.value(0).toString()));
}

} // namespace zaf::gui
