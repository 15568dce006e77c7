#pragma once

#include <QString>
#include <optional>

namespace zaf {
class Progress;
}
namespace zaf::store {
class TData_Form;
}

namespace zaf::calc {

/// What "Sort All Dives" did.
struct DiveSortResult {
    int numbered = 0;   ///< entries that took a number of the new sequence
    int duplicates = 0; ///< entries left at -1: equal in every key field to a numbered one
};

/// The number a duplicate keeps after a sort.
inline constexpr int kDuplicateDiveNumber = -1;
/// The range of first numbers a sort takes: 0 and below are the sort's own marks, and the
/// last dive's number must still fit the field.
inline constexpr int kLowestFirstDiveNumber = 1;
inline constexpr int kHighestFirstDiveNumber = 1000000;

/// "Sort All Dives": numbers the diver's own log from `firstNumber` on, in order of the
/// dives' start times, and derives each renumbered entry's times, gas and oxygen figures
/// afresh. Every entry is first set to 0 (an entry equal in every other key field to one
/// already at 0 is a duplicate and takes -1), then the 0 entries take n, n+1, … in key order.
/// It runs as one bulk write on the page's own cursor: Cancel (the cancel flag) or a failure
/// leaves every number as it was, never a log half at 0. Nothing (no result) on Cancel; a
/// third entry equal to two others throws the store's key violation, with nothing changed.
/// An empty log is left alone. `firstNumber` lies between the lowest and the highest above.
std::optional<DiveSortResult> sortAllDives(store::TData_Form& data, int firstNumber, Progress& progress);

/// What the diver is told when the first number given is a whole number out of range.
QString firstNumberMessage();

/// What the diver is told when a sort left duplicates at -1.
QString duplicateDivesMessage();

} // namespace zaf::calc
