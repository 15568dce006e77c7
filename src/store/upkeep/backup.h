#pragma once

#include "core/progress.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace zaf::store {

class TData_Form;

/// One file of a backup: where it lives now and its name in a backup directory (flat).
struct BackupFile {
    QString source; ///< full path in the program directory
    QString name;   ///< name in the backup directory
    QString table;  ///< the table it holds; empty for the configuration file
    /// Copied when it exists: the settings file is first written when the program ends, and
    /// a diver's first session has none yet.
    bool optional = false;
};

/// The tables a backup holds, in the order they are copied.
const QStringList& backupTables();
/// The files of a backup, in order: config.zaf (optional), then the file of each table of
/// backupTables().
/// Each table is one database file; closed, it has no companion files.
QVector<BackupFile> backupSet();

/// The files an earlier engine kept beside a table file (memo, primary and secondary
/// indexes), by their endings. A backup copies those still there, so that a table an upgrade
/// has yet to convert keeps its memos.
const QStringList& legacyCompanionEndings();

/// A directory as backup and restore take it from the diver: blank means the default backup
/// directory, and a separator is appended when missing.
QString backupPath(const QString& path);
/// Where a backup into `directory` gathers its copies before they replace the last backup.
QString backupStagingDirectory(const QString& directory);

/// The backup directories the program knows: the default one and every one a settings
/// record remembers as the last used.
QStringList knownBackupDirectories();
/// Finishes (or forgets) a backup cut short in any directory the program knows, so that
/// none of them is left a mixture of two backups; the store's opening runs it.
void finishInterruptedBackups();

/// Folds what a table file's write-ahead log holds into the file, so that the file alone is
/// the whole table.
void settleTableFile(const QString& fileName);

/// Copies the backup set into `directory` (made when missing; only that one level), with
/// the store closed, and the companions of an earlier engine that a table still has. The copies replace an earlier backup there only once all of them are
/// written, so an interrupted or failed backup leaves the last good one as it was. False,
/// with the reason in `error`, when the backup could not be made.
/// `progress`, when given, counts the files copied; Cancel between two files ends the backup
/// with the last good one left as it was.
bool writeBackup(const QString& directory, QString& error, Progress* progress = nullptr);

/// backup_data: makes every edit durable, closes the store, writes a backup of it to `path`
/// (blank: the default directory), reopens the store and reports in the status bar.
/// Remembers a directory other than the default as the last backup directory. True when
/// the backup is complete.
bool backup_data(TData_Form& data, const QString& path, Progress* progress = nullptr);

} // namespace zaf::store
