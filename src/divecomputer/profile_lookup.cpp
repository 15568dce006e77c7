/*
 * Finds the profile graph for a dive by looking up DiveComputer records by stamp with a query of
 * its own. It tries the current user's record first, then any record, and builds the graph from
 * the first row found.
 */
#include "divecomputer/profile_lookup.h"

#include "core/config_record.h"
#include "store/engine/record_query.h"
#include "store/field_names.h"
#include "store/rules/data_form.h"

namespace zaf::divecomputer {

std::optional<ProfileGraph> profileForDive(store::TData_Form& data, const QString& diveStamp)
{
    store::Table& computers = data.DiveComputer_Table;
    // A blank stamp or a closed table gives no graph.
    if (diveStamp.trimmed().isEmpty() || !computers.isOpen())
        return std::nullopt;
    const store::Filter stamp = store::Filter::equals(fld::DiveStamp, diveStamp);
    const store::Filter lookups[] = {
        store::Filter::allOf({stamp, store::Filter::equals(fld::OwnerName, config().userName)}),
        stamp,
    };
    // The first filter that matches a row wins, so another diver's record is used only when the
    // user has none.
    for (const store::Filter& filter : lookups) {
        store::RecordQuery query(computers, filter);
        auto rows = query.rows({fld::ComputerType, fld::Format, fld::SampleRate, fld::DepthLog, fld::TempLog});
        // Only the first matching row is read; the value indices follow the order of the columns
        // asked for.
        if (rows.next())
            return buildProfileGraph(rows.value(0).toInt(), rows.value(1).toString(), rows.value(2).toInt(),
                                     rows.value(3).toString(), rows.value(4).toString());
    }
    return std::nullopt;
}

} // namespace zaf::divecomputer
