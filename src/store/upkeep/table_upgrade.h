#pragma once

#include <QString>

namespace zaf::store {

/// The version check the store's opening runs before any table opens: tables written by
/// versions from "Beta 0.49" up to (not including) "Beta 0.65" are backed up twice and
/// rebuilt in the current layout; earlier versions after "Beta 0.01" and before "Beta 0.29"
/// are asked about; every other version needs nothing. The recorded version in memory
/// becomes the program's own when the check is through. False when the opening must stop
/// and the program close: the diver declined, or a backup could not be made.
///
/// An upgrade cut short (the program killed, the power gone) is taken up again at the next
/// start: once both backups are complete they are never made again for that version, and the
/// conversion runs again from them until it has gone through once.
bool checkTableVersion();

/// Rebuilds the eight tables in `data` from their copies in the default backup directory,
/// each in the current layout, copying every field the copy has by name (fields it lacks
/// stay empty). A copy that cannot be read is reported and its table left to be created
/// empty at the opening. Dive sites are marked as not on the server, changed now.
void upgrade_to_65_tables();

/// True when `version` lies in [from, to) in plain text order.
bool versionInRange(const QString& version, const QString& from, const QString& to);

} // namespace zaf::store
