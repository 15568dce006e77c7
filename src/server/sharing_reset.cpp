/*
 * Re-stamps the Shared field on the logged-in user's own records so that the tables' edit rules
 * mark them for the next synchronization. restamp walks each open table from first to last inside
 * one bulk write and then puts the cursor back where it was. The three Reset_ routines choose the
 * tables and the configuration switch that gives the new value. restampSharing maps a keyword to
 * those routines.
 */
#include "server/sharing_reset.h"

#include "core/cancel_flag.h"
#include "core/config_record.h"
#include "core/ui.h"
#include "store/rules/data_form.h"
#include "store/engine/errors.h"
#include "store/field_names.h"

#include <cstring>
#include <initializer_list>

namespace zaf::server {
namespace {

// Walks the data module's own tables, so their edit rules clear CopyOnServer and stamp
// LastModified on every record touched; all of one routine's records are written together.
void restamp(store::TData_Form& data, const QString& status, std::initializer_list<store::Table*> tables, bool shared)
{
    ui().setBusyCursor(true);
    ui().setStatus(status);
    // A record counts as the user's own only when both the owner name and the owner email match
    // the configuration; matching one of the two is not enough.
    const QString user = config().userName, email = config().userEmail;
    for (store::Table* table : tables) {
        if (!table->isOpen())
            continue;
        // Controls stay detached for the whole walk and are re-attached below, even after a caught
        // database error.
        table->disableControls();
        const int place = table->recNo();
        try {
            data.bulkWrite([&] {
                table->first();
                // A cancel request ends the walk. Records already posted keep the new value, and
                // later tables see the flag still set and so change nothing.
                while (!table->eof() && !cancelRequested()) {
                    if ((*table)[fld::OwnerName].asString() == user && (*table)[fld::OwnerEmail].asString() == email) {
                        table->edit();
                        (*table)[fld::Shared].setAsBoolean(shared);
                        table->post();
                    }
                    table->next();
                }
            });
        } catch (const store::DatabaseError&) {
            // A table that cannot be re-stamped keeps its marks; the others still go on.
        }
        // The earlier record number is restored only when there was one and the table still has
        // rows.
        if (place > 0 && !table->isEmpty())
            table->setRecNo(place);
        table->enableControls();
    }
    ui().setStatus(QStringLiteral("Press F1 for help"));
    ui().setBusyCursor(false);
}

} // namespace

void Reset_divers_flag(store::TData_Form& d)
{
    restamp(d, QStringLiteral("Resetting Divers sharing flag."), {&d.Divers_Table}, config().shareContactInfo);
}

void Reset_pictures_flag(store::TData_Form& d)
{
    restamp(d, QStringLiteral("Resetting Pictures sharing flag."), {&d.Pictures_Table}, config().enablePictureSharing);
}

void Reset_others_flag(store::TData_Form& d)
{
    restamp(d, QStringLiteral("Resetting sharing flag."),
            {&d.DiveLog_Table, &d.DiveSite_Table, &d.DiveResources_Table, &d.Travel_Table, &d.Equipment_Table,
             &d.DiveComputer_Table},
            config().enableRecordSharing);
}

void restampSharing(store::TData_Form& data, const char* which)
{
    // The comparison is exact and case-sensitive; any other keyword does nothing.
    if (std::strcmp(which, "pictures") == 0) {
        Reset_pictures_flag(data);
    } else if (std::strcmp(which, "divers") == 0) {
        Reset_divers_flag(data);
    } else if (std::strcmp(which, "records") == 0) {
        Reset_divers_flag(data);
        Reset_pictures_flag(data);
        Reset_others_flag(data);
    }
}

} // namespace zaf::server
