#pragma once

namespace zaf::store {

/// Finishes the numbering of a dive log whose sort was cut short: a diver's entries left at
/// 0 (and the duplicates beside them at -1) take the numbers after that diver's highest, in
/// order of their start times, and are marked unsent. A log without entries at 0 is left as
/// it is: -1 alone is what a finished sort leaves on duplicates the diver was told of. Runs
/// before the tables open; all of it or none is stored.
void repairInterruptedSort();

} // namespace zaf::store
