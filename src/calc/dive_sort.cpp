#include "calc/dive_sort.h"

#include "calc/dive_time_rules.h"
#include "calc/gas_rules.h"
#include "core/cancel_flag.h"
#include "core/config_record.h"
#include "core/progress.h"
#include "core/ui.h"
#include "store/engine/errors.h"
#include "store/engine/record_query.h"
#include "store/engine/schema.h"
#include "store/rules/data_form.h"

#include <QVector>

namespace zaf::calc {

using store::Table;

namespace {

/// Thrown inside the bulk write when the diver presses Cancel: the write is taken back whole.
struct SortCancelled {};

/// How often the window gets to run its events (and the Cancel button to be heard).
constexpr int kEventsEvery = 25;

void step(Progress& progress, qint64 done, qint64 total)
{
    if (done % kEventsEvery != 0 && done != total)
        return;
    progress.setCount(done, total);
    ui().processEvents();
    if (cancelRequested())
        throw SortCancelled{};
}

/// The primary keys of the log's entries as they are stored now, in key order.
QVector<QVariantList> entryKeys(Table& log)
{
    const QStringList key = store::schema::diveLog().primaryKey;
    QVector<QVariantList> keys;
    store::RecordQuery query(log, log.filter());
    for (auto rows = query.rows(key); rows.next();)
        keys.append(rows.values());
    return keys;
}

/// Sets the entry's number to 0, or to -1 when an entry equal in every other key field
/// already holds 0. A third such entry cannot be stored: the key violation goes on.
void clearNumber(Table& log)
{
    log.edit();
    log[fld::DiveNumber].setAsInteger(0);
    try {
        log.post();
    } catch (const store::KeyViolation&) {
        log[fld::DiveNumber].setAsInteger(kDuplicateDiveNumber);
        log.post();
    }
}

/// The derivations a renumbered entry gets, in the order the diver's edits would run them:
/// its times (with the surface interval after the entry now before it), then the pressure
/// and consumption rule, which ends with the three tanks and the oxygen figures. A figure
/// that cannot be derived keeps its value.
void deriveAfresh(store::TData_Form& data)
{
    try {
        deriveDiveTimes(data);
        computeGasConsumption(data);
    } catch (const store::DatabaseError&) {
    }
}

DiveSortResult renumber(store::TData_Form& data, int firstNumber, Progress& progress)
{
    Table& log = data.DiveLog_Table;
    const QVector<QVariantList> keys = entryKeys(log);
    const qint64 total = qint64(keys.size()) * 2;
    qint64 done = 0;
    for (const QVariantList& key : keys) {
        if (log.findKey(key))
            clearNumber(log);
        step(progress, ++done, total);
    }

    DiveSortResult result;
    const QString diver = config().userName;
    int number = firstNumber;
    // The cleared entries sort by start time within the diver's name: the first one still
    // at 0 is always the next to number.
    while (log.findKey({diver, 0})) {
        log.edit();
        log[fld::DiveNumber].setAsInteger(number++);
        deriveAfresh(data);
        log.post();
        ++result.numbered;
        step(progress, ++done, total);
    }
    result.duplicates = int(keys.size()) - result.numbered;
    log.first();
    return result;
}

} // namespace

std::optional<DiveSortResult> sortAllDives(store::TData_Form& data, int firstNumber, Progress& progress)
{
    Table& log = data.DiveLog_Table;
    Q_ASSERT(firstNumber >= kLowestFirstDiveNumber && firstNumber <= kHighestFirstDiveNumber);
    if (!log.isOpen() || log.isEmpty())
        return DiveSortResult{};
    DiveSortResult result;
    try {
        data.bulkWrite([&] { result = renumber(data, firstNumber, progress); });
    } catch (const SortCancelled&) {
        return std::nullopt;
    }
    return result;
}

QString firstNumberMessage()
{
    return QStringLiteral("The first dive number must be a whole number from %1 to %2.")
        .arg(kLowestFirstDiveNumber)
        .arg(kHighestFirstDiveNumber);
}

QString duplicateDivesMessage()
{
    return QStringLiteral("You have duplicate dive records in your log.  Please correct them and run the Sort again.  "
                          "The duplicate records have been set to have a Dive Number of \"%1\"")
        .arg(kDuplicateDiveNumber);
}

} // namespace zaf::calc
