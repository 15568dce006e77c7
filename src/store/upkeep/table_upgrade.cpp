#include "store/upkeep/table_upgrade.h"

#include "core/app_state.h"
#include "core/config_file.h"
#include "core/config_record.h"
#include "core/day_count.h"
#include "core/program_dir.h"
#include "core/trace.h"
#include "core/ui.h"
#include "core/version.h"
#include "store/upkeep/backup.h"
#include "store/upkeep/backup_staging.h"
#include "store/engine/errors.h"
#include "store/upkeep/paradox_table.h"
#include "store/engine/schema.h"
#include "store/engine/sqlite_file.h"
#include "store/engine/table.h"
#include "store/engine/table_file.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTime>
#include <memory>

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

// The version the settings file records now, which is what the next start will see.
QString versionOnDisk()
{
    QFile file(programDirectory() + QStringLiteral("config.zaf"));
    ConfigRecord record;
    if (!file.open(QIODevice::ReadOnly) || !decodeConfig(file.readAll(), record))
        return {};
    return record.programVersion;
}

QString upgradeStagingDirectory()
{
    return dataDirectory() + QStringLiteral(".zaf-upgrade-staging/");
}

// A value as the new field takes it: numbers, texts, dates and logicals through the field's
// own conversions; a value it does not take leaves it empty. Pictures and other binary
// contents of legacy fields have no place in a logbook field.
void copyValue(QVariant value, Field& to)
{
    if (!value.isValid() || value.isNull() || value.typeId() == QMetaType::QByteArray)
        return;
    if (value.typeId() == QMetaType::QTime)
        value = double(value.toTime().msecsSinceStartOfDay()) / 86400000.0;
    try {
        to.setValue(value);
    } catch (const DatabaseError&) {
        to.clear();
    }
}

/// A table as an earlier version left it, read record by record in its key order: a table
/// file of our own in an earlier layout, or a Paradox table of the versions before them.
class EarlierTable {
public:
    /// Opens `tablePath` (no extension); throws DatabaseError when it is neither.
    explicit EarlierTable(const QString& tablePath)
    {
        try {
            m_own.setPath(tablePath);
            m_own.open();
            for (const FieldDef& f : m_own.layout().fields)
                m_fields.append(f.name);
            m_own.first();
            return;
        } catch (const DatabaseError& own) {
            try {
                m_legacy = ParadoxTable::open(table_file::fileNameFor(tablePath));
            } catch (const DatabaseError&) {
                throw own;
            }
        }
        for (const ParadoxField& f : m_legacy->fields())
            m_fields.append(f.name);
    }

    /// Where each of `names` is among this table's fields (-1 when it has no such field).
    QVector<int> positionsOf(const QVector<FieldDef>& names) const
    {
        QVector<int> at;
        for (const FieldDef& f : names) {
            int found = -1;
            for (int i = 0; i < m_fields.size() && found < 0; ++i)
                if (m_fields[i].compare(f.name, Qt::CaseInsensitive) == 0)
                    found = i;
            at.append(found);
        }
        return at;
    }

    /// The next record's values in field order; false at the end.
    bool next(QVariantList& values)
    {
        values.clear();
        if (m_legacy) {
            if (m_next >= m_legacy->recordCount())
                return false;
            values = m_legacy->record(m_next++);
            return true;
        }
        if (m_own.eof())
            return false;
        for (int i = 0; i < m_own.fieldCount(); ++i)
            values.append(m_own.field(i).value());
        m_own.next();
        return true;
    }

private:
    Table m_own{QStringLiteral("earlier")};
    std::unique_ptr<ParadoxTable> m_legacy;
    QStringList m_fields;
    int m_next = 0;
};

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
    std::unique_ptr<EarlierTable> old;
    try {
        old = std::make_unique<EarlierTable>(backupDirectory() + name);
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
        const QVector<int> from = old->positionsOf(def.fields);
        const bool site = name == QLatin1String("DiveSite");
        int skipped = 0;
        SqliteFile::transaction([&] {
            QVariantList values;
            while (old->next(values)) {
                fresh.append();
                for (int i = 0; i < from.size(); ++i)
                    if (from[i] >= 0 && from[i] < values.size())
                        copyValue(values[from[i]], fresh.field(i));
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
    old.reset();
    table_file::remove(target);
    for (const QString& ending : legacyCompanionEndings()) {
        const QString companion = findFileIgnoringCase(dataDirectory(), name + ending);
        if (!companion.isEmpty())
            QFile::remove(companion);
    }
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
        // Once the settings file itself carries this version the upgrade can never run again,
        // and its notes can go; until then (the program may still be killed before it writes
        // the file) they keep the next start from backing up converted tables.
        if (versionOnDisk() == versionText())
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
