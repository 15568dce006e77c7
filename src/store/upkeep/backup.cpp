#include "store/upkeep/backup.h"

#include "core/cancel_flag.h"

#include "core/config_file.h"
#include "core/config_record.h"
#include "core/program_dir.h"
#include "core/trace.h"
#include "core/ui.h"
#include "core/view_state.h"
#include "store/upkeep/backup_checksums.h"
#include "store/upkeep/backup_staging.h"
#include "store/rules/data_form.h"
#include "store/upkeep/paradox_table.h"
#include "store/engine/errors.h"
#include "store/engine/sound_files.h"
#include "store/engine/table.h"
#include "store/engine/table_file.h"

#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>

namespace zaf::store {
namespace {

const char kStagingName[] = ".zaf-backup-staging";

QString withoutSeparator(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

bool sameDirectory(const QString& a, const QString& b)
{
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

} // namespace

const QStringList& backupTables()
{
    static const QStringList tables{
        QStringLiteral("DiveComputer"), QStringLiteral("DiveLog"),   QStringLiteral("DiveResources"),
        QStringLiteral("Divers"),       QStringLiteral("DiveSite"),  QStringLiteral("Equipment"),
        QStringLiteral("Pictures"),     QStringLiteral("Travel")};
    return tables;
}

QVector<BackupFile> backupSet()
{
    QVector<BackupFile> set{{programDirectory() + QStringLiteral("config.zaf"), QStringLiteral("config.zaf"), {}, true}};
    for (const QString& table : backupTables()) {
        const QString file = table_file::fileNameFor(table);
        set.append({dataDirectory() + file, file, table});
    }
    return set;
}

const QStringList& legacyCompanionEndings()
{
    static const QStringList endings{QStringLiteral(".MB"), QStringLiteral(".PX"), QStringLiteral(".XG0"),
                                     QStringLiteral(".YG0")};
    return endings;
}

QString backupPath(const QString& path)
{
    QString dir = path.trimmed().isEmpty() ? backupDirectory() : path;
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

QString backupStagingDirectory(const QString& directory)
{
    return backupPath(directory) + QLatin1String(kStagingName);
}

QStringList knownBackupDirectories()
{
    QStringList dirs{backupPath(QString())};
    for (const QString& dir : rememberedBackupDirectories())
        if (!dirs.contains(backupPath(dir)))
            dirs.append(backupPath(dir));
    return dirs;
}

void finishInterruptedBackups()
{
    for (const QString& dir : knownBackupDirectories())
        StagedFiles::recover(backupStagingDirectory(dir));
}

void settleTableFile(const QString& fileName)
{
    if (!QFileInfo::exists(fileName + QStringLiteral("-wal")))
        return;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(fileName).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
        sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    // The last connection to close folds the log in and removes it.
    sqlite3_close(db);
}

bool writeBackup(const QString& directory, QString& error, Progress* progress)
{
    const QString dir = backupPath(directory);
    if (!QFileInfo(dir).isDir() && !QDir().mkdir(withoutSeparator(dir))) {
        error = QStringLiteral("Cannot create the directory %1").arg(dir);
        return false;
    }
    StagedFiles staged(backupStagingDirectory(dir));
    QVector<BackupFile> files = backupSet();
    for (const QString& table : backupTables())
        for (const QString& ending : legacyCompanionEndings()) {
            // The earlier engine wrote these endings in either letter case.
            const QString found = findFileIgnoringCase(dataDirectory(), table + ending);
            if (!found.isEmpty())
                files.append({found, QFileInfo(found).fileName(), {}});
        }
    QHash<QString, backup_checksums::Sum> sums;
    qint64 copied = 0;
    for (const BackupFile& file : files) {
        if (progress)
            progress->setCount(copied++, files.size());
        // Until the copies are put in place the last good backup stands: the Cancel of the
        // operation this backup runs in stops it here.
        if (progress && cancelRequested()) {
            error = QStringLiteral("The backup was cancelled.");
            return false;
        }
        if (file.optional && !QFileInfo::exists(file.source))
            continue;
        if (file.name.endsWith(QLatin1String(".DB")))
            settleTableFile(file.source);
        if (!staged.add(file.source, dir + file.name, error)) {
            error = file.source + QStringLiteral(": ") + error;
            return false;
        }
        // Summed only for a table file this program found sound and has not seen changed
        // since (as when it opens the file again after the backup, it trusts it unchecked),
        // and from the copy itself, just written and still in memory: what the backup holds.
        if (!file.table.isEmpty() && sound_files::unchanged(file.source))
            if (const auto sum = backup_checksums::of(staged.stagedPath(dir + file.name)))
                sums.insert(file.name, *sum);
    }
    if (progress)
        progress->setCount(copied, files.size());
    if (!staged.addContent(backup_checksums::format(sums), dir + QLatin1String(backup_checksums::kFileName), error))
        return false;
    return staged.commit(error);
}

bool backup_data(TData_Form& data, const QString& path, Progress* progress)
{
    const TraceScope trace(QStringLiteral("TMain.backup_data"));
    // The page change saves the pages' pending edits and reports one it cannot save itself.
    viewState().showPage(Page::ZafMain);
    const QString dir = backupPath(path);
    QString error;
    bool complete = false;
    // Every edit is made durable and the store closed, so that each file is whole; the store
    // opens again at the records it showed.
    if (data.DiveLog_Table.isOpen())
        closedWhile(data, [&] { complete = writeBackup(dir, error, progress); });
    else
        complete = writeBackup(dir, error, progress);
    if (!complete)
        write_debug_message(QStringLiteral("TMain.backup_data"), error);
    ui().setStatus(complete ? QStringLiteral("Backup Complete.") : QStringLiteral("Backup Failed!  Try another path."));
    if (complete && !sameDirectory(dir, backupDirectory()))
        config().lastBackupDirectory = dir.left(250);
    return complete;
}

} // namespace zaf::store
