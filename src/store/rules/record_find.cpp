#include "store/rules/record_find.h"

#include "core/ui.h"
#include "store/engine/record_query.h"
#include "store/field_names.h"
#include "store/rules/data_form.h"

namespace zaf::store {
namespace {

// The text that marks a search just begun; it never survives the search.
const QString kNewSearch = QStringLiteral("*");

/// The fields of a dive log entry that a search reads, in the order the diver reads them.
QStringList diveFields()
{
    return {fld::Comments,   fld::Location,   fld::DiveSite,   fld::DiveMaster,    fld::DiveBuddy1,
            fld::DiveBuddy2, fld::DiveBuddy3, fld::Divebuddy4, fld::DiveOperation, fld::DiveNumber};
}

/// The first match at or after the table's current record; without one the table ends up
/// at its end, where the next search passes it by.
bool matchFromHere(Table& table, const QStringList& fields, const QString& text)
{
    if (RecordQuery(table, table.filter()).moveToFirstContaining(fields, text))
        return true;
    table.last();
    return false;
}

} // namespace

FoundIn RecordFind::find(TData_Form& data)
{
    m_text = kNewSearch;
    return findNext(data);
}

FoundIn RecordFind::findNext(TData_Form& data)
{
    position(data);
    if (m_text.trimmed().isEmpty()) {
        QString answer;
        m_text = ui().inputBox(QStringLiteral("ZAF Find"), QStringLiteral("Enter search text"), answer) ? answer
                                                                                                      : QString();
    }
    // A lone blank is what an input box left untouched gives back: no search.
    if (m_text.isEmpty() || m_text == QLatin1String(" "))
        return FoundIn::None;
    return search(data);
}

void RecordFind::position(TData_Form& data)
{
    Table* const tables[] = {&data.DiveLog_Table, &data.OthersLog_Table, &data.DiveSite_Table};
    if (m_text == kNewSearch) {
        m_text.clear();
        for (Table* table : tables)
            table->first();
        return;
    }
    // One step past the last match, in the first table not yet searched to its end.
    for (Table* table : tables) {
        if (!table->eof()) {
            table->next();
            return;
        }
    }
}

FoundIn RecordFind::search(TData_Form& data)
{
    if (!data.DiveLog_Table.eof() && matchFromHere(data.DiveLog_Table, diveFields(), m_text))
        return FoundIn::OwnLog;
    if (!data.OthersLog_Table.eof() && matchFromHere(data.OthersLog_Table, diveFields(), m_text))
        return FoundIn::OthersLog;
    // The sites are searched from where their cursor stands even at their end, so a site
    // that was the last match is found again rather than nothing at all.
    if (matchFromHere(data.DiveSite_Table, {fld::Comments, fld::Location}, m_text))
        return FoundIn::DiveSites;
    ui().message(QLatin1Char('"') + m_text + QStringLiteral("\" not found"));
    return FoundIn::None;
}

} // namespace zaf::store
