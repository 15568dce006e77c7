/*
 * Handles a table file the diver has agreed to give up. setAsideDamagedTable closes the table,
 * moves its file and write-ahead log into the damaged folder under a free time-stamped name, and
 * tells the diver where it went. It then offers the newest sound copy from the current or
 * remembered backup directories. When there is no such copy, the diver declines or the copy fails,
 * it offers instead to salvage the readable records from the moved file into the table's own path.
 * Every question and notice goes through ui().
 */
#include "store/rules/damaged_table.h"

#include "core/clock.h"
#include "core/config_file.h"
#include "core/program_dir.h"
#include "core/trace.h"
#include "core/ui.h"
#include "store/engine/errors.h"
#include "store/engine/schema.h"
#include "store/engine/table.h"
#include "store/engine/table_rescue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace zaf::store {
namespace {

/// "DiveLog-2024-03-14-103000.DB", numbered on when that name is taken.
QString freeNameFor(const QString& table)
{
    const QString stamp = clock().now().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    const QString dir = damagedTablesDirectory();
    QString name = QStringLiteral("%1-%2.DB").arg(table, stamp);
    // Numbering starts at 2, so a second set-aside within the same second becomes the stamped name
    // with -2, then -3, and so on; each candidate is checked inside the damaged folder.
    for (int n = 2; QFileInfo::exists(dir + name); ++n)
        name = QStringLiteral("%1-%2-%3.DB").arg(table, stamp).arg(n);
    return dir + name;
}

/// Moves the file and the log beside it (which may hold posted records); false when the
/// file itself could not be moved.
bool moveAside(const QString& file, const QString& target)
{
    if (!QFile::rename(file, target))
        return false;
    // The -wal log is moved only when it exists, and a failed move of it does not fail the call;
    // the -shm file is only removed, since SQLite rebuilds its shared-memory index.
    if (QFileInfo::exists(file + QStringLiteral("-wal")))
        QFile::rename(file + QStringLiteral("-wal"), target + QStringLiteral("-wal"));
    QFile::remove(file + QStringLiteral("-shm"));
    return true;
}

/// The newest copy of the table in a backup directory the program knows that is sound.
QString newestSoundBackup(const QString& table)
{
    // The current backup directory is searched first and remembered ones follow without
    // duplicates, so on equal modification times the copy found first wins.
    QStringList dirs{backupDirectory()};
    for (const QString& dir : rememberedBackupDirectories())
        if (!dirs.contains(dir))
            dirs.append(dir);
    QString best;
    QDateTime bestTime;
    for (const QString& dir : dirs) {
        const QFileInfo copy(dir + table + QStringLiteral(".DB"));
        if (!copy.exists() || !table_rescue::integrityProblem(copy.filePath()).isEmpty())
            continue;
        // A copy counts only when it exists and integrityProblem reports nothing, so a damaged
        // backup is never offered.
        if (best.isEmpty() || copy.lastModified() > bestTime) {
            best = copy.filePath();
            bestTime = copy.lastModified();
        }
    }
    return best;
}

bool restoreFromBackup(Table& table, const QString& caption)
{
    // Backups are sought by the file's base name: a table at .../DiveLog.DB is looked for as
    // DiveLog.DB in each backup directory.
    const QString backup = newestSoundBackup(QFileInfo(table.fileName()).completeBaseName());
    if (backup.isEmpty())
        return false;
    const QFileInfo info(backup);
    const QString when = QLocale().toString(info.lastModified(), QLocale::ShortFormat);
    const QString question = QStringLiteral("A sound backup of your %1 Database from %2 is in %3.  Restore the table "
                                            "from that backup?")
                                 .arg(caption, when, QDir::toNativeSeparators(info.absolutePath()));
    if (ui().askYesNo(question) != Answer::Yes)
        return false;
    // A failed copy is traced and reported, and the false result sends the caller on to the
    // salvage offer.
    try {
        table_rescue::copyTableFile(backup, table.fileName());
    } catch (const DatabaseError& e) {
        write_debug_message(QStringLiteral("TData_Form.setAsideDamagedTable"), e.message());
        ui().message(QStringLiteral("Your %1 Database could not be restored from the backup.").arg(caption),
                     MessageKind::Error);
        return false;
    }
    ui().message(QStringLiteral("Your %1 Database was restored from the backup of %2.").arg(caption, when));
    return true;
}

void keepReadableRecords(Table& table, const QString& caption, const QString& damagedFile)
{
    const QString question = QStringLiteral("Keep the records of your %1 Database that can still be read?  "
                                            "With No the table starts empty.")
                                 .arg(caption);
    if (ui().askYesNo(question) != Answer::Yes)
        return;
    int kept = 0;
    try {
        // Records are read from the moved damaged file and written at the table's own path under
        // the schema found by its object name; an exception leaves kept at 0, which is reported as
        // if nothing could be read.
        kept = table_rescue::salvageRecords(damagedFile, table.path(), *schema::byName(table.objectName()));
    } catch (const DatabaseError& e) {
        write_debug_message(QStringLiteral("TData_Form.setAsideDamagedTable"), e.message());
    }
    // The wording follows the count: 1 gives "1 record ... was kept", while 5 gives "5 records ...
    // were kept".
    if (kept == 0)
        ui().message(QStringLiteral("No record of your %1 Database could be read; the table starts empty.").arg(caption));
    else
        ui().message(QStringLiteral("%1 %2 of your %3 Database could be read and %4 kept.")
                         .arg(kept)
                         .arg(kept == 1 ? QStringLiteral("record") : QStringLiteral("records"), caption,
                              kept == 1 ? QStringLiteral("was") : QStringLiteral("were")));
}

} // namespace

QString damagedTablesDirectory()
{
    return dataDirectory() + QStringLiteral("damaged/");
}

bool setAsideDamagedTable(Table& table, const QString& caption)
{
    // The table is closed first so that its file is not held open while it is renamed.
    table.close();
    const QString file = table.fileName();
    const QString target = freeNameFor(QFileInfo(file).completeBaseName());
    // The damaged folder is created on demand; if that or the move fails, nothing has moved and
    // the table file stays where it was.
    if (!QDir().mkpath(damagedTablesDirectory()) || !moveAside(file, target)) {
        ui().message(QStringLiteral("Your %1 Database could not be moved aside, so it was left as it is.").arg(caption),
                     MessageKind::Error);
        return false;
    }
    ui().message(QStringLiteral("The damaged %1 Database was kept as %2; nothing in it was deleted.")
                     .arg(caption, QDir::toNativeSeparators(target)),
                 MessageKind::Warning);
    // Both branches return true, because the damaged file is already moved aside whichever way the
    // diver answers.
    if (!restoreFromBackup(table, caption))
        keepReadableRecords(table, caption, target);
    return true;
}

} // namespace zaf::store
