#include "core/config_record.h"
#include "core/day_count.h"
#include "store/rules/data_form.h"
#include "store/engine/errors.h"
#include "store/rules/table_rules.h"

namespace zaf::store::rules {

namespace {

/// The trip number of the diver's last trip; 0 when it is not a number.
int lastTripNumber(Table& travel)
{
    travel.last();
    try {
        return travel[fld::TripNumber].asInteger();
    } catch (const DatabaseError&) {
        return 0;
    }
}

} // namespace

// A new trip is numbered after the diver's last one. Filtering the trips stores the new
// record first, as trip 0 with no location, and the numbering then edits that stored
// record: so a trip the diver cancels stays stored as trip 0.
void newTrip(TData_Form&, Table& travel)
{
    const QString user = config().userName;
    const QString email = config().userEmail;
    stampOwner(travel);
    travel[fld::LastModified].setAsDateTime(nowDayCount());
    travel[fld::TripNumber].setAsInteger(0);
    travel[fld::Shared].setAsBoolean(sharingSwitch(Sharing::Record));
    const Filter own = Filter::allOf({Filter::equals(fld::OwnerName, user),
                                      Filter::equals(fld::OwnerEmail, email)});
    try {
        travel.setFilter(own);
    } catch (...) {
        // Most likely an earlier cancelled trip 0 holds the key: leave no half-made record
        // pending and let the duplicate be reported.
        if (travel.isEditing())
            travel.cancel();
        throw;
    }
    const int last = lastTripNumber(travel);
    travel.clearFilter();
    if (!travel.findKey({user, email, 0, QString()}))
        return;
    travel.edit();
    const double now = nowDayCount();
    travel[fld::TripNumber].setAsInteger(last + 1);
    travel[fld::StartDate].setAsDateTime(now);
    travel[fld::EndDate].setAsDateTime(now);
    if (mayMoveFocus(Page::TripReport))
        viewState().requestFocus(Page::TripReport, fld::Location);
}

} // namespace zaf::store::rules
