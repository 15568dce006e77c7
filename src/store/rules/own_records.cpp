#include "store/rules/own_records.h"

#include "core/cancel_flag.h"
#include "core/config_record.h"
#include "core/ui.h"
#include "store/field_names.h"
#include "store/rules/data_form.h"

namespace zaf::store {

bool moveToOwnDiverRecord(TData_Form& data)
{
    Table& divers = data.Divers_Table;
    return divers.isOpen() && divers.findKey({config().userName});
}

bool moveToFirstOwnTrip(TData_Form& data)
{
    Table& trips = data.Travel_Table;
    if (!trips.isOpen())
        return false;
    trips.first();
    return trips.findKey({config().userName});
}

void moveToLastOwnTrip(TData_Form& data)
{
    Table& trips = data.Travel_Table;
    moveToFirstOwnTrip(data);
    if (!trips.isOpen() || trips.isEmpty())
        return;
    // The diver's trips follow each other in key order: step past them, then back one.
    // A diver's trips are few; the display stays still while the cursor walks them.
    const QString diver = config().userName;
    trips.disableControls();
    try {
        do {
            trips.next();
            ui().processEvents();
        } while (trips[fld::OwnerName].asString() == diver && !trips.eof() && !cancelRequested());
        if (!trips.eof())
            trips.prior();
    } catch (...) {
        trips.enableControls();
        throw;
    }
    trips.enableControls();
}

} // namespace zaf::store
