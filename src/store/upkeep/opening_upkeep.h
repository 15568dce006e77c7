#pragma once

namespace zaf::store {

/// What the store's opening runs before any table opens: a bulk write whose commit was cut
/// short is taken back in every table file, a restore that was interrupted is
/// put to its end, so is a backup cut short in any backup directory the program knows, then
/// the version check upgrades tables of earlier versions, and a dive log sort cut short has
/// its numbering finished. False when
/// the opening must stop and the program close (see `checkTableVersion`).
bool upkeepBeforeOpening();

} // namespace zaf::store
