#pragma once

#include <QString>

namespace zaf::store::sound_files {

// Table files this program found sound, as they were then on disk. Checking a file at its
// opening reads every page of it; a file closed by this program after such a check (or
// checked in full before it was put in place) and not changed since needs no second check
// when it opens again, as after a backup or a restore.

/// Notes that the file, as it is on disk now, is sound.
void remember(const QString& fileName);
/// True when the file is the same file, of the same size and time, as when it was noted,
/// and has no write-ahead log with anything in it beside it.
bool unchanged(const QString& fileName);

} // namespace zaf::store::sound_files
