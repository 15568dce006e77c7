#include "store/table_upgrade.h"

#include "core/app_state.h"
#include "core/config_record.h"
#include "core/day_count.h"
#include "core/program_dir.h"
#include "core/trace.h"
#include "core/ui.h"
#include "core/version.h"
#include "store/backup.h"
#include "store/backup_staging.h"
#include "store/errors.h"
#include "store/schema.h"
#include "store/sqlite_file.h"
#include "store/table.h"
#include "store/table_file.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace zaf::store {
namespace {

const QString kProcedure = QStringLiteral("TOld_Data.upgrade_to_65_tables");

/// How far an upgrade from one version has come; kept in the update directory so that a
/// start after an interruption goes on from there.
enum class Stage { None, BackedUp, Converted };

QString journalPath()
{
    return updateDirectory() + QStringLiteral("table_upgrade.txt");
}

Stage readStage(const QString& version)
{
    QFile file(journalPath());
    if (!file.open(QIODevice::ReadOnly))
        return Stage::None;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (lines.size() < 2 || lines[0] != version)
        return Stage::None;
    if (lines[1] == QLatin1String("converted"))
        return Stage::Converted;
    return lines[1] == QLatin1String("backed up") ? Stage::BackedUp : Stage::None;
}

void writeStage(const QString& version, Stage stage)
{
    QSaveFile file(journalPath());
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write((version + QLatin1Char('\n') +
                (stage == Stage::Converted ? QStringLiteral("converted") : QStringLiteral("backed up")) +
                QLatin1Char('\n'))
                   .toUtf8());
    file.commit();
}

QString upgradeStagingDirectory()
{
    return dataDirectory() + QStringLiteral(".zaf-upgrade-staging/");
}

// Same type: the value as it is. Another type: through its text, as the field would take
// it typed; a text it does not take leaves it empty.
void copyValue(const Field& from, Field& to)
{
    if (from.isNull())
        return;
    try {
        if (from.type() == to.type())
            to.setValue(from.value());
        else
            to.setAsString(from.asString());
    } catch (const DatabaseError&) {
        to.clear();
    }
}

bool makeBackups(const QString& version)
{
    QDir().mkpath(updateDirectory());
    QString error;
    for (const QString& dir : {updateDirectory() + QStringLiteral("data") + version, backupDirectory()}) {
        if (!writeBackup(dir, error)) {
            write_debug_message(kProcedure, error);
            ui().message(QStringLiteral("ZAF needs you to create more free space on your hard drive before this "
                                        "upgrade can continue.  Please do this and then run ZAF again."),
                         MessageKind::Error);
            return false;
        }
    }
    return true;
}

/// Rebuilds one table from its backup copy; false when the copy could not be read.
bool convertTable(const QString& name, double now)
{
    const TableDef& def = *schema::byName(name);
    const QString target = dataDirectory() + name;
    Table old(name + QStringLiteral("_backup"));
    old.setPath(backupDirectory() + name);
    try {
        old.open();
    } catch (const DatabaseError& e) {
        write_debug_message(kProcedure, e.message());
        ui().message(QStringLiteral("Error converting ") + name + QStringLiteral(" data."), MessageKind::Error);
        // The table in its old layout could not be opened either; without it the opening
        // creates it empty, and the backups still hold what there was.
        try {
            table_file::remove(target);
        } catch (const DatabaseError&) {
        }
        return false;
    }

    const QString staged = upgradeStagingDirectory() + name;
    table_file::create(staged, def);
    {
        Table fresh(name);
        fresh.setDefinition(def);
        fresh.setPath(staged);
        fresh.open();
        // What an earlier version stored is taken as it is, filled in or not.
        for (int i = 0; i < fresh.fieldCount(); ++i)
            fresh.field(i).setRequired(false);
        QVector<int> from;
        for (const FieldDef& f : def.fields)
            from.append(old.layout().fieldIndex(f.name));
        const bool site = name == QLatin1String("DiveSite");
        int skipped = 0;
        SqliteFile::transaction([&] {
            for (old.first(); !old.eof(); old.next()) {
                fresh.append();
                for (int i = 0; i < from.size(); ++i)
                    if (from[i] >= 0)
                        copyValue(old.field(from[i]), fresh.field(i));
                // Every site goes to the server again with the next synchronization.
                if (site) {
                    fresh[fld::CopyOnServer].setAsBoolean(false);
                    fresh[fld::LastModified].setAsDateTime(now);
                }
                try {
                    fresh.post();
                } catch (const DatabaseError& e) {
                    fresh.cancel();
                    ++skipped;
                    write_debug_message(kProcedure, e.message());
                }
            }
        });
        if (skipped > 0)
            write_debug_message(kProcedure, QStringLiteral("%1: %2 records not converted").arg(name).arg(skipped));
    }
    old.close();
    table_file::remove(target);
    const QString stagedFile = table_file::fileNameFor(staged);
    settleTableFile(stagedFile);
    if (!QFile::rename(stagedFile, table_file::fileNameFor(target)))
        throw DatabaseError(QStringLiteral("Cannot put the converted %1 in place").arg(name));
    reachedStep("converted");
    return true;
}

} // namespace

bool versionInRange(const QString& version, const QString& from, const QString& to)
{
    return QString::compare(version, from, Qt::CaseSensitive) >= 0 &&
           QString::compare(version, to, Qt::CaseSensitive) < 0;
}

void upgrade_to_65_tables()
{
    const TraceScope trace(kProcedure);
    const double now = nowDayCount();
    QDir(upgradeStagingDirectory()).removeRecursively();
    QDir().mkpath(upgradeStagingDirectory());
    // A backup into the default directory that was cut short is finished or thrown away.
    StagedFiles::recover(backupStagingDirectory(backupDirectory()));
    for (const QString& name : backupTables())
        convertTable(name, now);
    QDir(upgradeStagingDirectory()).removeRecursively();
}

bool checkTableVersion()
{
    ConfigRecord& record = config();
    const QString version = record.programVersion;
    if (version == versionText()) {
        // The upgrade of an earlier start is through and recorded; its notes can go.
        QFile::remove(journalPath());
        return true;
    }
    if (QString::compare(version, QStringLiteral("Beta 0.01")) > 0 &&
        QString::compare(version, QStringLiteral("Beta 0.29")) < 0) {
        const Answer answer = ui().askYesNo(
            QStringLiteral("If you continue your data will be lost.  To avoid this upgrade to Beta 0.29 first.  "
                           "Do you want to continue anyway?"));
        if (answer != Answer::Yes) {
            appState().exitRequested = true;
            return false;
        }
    } else if (versionInRange(version, QStringLiteral("Beta 0.49"), QStringLiteral("Beta 0.65"))) {
        const Stage stage = readStage(version);
        if (stage == Stage::None) {
            if (!makeBackups(version)) {
                appState().exitRequested = true;
                return false;
            }
            writeStage(version, Stage::BackedUp);
        }
        if (stage != Stage::Converted) {
            upgrade_to_65_tables();
            writeStage(version, Stage::Converted);
        }
    }
    record.programVersion = versionText();
    return true;
}

} // namespace zaf::store
