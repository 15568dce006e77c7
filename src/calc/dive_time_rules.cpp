/*
 * Time rules of the dive log page: they propose a start time from the previous dive's end, derive
 * day time, end time and surface interval, move the interval between the record and the window's
 * boxes, and set the navigator buttons. Each works on the shown record of DiveLog_Table through
 * its field texts, putting the table into edit itself, and most return at once when the table is
 * closed. previousDiveEnd looks for the neighbouring dive on a second table object, not on the
 * log's own cursor. deriveDiveTimes ends by calling deriveSurfaceInterval, so the interval is
 * rederived after the times.
 */
#include "calc/dive_time_rules.h"

#include "calc/dive_times.h"
#include "calc/field_text.h"
#include "core/config_record.h"
#include "core/trace.h"
#include "core/ui.h"
#include "store/rules/data_form.h"
#include "store/engine/errors.h"
#include "store/rules/record_owner.h"
#include "store/engine/schema.h"

namespace zaf::calc {

using store::Field;
using store::Table;

namespace {

// True only when both the owner name and the owner email equal the configured user's; matching on
// one alone counts as someone else's entry.
bool isOwnEntry(Table& log)
{
    return log[fld::OwnerName].asString() == config().userName &&
           log[fld::OwnerEmail].asString() == config().userEmail;
}

} // namespace

// End time of the dive stored just before the shown entry in key order, as a date-time number; 0
// when there is no such dive or its end time is blank, nothing when the store throws.
std::optional<double> previousDiveEnd(store::TData_Form& data)
{
    Table& log = data.DiveLog_Table;
    try {
        const store::TableDef& def = store::schema::diveLog();
        // The shown entry's key as it reads now, which may not have been posted yet.
        QVariantList key;
        for (const QString& name : def.primaryKey)
            key.append(log.field(name).value());

        // The search for the neighbour runs on this second table object rather than on log.
        Table previous(QStringLiteral("t_table"));
        store::openSecondCursor(previous, log);
        // With the filter leaving no record, the answer is 0, as for a first dive.
        previous.setFilter(store::ownDivesFilter());
        if (previous.isEmpty())
            return 0.0;
        previous.findNearest(key);
        // Without a record at or after the key the cursor rests on the last one, which is
        // then the dive before; otherwise it is one step back.
        if (!previous.eof()) {
            previous.prior();
            // Stepping back from the first record reaches bof: there is no earlier dive.
            if (previous.bof())
                return 0.0;
        }
        Field& end = previous[fld::EndTime];
        // A blank end time counts as 0, which proposeStartTime treats as no previous dive.
        return isBlank(end) ? 0.0 : end.asDateTime();
    } catch (const store::DatabaseError&) {
        return std::nullopt;
    }
}

// Fills a blank start time with the previous dive's end plus the surface interval. Date-times
// count days, so minutes are divided by 1440: an interval of 90 minutes adds 0.0625 of a day.
void proposeStartTime(store::TData_Form& data)
{
    Table& log = data.DiveLog_Table;
    if (!log.isOpen())
        return;
    TraceScope trace(QStringLiteral("TMain.propose_start_time"));
    if (!isBlank(log[fld::StartTime]))
        return;
    const auto previousEnd = previousDiveEnd(data);
    // Written as !(x > 0) so that a NaN end is turned away as well as 0 and negatives.
    if (!previousEnd || !(*previousEnd > 0))
        return;
    try {
        log.edit();
        log[fld::StartTime].setAsDateTime(
            *previousEnd + log[fld::SurfaceInterval].asInteger() / 1440.0);
    } catch (const store::DatabaseError&) {
        // A failed edit or store shows a message and leaves the start time as it was.
        ui().message(QStringLiteral("error2"));
    }
}

// Empties the day time so that deriveDiveTimes classifies it afresh from the start hour; a field
// already blank is not put into edit.
void clearDayTime(store::TData_Form& data)
{
    Table& log = data.DiveLog_Table;
    if (!log.isOpen() || isBlank(log[fld::DayTime]))
        return;
    log.edit();
    log[fld::DayTime].setAsString(QString());
}

// Runs only while the dive log page is shown. Fills a blank day time from the start hour, then,
// with a start time, a blank end time from start plus bottom time, and resets an implausible end
// to the start.
void deriveDiveTimes(store::TData_Form& data)
{
    Table& log = data.DiveLog_Table;
    if (!log.isOpen() || viewState().currentPage() != Page::DiveLog)
        return;
    TraceScope trace(QStringLiteral("TMain.derive_dive_times"));
    log.edit();
    Field& startField = log[fld::StartTime];
    Field& endField = log[fld::EndTime];
    const double start = startField.asDateTime();

    Field& dayTime = log[fld::DayTime];
    if (isBlank(dayTime)) {
        const QString cls = dayTimeForHour(hourOf(start));
        // An empty class leaves the day time blank.
        if (!cls.isEmpty())
            dayTime.setAsString(cls);
    }

    // Without a start time there is nothing to measure the end time against, and it is kept.
    if (!isBlank(startField)) {
        Field& minutes = log[fld::BottomTime];
        // The bottom time must sort after "0" as text (see textAboveZero), so "0", a negative or a
        // blank value leaves the end time blank.
        if (isBlank(endField) && textAboveZero(minutes))
            endField.setAsDateTime(endTimeFor(start, minutes.asInteger()));
        // Checks a freshly derived end time too; an end the check refuses becomes the start time
        // itself.
        if (!endTimePlausible(start, endField.asDateTime()))
            endField.setAsDateTime(start);
    }
    deriveSurfaceInterval(data);
}

// Stores the minutes between the previous dive's end and this start time. A store failure or no
// result from surfaceIntervalMinutes keeps the old value. Unlike deriveDiveTimes it runs on any
// page.
void deriveSurfaceInterval(store::TData_Form& data)
{
    Table& log = data.DiveLog_Table;
    if (!log.isOpen())
        return;
    TraceScope trace(QStringLiteral("TMain.derive_surface_interval"));
    const auto previousEnd = previousDiveEnd(data);
    if (!previousEnd)
        return;
    const auto minutes = surfaceIntervalMinutes(log[fld::StartTime].asDateTime(), *previousEnd);
    if (!minutes)
        return;
    log.edit();
    log[fld::SurfaceInterval].setAsInteger(*minutes);
}

// Copies the stored minutes into the page's interval boxes as surfaceIntervalBoxesFor splits them;
// the record is not changed.
void showSurfaceInterval(Page page, store::Table& table)
{
    if (!table.isOpen())
        return;
    viewState().setSurfaceIntervalBoxes(page, surfaceIntervalBoxesFor(table[fld::SurfaceInterval].asInteger()));
}

// The reverse of showSurfaceInterval, for the diver's own entry only: on someone else's entry the
// boxes are reset from the stored value, so what was typed there is dropped. Boxes that give no
// minutes leave the field as it was.
void storeSurfaceInterval(store::TData_Form& data)
{
    Table& log = data.DiveLog_Table;
    if (!log.isOpen() || viewState().currentPage() != Page::DiveLog)
        return;
    TraceScope trace(QStringLiteral("TMain.store_surface_interval"));
    if (!isOwnEntry(log)) {
        showSurfaceInterval(Page::DiveLog, log);
        return;
    }
    const auto minutes = surfaceIntervalFromBoxes(viewState().surfaceIntervalBoxes(Page::DiveLog));
    if (!minutes)
        return;
    log.edit();
    log[fld::SurfaceInterval].setAsInteger(*minutes);
}

void updateNavigator(store::TData_Form& data)
{
    Table& log = data.DiveLog_Table;
    if (!log.isOpen())
        return;
    // An empty table still in edit is posted first, and the records are then counted again.
    if (log.recordCount() == 0 && log.isEditing())
        log.post();
    const int count = log.recordCount();
    // The buttons are set only for exactly one record; any other count leaves them as they were.
    if (count >= 1 && count < 2)
        viewState().setNavigatorButtons(Page::DiveLog, NavFirst | NavPrior | NavNext | NavLast | NavInsert | NavDelete);
}

// Offers the field's date-time in a picker and stores the choice; the table is put into edit even
// when nothing is picked.
void pickDateTime(store::Table& table, const QString& fieldName)
{
    if (!table.isOpen())
        return;
    TraceScope trace(QStringLiteral("TMain.pick_date_time"));
    table.edit();
    Field& field = table.field(fieldName);
    const auto picked = viewState().pickDateTime(field.asDateTime());
    // Nothing picked (or a zero date): the field keeps the value it had.
    if (picked && *picked > 0)
        field.setAsDateTime(*picked);
}

} // namespace zaf::calc
