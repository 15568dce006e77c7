#pragma once

#include "core/progress.h"

#include <QString>

namespace zaf::store {

class TData_Form;

/// Where a restore gathers and checks its copies before they replace the store.
QString restoreStagingDirectory();

/// Copies a backup in `directory` back over the store's files, with the store closed. Every
/// copy is checked first (each table opens with its expected layout and either has the size
/// and sum the backup wrote for it or passes SQLite's full integrity check, the configuration
/// is one whole record); only a complete, readable backup replaces anything, and it replaces every
/// file of the set or, when interrupted, is finished by the next opening of the store.
/// False, with the reason in `error`, when nothing was replaced.
/// `progress`, when given, counts the files copied; Cancel before the copies are put in place
/// leaves the store as it was.
bool readBackup(const QString& directory, QString& error, Progress* progress = nullptr);

/// Puts a restore that was interrupted while its copies were being put in place to its end;
/// the store's opening calls it before any table opens.
void finishInterruptedRestore();

/// How a restore ended.
enum class RestoreOutcome { Declined, Restored, Failed };

/// restore_data: asks whether to overwrite the current data, closes the store (every table
/// object on its files, cursors of their own included) without posting pending edits,
/// restores the backup in `path` (blank: the default directory), reopens the store and
/// reports in the status bar; a restore that failed is also explained in a message.
RestoreOutcome restore_data(TData_Form& data, const QString& path, Progress* progress = nullptr);

} // namespace zaf::store
