/*
 * Runs the backup and restore menu commands. Each one asks for a directory, does the copying
 * inside `asOperation`, and only after that asks about the pictures. The pictures are mirrored
 * through `copy_directory` into or out of the backup's `pictures` sub-directory. A restore that
 * reports failure ends the command before the pictures question is asked.
 */
#include "store/upkeep/backup_commands.h"

#include "core/cancel_flag.h"
#include "core/config_record.h"
#include "core/directory_ops.h"
#include "core/program_dir.h"
#include "core/ui.h"
#include "store/upkeep/backup.h"
#include "store/upkeep/restore.h"

#include <QDir>

namespace zaf::store {
namespace {

// The directory the diver typed, or empty when the box was cancelled or left blank.
QString askDirectory(const QString& prompt)
{
    // The last backup directory is offered as the box's starting text.
    QString answer = config().lastBackupDirectory;
    if (!ui().inputBox(QStringLiteral("Backup directory name"), prompt, answer) || answer.trimmed().isEmpty())
        return {};
    return answer;
}

QString withSeparator(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

void mirrorPictures(const QString& from, const QString& to)
{
    // The shared cancel flag is cleared first, so the copy does not start out already cancelled.
    setCancel(false);
    copy_directory(from, to);
}

} // namespace

void backupDataCommand(TData_Form& data, const LongWork& asOperation)
{
    const QString path = askDirectory(QStringLiteral("Enter path to backup to."));
    if (path.isEmpty())
        return;
    runAsOperation(asOperation, [&](Progress& progress) {
        progress.setText(QStringLiteral("Backing up your data."));
        backup_data(data, path, &progress);
    });
    if (ui().askYesNo(QStringLiteral("Would you also like to backup your pictures?")) != Answer::Yes)
        return;
    const QString pictures = withSeparator(path) + QStringLiteral("pictures");
    // The result of making the directory is not checked, so a directory that is already there is
    // used as it is.
    QDir().mkdir(pictures);
    runAsOperation(asOperation, [&](Progress&) { mirrorPictures(picturesDirectory(), pictures); });
}

void restoreDataCommand(TData_Form& data, const LongWork& asOperation)
{
    const QString path = askDirectory(QStringLiteral("Enter path to restore from."));
    if (path.isEmpty())
        return;
    // The pictures of a backup that could not be restored would not match the data kept.
    RestoreOutcome outcome = RestoreOutcome::Failed;
    // `outcome` stays Failed unless `restore_data` runs and reports otherwise.
    runAsOperation(asOperation, [&](Progress& progress) { outcome = restore_data(data, path, &progress); });
    if (outcome == RestoreOutcome::Failed)
        return;
    if (ui().askYesNo(QStringLiteral("Would you also like to restore your pictures?")) != Answer::Yes)
        return;
    runAsOperation(asOperation,
                   [&](Progress&) { mirrorPictures(withSeparator(path) + QStringLiteral("pictures"), picturesDirectory()); });
}

} // namespace zaf::store
