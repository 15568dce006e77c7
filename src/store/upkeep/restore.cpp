#include "store/upkeep/restore.h"

#include "core/cancel_flag.h"

#include "core/config_file.h"
#include "core/program_dir.h"
#include "core/trace.h"
#include "core/ui.h"
#include "core/view_state.h"
#include "store/upkeep/backup.h"
#include "store/upkeep/backup_checksums.h"
#include "store/upkeep/backup_staging.h"
#include "store/rules/data_form.h"
#include "store/engine/errors.h"
#include "store/engine/schema.h"
#include "store/engine/sqlite_file.h"
#include "store/engine/sound_files.h"
#include "store/engine/table.h"
#include "store/engine/table_rescue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zaf::store {
namespace {

// A copy is fit to restore when it is what the program would read: a table file of the
// layout the program expects, whose first record can be read, or one whole settings record.
// `recorded` is the sum the backup wrote for the file, when it wrote one.
bool readable(const BackupFile& file, const QString& staged, const std::optional<backup_checksums::Sum>& recorded,
              QString& error)
{
    if (file.table.isEmpty()) {
        QFile config(staged);
        ConfigRecord record;
        if (config.open(QIODevice::ReadOnly) && decodeConfig(config.readAll(), record))
            return true;
        error = QStringLiteral("%1 is not a settings record").arg(file.name);
        return false;
    }
    // A copy with the sum the backup wrote for it is, byte for byte, the file the backup
    // copied, which the program had found sound. Any other is checked in full: a damaged page
    // anywhere shows here, before it replaced a good one. Either way neither this opening nor
    // the store's opening after the restore need check it again.
    if (!recorded || backup_checksums::of(staged) != recorded) {
        reachedStep("checked");
        const QString problem = table_rescue::integrityProblem(staged);
        if (!problem.isEmpty()) {
            error = QStringLiteral("The %1 table of this backup is damaged (%2).").arg(file.table, problem);
            return false;
        }
    }
    sound_files::remember(staged);
    Table table(file.table);
    table.setDefinition(*schema::byName(file.table));
    table.setPath(staged.chopped(QStringLiteral(".DB").size()));
    try {
        table.open();
        table.close();
    } catch (const DatabaseError& e) {
        error = (e.cause() == DatabaseError::Cause::Damaged ? QStringLiteral("The %1 table of this backup is damaged (%2).")
                                                            : QStringLiteral("The %1 table of this backup cannot be read (%2)."))
                    .arg(file.table, e.message());
        return false;
    }
    // Closed, the file has folded its log back in; nothing beside it needs to go along.
    settleTableFile(staged);
    return true;
}

} // namespace

QString restoreStagingDirectory()
{
    return dataDirectory() + QStringLiteral(".zaf-restore-staging");
}

bool readBackup(const QString& directory, QString& error, Progress* progress)
{
    const QString dir = backupPath(directory);
    // A backup into this directory that was cut short is finished or thrown away first.
    StagedFiles::recover(backupStagingDirectory(dir));
    QVector<BackupFile> set = backupSet();
    set.removeIf([&](const BackupFile& file) { return file.optional && !QFileInfo::exists(dir + file.name); });
    for (const BackupFile& file : set) {
        // A file still open somewhere would go on writing into the table it replaced.
        if (SqliteFile::isOpen(file.source)) {
            error = QStringLiteral("%1 is still open").arg(file.source);
            return false;
        }
    }
    StagedFiles staged(restoreStagingDirectory());
    qint64 copied = 0;
    for (const BackupFile& file : set) {
        if (progress)
            progress->setCount(copied++, set.size());
        if (!staged.add(dir + file.name, file.source, error)) {
            error = dir + file.name + QStringLiteral(": ") + error;
            return false;
        }
    }
    const QHash<QString, backup_checksums::Sum> sums = backup_checksums::readFrom(dir);
    for (const BackupFile& file : set) {
        const auto recorded = sums.constFind(file.name);
        if (!readable(file, staged.stagedPath(file.source),
                      recorded == sums.cend() ? std::nullopt : std::optional(*recorded), error))
            return false;
    }
    if (progress)
        progress->setCount(copied, set.size());
    // Nothing is replaced yet: the Cancel of the operation this restore runs in leaves the
    // store as it was.
    if (progress && cancelRequested()) {
        error = QStringLiteral("The restore was cancelled.");
        return false;
    }
    return staged.commit(error);
}

void finishInterruptedRestore()
{
    StagedFiles::recover(restoreStagingDirectory());
}

RestoreOutcome restore_data(TData_Form& data, const QString& path, Progress* progress)
{
    const TraceScope trace(QStringLiteral("TMain.restore_data"));
    // The page change saves the pages' pending edits and reports one it cannot save itself.
    viewState().showPage(Page::ZafMain);
    const QString question = QStringLiteral("This will restore the data from your last backup") + QLatin1Char('\r') +
                             QStringLiteral("and overwrite all current data.") + QLatin1Char('\r') +
                             QStringLiteral("Do you wish to perform the restore?");
    if (ui().askYesNo(question) != Answer::Yes)
        return RestoreOutcome::Declined;
    const QString dir = backupPath(path);
    if (!QFileInfo(dir).isDir()) {
        ui().message(QStringLiteral("There is no ZAF backup to restore at this location."), MessageKind::Warning);
        return RestoreOutcome::Failed;
    }
    const bool wasOpen = data.DiveLog_Table.isOpen();
    try {
        data.ZAF_Database.close();
    } catch (const DatabaseError& e) {
        // A table that will not close cleanly is closed below with every reader of its file;
        // the trace keeps why.
        write_debug_message(QStringLiteral("TMain.restore_data"), e.message());
    }
    // Cursors of their own that the pages, look-ups and grids opened on the tables are not
    // the connection's: they would keep a file open that the restore must replace.
    for (const BackupFile& file : backupSet())
        SqliteFile::closeEveryReader(file.source);
    QString error;
    const bool restored = readBackup(dir, error, progress);
    if (!restored)
        write_debug_message(QStringLiteral("TMain.restore_data"), error);
    if (wasOpen)
        data.DataCreate();
    ui().setStatus(restored ? QStringLiteral("Data Restored.") : QStringLiteral("Data Restore failed!  Try again."));
    if (!restored)
        ui().message(QStringLiteral("Your data could not be restored from %1, and your current data is unchanged.")
                             .arg(QDir::toNativeSeparators(dir)) +
                         QLatin1Char('\r') + error,
                     MessageKind::Error);
    return restored ? RestoreOutcome::Restored : RestoreOutcome::Failed;
}

} // namespace zaf::store
