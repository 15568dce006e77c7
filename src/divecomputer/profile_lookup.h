#pragma once

#include "divecomputer/profile_graph.h"

#include <QString>
#include <optional>

namespace zaf::store {
class TData_Form;
}

namespace zaf::divecomputer {

/// The profile graph of the DiveComputer record a dive was made from, found by the dive's
/// `DiveStamp`: the logged-in diver's own record first, then anyone's. Nothing when the dive
/// has no stamp or no record carries it. Read with a query of its own: the Dive Computer
/// page's cursor, order and filter stay as they are.
std::optional<ProfileGraph> profileForDive(store::TData_Form& data, const QString& diveStamp);

} // namespace zaf::divecomputer
