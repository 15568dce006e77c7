// The opening of a table file, the check restore makes of a backup before it replaces
// anything, and the reading of the records after it. Properties: a refused file says why and
// is left unheld; an opened file has the layout the program expects; a file that opens and
// passes the full integrity check (what restore accepts) reads whole and counts what it
// reads, every record's values of the kinds their fields promise. The first byte picks the
// table; the rest is its file.

#include "fuzzed_table.h"
#include "store/engine/schema.h"
#include "store/engine/table_rescue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QVector<const zaf::store::TableDef*> defs = zaf::store::schema::all();
    const zaf::store::TableDef& def = *defs[data[0] % defs.size()];
    std::unique_ptr<zaf::store::Table> table = zaf::fuzz::openFuzzedTable(def, data + 1, size - 1);
    if (!table)
        return 0;

    FUZZ_CHECK(table->fieldCount() == def.fields.size(), QString::number(table->fieldCount()));
    for (int i = 0; i < def.fields.size(); ++i)
        FUZZ_CHECK(table->layout().fields[i].type == def.fields[i].type, def.fields[i].name);

    const QString fileName = table->fileName();
    QString walkError;
    int records = 0;
    try {
        for (table->first(); !table->eof() && records < 200; table->next(), ++records)
            for (int i = 0; i < table->fieldCount(); ++i)
                zaf::fuzz::checkValueKind(table->field(i));
        // The count and the walk read different indexes; a file whose indexes disagree with its
        // records passes the quick check of the opening, but not the full check of a restore.
        if (records < 200 && table->recordCount() != records)
            walkError = QStringLiteral("%1 records counted, %2 walked").arg(table->recordCount()).arg(records);
    } catch (const zaf::store::DatabaseError& e) {
        FUZZ_CHECK(!e.message().isEmpty(), "an error without a reason");
        walkError = e.message();
    }
    table->close();
    FUZZ_CHECK(!zaf::store::SqliteFile::isOpen(fileName), "a closed table file is still held open");
    if (!walkError.isEmpty()) {
        const QString problem = zaf::store::table_rescue::integrityProblem(fileName);
        FUZZ_CHECK(!problem.isEmpty(), QStringLiteral("the integrity check passes a file that does not read whole: ")
                                           + walkError);
    }
    return 0;
}
