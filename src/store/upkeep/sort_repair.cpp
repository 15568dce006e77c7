/*
 * Finishes a dive log renumbering that stopped halfway: the groups with an entry at 0 are found
 * first, then inside one transaction each group's entries at 0 and -1 are numbered after the
 * group's highest number, earliest start time first. A group is a diver name, owner name and owner
 * e-mail, and it is matched on all three. Errors that reach `repairInterruptedSort` from the table
 * are swallowed.
 */
#include "store/upkeep/sort_repair.h"

#include "core/program_dir.h"
#include "store/engine/errors.h"
#include "store/engine/record_query.h"
#include "store/engine/schema.h"
#include "store/engine/sqlite_file.h"
#include "store/engine/table.h"
#include "store/field_names.h"

#include <QFileInfo>
#include <QMap>
#include <algorithm>

namespace zaf::store {
namespace {

/// The diver, owner name and owner e-mail a dive number belongs to.
using NumberGroup = QVariantList;

// `key` holds the primary-key values `findKey` uses to reach the record again; `startTime` only
// orders the entries.
struct WaitingEntry {
    QVariantList key;
    double startTime = 0;
};

Filter groupFilter(const NumberGroup& group)
{
    return Filter::allOf({Filter::equals(fld::DiverName, group[0].toString()),
                          Filter::equals(fld::OwnerName, group[1].toString()),
                          Filter::equals(fld::OwnerEmail, group[2].toString())});
}

/// The groups that hold an entry at 0: a sort stopped between its two steps.
QVector<NumberGroup> interruptedGroups(Table& log)
{
    QVector<NumberGroup> groups;
    RecordQuery query(log, Filter::equals(fld::DiveNumber, QStringLiteral("0")));
    // The `contains` check keeps one group per name and e-mail triple, however many of its entries
    // sit at 0.
    for (auto rows = query.rows({fld::DiverName, fld::OwnerName, fld::OwnerEmail}); rows.next();)
        if (!groups.contains(rows.values()))
            groups.append(rows.values());
    return groups;
}

int highestNumber(Table& log, const NumberGroup& group)
{
    const auto rows = RecordQuery(log, groupFilter(group)).aggregate({{RecordQuery::Column::Kind::Max, fld::DiveNumber}});
    // No rows or a null maximum gives 0, and a negative maximum is clamped to 0. So a group
    // holding only entries at 0 and -1 starts its new numbers at 1.
    return rows.isEmpty() || !rows[0][0].isValid() ? 0 : std::max(0, rows[0][0].toInt());
}

void numberGroup(Table& log, const NumberGroup& group)
{
    const QStringList key = schema::diveLog().primaryKey;
    const int startColumn = int(key.indexOf(QString(fld::StartTime)));
    QVector<WaitingEntry> waiting;
    const Filter left = Filter::allOf({groupFilter(group), Filter::compare(fld::DiveNumber, Filter::Op::LessEqual, QStringLiteral("0")),
                                       Filter::compare(fld::DiveNumber, Filter::Op::GreaterEqual, QStringLiteral("-1"))});
    RecordQuery query(log, left);
    // All waiting entries are gathered before any is edited, because each edit moves a record out
    // of the range this query reads.
    for (auto rows = query.rows(key); rows.next();)
        waiting.append({rows.values(), rows.value(startColumn).toDouble()});
    // Stable, so entries with equal start times keep the order the query returned them in.
    std::stable_sort(waiting.begin(), waiting.end(),
                     [](const WaitingEntry& a, const WaitingEntry& b) { return a.startTime < b.startTime; });
    int number = highestNumber(log, group);
    for (const WaitingEntry& entry : waiting) {
        if (!log.findKey(entry.key))
            continue;
        log.edit();
        // Example: a highest number of 12 and three waiting entries gives them 13, 14 and 15.
        log[fld::DiveNumber].setAsInteger(++number);
        log[fld::CopyOnServer].setAsBoolean(false);
        log.post();
    }
}

} // namespace

void repairInterruptedSort()
{
    const QString path = dataDirectory() + QStringLiteral("DiveLog");
    Table log(QStringLiteral("DiveLog"));
    log.setDefinition(schema::diveLog());
    log.setPath(path);
    if (!QFileInfo::exists(log.fileName()))
        return;
    try {
        log.open();
        const QVector<NumberGroup> groups = interruptedGroups(log);
        // One transaction over every group, so either all of the renumbering is stored or none of
        // it.
        if (!groups.isEmpty())
            SqliteFile::transaction([&] {
                for (const NumberGroup& group : groups)
                    numberGroup(log, group);
            });
        log.close();
    } catch (const DatabaseError&) {
        // A table that cannot be read here is the opening's to rescue; the numbers wait.
    }
}

} // namespace zaf::store
