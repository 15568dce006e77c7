#include "dive_log_fixture.h"

#include "store/engine/commit_record.h"
#include "store/engine/record_query.h"
#include "store/upkeep/opening_upkeep.h"
#include "sync_killer.h"

#include <QDir>
#include <QFileInfo>
#include <random>
#include <csignal>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace zaf::test {
namespace {

using Snapshot = QMap<QString, QVector<QVariantList>>;

class BulkWriteTest : public DiveLogFixture {
protected:
    /// Dive n as a download brings it: a new site every fourth dive, a shop, buddies (who
    /// get diver records), a computer for the list, both unit systems.
    static Values diveOf(int n)
    {
        const double start = at(2024, 3, 1, 9, 0) + n * 0.25;
        return {{"DiveNumber", n},
                {"StartTime", start},
                {"EndTime", start + 45.0 / 1440.0},
                {"Location", QStringLiteral("Bay %1").arg(n % 3)},
                {"DiveSite", QStringLiteral("Site %1").arg(n / 4)},
                {"DiveOperation", QStringLiteral("Shop %1").arg(n % 2)},
                {"DiveBuddy1", QStringLiteral("Buddy %1").arg(n % 5)},
                {"Computer", QStringLiteral("Wrist %1").arg(n % 2)},
                {"Format", n % 3 == 0 ? 1 : 0},
                {"MaximumDepth", 10.0 + n % 17},
                {"BottomTime", 30 + n % 20},
                {"SACRate", 15.0 + n % 4},
                {"ACFMRate", 0.5},
                {"Comments", QStringLiteral("Dive %1: ").arg(n) + QString(900, QLatin1Char('~'))}};
    }

    static void postDives(store::TData_Form& d, int from, int to)
    {
        for (int n = from; n <= to; ++n) {
            d.DiveLog_Table.append();
            fill(d.DiveLog_Table, diveOf(n));
            d.DiveLog_Table.post();
        }
    }

    /// Every record of the tables a post of a dive writes to (`withOthers`: and of the trips
    /// and the equipment), in key order; change stamps left out.
    static Snapshot snapshot(store::TData_Form& d, bool withOthers = false)
    {
        Snapshot all;
        std::vector<store::Table*> tables{&d.DiveLog_Table, &d.Divers_Table, &d.DiveSite_Table,
                                          &d.DiveResources_Table, &d.MenuItems_Table};
        if (withOthers)
            tables.insert(tables.end(), {&d.Travel_Table, &d.Equipment_Table});
        for (store::Table* t : tables) {
            const int stamp = t->layout().fieldIndex(QStringLiteral("LastModified"));
            store::RecordQuery query(*t, {});
            store::RecordQuery::RowReader rows = query.rows();
            while (rows.next()) {
                QVariantList row = rows.values();
                if (stamp >= 0)
                    row[stamp] = QVariant();
                all[t->objectName()].append(row);
            }
        }
        return all;
    }

    /// Names the first record and fields where two snapshots differ.
    static void expectSameRecords(const Snapshot& actual, const Snapshot& expected)
    {
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            const QVector<QVariantList>& rows = actual.value(it.key());
            ASSERT_EQ(rows.size(), it->size()) << it.key().toStdString();
            for (int r = 0; r < rows.size(); ++r) {
                QStringList differ;
                for (int f = 0; f < rows[r].size(); ++f)
                    if (rows[r][f] != it->at(r)[f])
                        differ << QStringLiteral("field %1: %2 / %3").arg(f).arg(rows[r][f].toString(), it->at(r)[f].toString());
                ASSERT_TRUE(differ.isEmpty()) << it.key().toStdString() << " record " << r << ": "
                                              << differ.join(QStringLiteral("; ")).toStdString();
            }
        }
    }

    static int totalDives(store::TData_Form& d)
    {
        EXPECT_TRUE(d.Divers_Table.findKey({QString::fromLatin1(kUser)}));
        return d.Divers_Table[fld::NumberofDives].asInteger();
    }

    /// A second home, opened and logged in like the fixture's, with Jo's diver record.
    std::unique_ptr<store::TData_Form> openOtherHome(QTemporaryDir& dir)
    {
        setProgramDirectory(dir.path());
        auto d = std::make_unique<store::TData_Form>();
        d->DataCreate();
        d->DiveLog_Table.setFilter(store::Filter::equals(QStringLiteral("OwnerName"), QString::fromLatin1(kUser)));
        std::swap(d, data);
        seedDiver(QString::fromLatin1(kUser), {{"Format", 0}});
        std::swap(d, data);
        return d;
    }
};

/// One step of a random batch: what a mixed download, import or copy does to the tables.
struct BatchStep {
    enum class Kind { OwnDive, OthersDive, EditFirstDive, Equipment, Trip } kind;
    Values values;
};

/// A batch of `steps` random steps from `seed`. Companion names come from small pools, so
/// most are met again and some are new; dive numbers go up and down and the carried fields
/// are sometimes typed, so the latest own dive is sometimes the one just posted and
/// sometimes not.
QVector<BatchStep> randomBatch(unsigned seed, int steps)
{
    std::mt19937 random(seed);
    const auto pick = [&random](const char* stem, int pool) -> QVariant {
        const int n = int(random() % unsigned(pool + 1));
        return n == pool ? QVariant() : QVariant(QStringLiteral("%1 %2").arg(QLatin1String(stem)).arg(n));
    };
    const auto chance = [&random](int percent) { return int(random() % 100) < percent; };
    QVector<BatchStep> batch;
    for (int i = 0; i < steps; ++i) {
        const int roll = int(random() % 100);
        const double start = 45000.0 + i * 0.5 + double(random() % 100) / 1000.0;
        if (roll < 70 || roll >= 97) {
            BatchStep step{roll < 70 ? BatchStep::Kind::OwnDive : BatchStep::Kind::OthersDive, {}};
            Values& v = step.values;
            v = {{"StartTime", start}, {"EndTime", start + 0.03}, {"Location", pick("Bay", 4)},
                 {"DiveSite", pick("Site", 6)}, {"DiveOperation", pick("Shop", 3)}, {"DiveBuddy1", pick("Buddy", 5)},
                 {"DiveMaster", pick("Guide", 3)}, {"Computer", pick("Wrist", 3)},
                 {"MaximumDepth", 5.0 + double(random() % 40)}, {"BottomTime", int(20 + random() % 40)},
                 // Every dive rated: an average, once there, stays while the ten latest dives
                 // lack one, so only a rated log has the same averages at every post as at the end.
                 {"SACRate", 12.0 + double(random() % 10)}, {"ACFMRate", 0.4}};
            if (chance(60))
                v.append({"DiveNumber", int(random() % 80)});
            if (chance(30))
                v.append({"Weather", pick("Sky", 3)});
            if (chance(30))
                v.append({"Visibility", double(int(random() % 30) - 5)});
            if (chance(30))
                v.append({"Format", int(random() % 2)});
            if (step.kind == BatchStep::Kind::OthersDive)
                v.append({"OwnerName", QStringLiteral("Kim")});
            batch.append(step);
        } else if (roll < 78) {
            batch.append({BatchStep::Kind::EditFirstDive, {{"Weather", pick("Sky", 3)}}});
        } else if (roll < 88) {
            // Type and make are required: never empty.
            batch.append({BatchStep::Kind::Equipment,
                          {{"Type", QStringLiteral("Kind %1").arg(random() % 3)},
                           {"Make", QStringLiteral("Maker %1").arg(random() % 3)}, {"DiveShop", pick("Shop", 4)},
                           {"SerialNumber", QString::number(i)}, {"OwnerName", QStringLiteral("Jo")},
                           {"OwnerEmail", QStringLiteral("jo@example.org")}}});
        } else {
            batch.append({BatchStep::Kind::Trip,
                          {{"TripNumber", i}, {"Location", pick("Bay", 5)}, {"DiveShop", pick("Shop", 4)}, {"Lodging", pick("Inn", 2)},
                           {"OwnerName", QStringLiteral("Jo")},
                           {"OwnerEmail", QStringLiteral("jo@example.org")}}});
        }
    }
    return batch;
}

void runStep(store::TData_Form& d, const BatchStep& step)
{
    using Kind = BatchStep::Kind;
    store::Table& table = step.kind == Kind::Equipment ? d.Equipment_Table
                        : step.kind == Kind::Trip      ? d.Travel_Table
                                                       : d.DiveLog_Table;
    if (step.kind == Kind::EditFirstDive) {
        table.first();
        table.edit();
    } else {
        table.append();
    }
    for (const auto& [name, value] : step.values) {
        if (value.isNull())
            table.field(name).clear();
        else
            table.field(name).setValue(value);
    }
    table.post();
}


TEST_F(BulkWriteTest, SameResultAsPostingOneByOne)
{
    seedDiver(QString::fromLatin1(kUser), {{"Format", 0}});
    postDives(*data, 1, 40);
    const Snapshot oneByOne = snapshot(*data);

    QTemporaryDir other;
    std::unique_ptr<store::TData_Form> bulk = openOtherHome(other);
    bulk->bulkWrite([&] { postDives(*bulk, 1, 40); });
    EXPECT_EQ(snapshot(*bulk), oneByOne);
    EXPECT_EQ(totalDives(*bulk), 40);
    EXPECT_TRUE(bulk->dropDownLists.entries(store::DropDownLists::Location).contains(QStringLiteral("Bay 2")))
        << "the lists were not brought up to date at the end";
    bulk.reset();
    setProgramDirectory(home.path());
}

TEST_F(BulkWriteTest, AFailureLeavesEveryTableAndTableObjectAsBefore)
{
    seedDiver(QString::fromLatin1(kUser), {{"Format", 0}});
    postDives(*data, 1, 5);
    const Snapshot before = snapshot(*data);
    store::Table other(QStringLiteral("other"));
    store::openSecondCursor(other, log());
    other.setFilter(log().filter());
    ASSERT_EQ(other.recordCount(), 5);

    EXPECT_THROW(data->bulkWrite([&] {
        postDives(*data, 6, 25);
        // Caches taken inside the batch must not outlive it.
        EXPECT_EQ(other.recordCount(), 25);
        other.last();
        log().append();
        fill(log(), diveOf(26));
        throw std::runtime_error("the download broke off");
    }),
                 std::runtime_error);

    EXPECT_EQ(snapshot(*data), before);
    EXPECT_EQ(log().state(), store::Table::State::Browse) << "the half-typed dive stayed pending";
    EXPECT_EQ(log().recordCount(), 5);
    EXPECT_EQ(log()[fld::DiveNumber].asInteger(), 5) << "the page shows a record that was taken back";
    EXPECT_EQ(log().recNo(), 5);
    EXPECT_EQ(other.recordCount(), 5);
    EXPECT_EQ(other[fld::DiveNumber].asInteger(), 5);
    EXPECT_EQ(totalDives(*data), 5);
    EXPECT_FALSE(data->DiveSite_Table.findKey({QStringLiteral("Site 6")}));

    // The store goes on as if the bulk write had never begun.
    postDives(*data, 6, 6);
    EXPECT_EQ(totalDives(*data), 6);
    EXPECT_EQ(log().recordCount(), 6);
}

// The process dies in the middle of a bulk write (a real kill of a child process, with part
// of the batch already in the write-ahead log on disk): the files, opened again, hold the
// log as it was before the batch.
TEST_F(BulkWriteTest, AKilledProcessLeavesTheOldLog)
{
    seedDiver(QString::fromLatin1(kUser), {{"Format", 0}});
    postDives(*data, 1, 3);
    const Snapshot before = snapshot(*data);
    const QString wal = log().fileName() + QStringLiteral("-wal");
    raw.close();
    data.reset(); // the child opens the files itself; a connection must not cross a fork

    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        try {
            store::TData_Form store;
            store.DataCreate();
            store.DiveLog_Table.setFilter(store::Filter::equals(QStringLiteral("OwnerName"), QString::fromLatin1(kUser)));
            store.bulkWrite([&] {
                // Long notes, so the batch outgrows the page cache and part of it is written
                // to the write-ahead log before the end.
                for (int n = 4; n <= 3000; ++n) {
                    store.DiveLog_Table.append();
                    fill(store.DiveLog_Table, diveOf(n));
                    store.DiveLog_Table[fld::SafetyComments].setAsString(QString(8000, QLatin1Char('+')));
                    store.DiveLog_Table.post();
                }
                const char c = 'x';
                if (write(ready[1], &c, 1) == 1)
                    pause();
            });
        } catch (...) {
        }
        _exit(3);
    }
    close(ready[1]);
    char c = 0;
    const bool midBatch = read(ready[0], &c, 1) == 1;
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(midBatch) << "the child ended before it was in the middle of the batch";
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_GT(QFileInfo(wal).size(), 0)
        << "nothing of the batch reached the disk: the kill tested nothing";

    data = std::make_unique<store::TData_Form>();
    data->DataCreate();
    EXPECT_EQ(snapshot(*data), before);
    EXPECT_EQ(totalDives(*data), 3);
}

/// Copies the files of one directory into another, replacing what is there.
void copyFlatDirectory(const QString& from, const QString& to)
{
    QDir(to).removeRecursively();
    QDir().mkpath(to);
    for (const QFileInfo& f : QDir(from).entryInfoList(QDir::Files | QDir::Hidden))
        ASSERT_TRUE(QFile::copy(f.filePath(), to + QLatin1Char('/') + f.fileName())) << f.filePath().toStdString();
}

// The process dies at each sync of the final commit of a bulk write that writes to three
// table files (the log, the sites and the divers), one kill per run, each run on a copy of
// the same store. Before the batch the process posts a dive on its own, which stays in the
// files' write-ahead logs. Opened again, every file holds all of the batch or every file
// holds none of it, and that dive in either case.
TEST_F(BulkWriteTest, AKillInTheCommitLeavesAllOfTheBatchOrNone)
{
    seedDiver(QString::fromLatin1(kUser), {{"Format", 0}});
    postDives(*data, 1, 3);
    raw.close();
    data.reset();
    const QString dataDir = dataDirectory();
    QTemporaryDir saved;
    copyFlatDirectory(dataDir, saved.path());

    // Runs the child process on a fresh copy of the store: it posts dive 4, then, unless
    // `batch` is false, stores dives 5 to 24 as one bulk write and dies at the n-th sync of
    // its commit (never for 0). The exit status.
    const auto runChild = [&](bool batch, int killAt) {
        copyFlatDirectory(saved.path(), dataDir);
        const pid_t child = fork();
        if (child == 0) {
            installSyncKiller();
            try {
                store::TData_Form store;
                store.DataCreate();
                store.DiveLog_Table.setFilter(store::Filter::equals(QStringLiteral("OwnerName"), QString::fromLatin1(kUser)));
                postDives(store, 4, 4);
                if (batch)
                    store.bulkWrite([&] {
                        postDives(store, 5, 24);
                        armSyncKiller(killAt);
                    });
                armSyncKiller(0);
            } catch (...) {
                _exit(3);
            }
            _exit(0);
        }
        int status = -1;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    const auto reopen = [&] {
        data = std::make_unique<store::TData_Form>();
        data->upkeepHook = store::upkeepBeforeOpening;
        data->DataCreate();
    };
    const auto snapshotAfter = [&](bool batch) {
        EXPECT_EQ(runChild(batch, 0), 0);
        reopen();
        const Snapshot found = snapshot(*data);
        data.reset();
        return found;
    };
    const Snapshot before = snapshotAfter(false);
    const Snapshot after = snapshotAfter(true);
    ASSERT_EQ(before.value(QStringLiteral("DiveLog")).size(), 4);
    ASSERT_EQ(after.value(QStringLiteral("DiveLog")).size(), 24);

    int killsAfterTheRecord = 0;
    bool committed = false;
    for (int killAt = 1; killAt <= 40 && !committed; ++killAt) {
        SCOPED_TRACE(killAt);
        const int status = runChild(true, killAt);
        ASSERT_TRUE(status == kKilledAtSync || status == 0) << status;
        committed = status == 0;
        if (QFileInfo::exists(store::commit_record::recordFile(dataDir)))
            ++killsAfterTheRecord;
        reopen();
        const Snapshot found = snapshot(*data);
        EXPECT_FALSE(QFileInfo::exists(store::commit_record::recordFile(dataDir)));
        data.reset();
        const bool all = found.value(QStringLiteral("DiveLog")) == after.value(QStringLiteral("DiveLog"));
        EXPECT_TRUE(all || !committed);
        for (auto it = found.begin(); it != found.end(); ++it)
            EXPECT_TRUE(*it == (all ? after : before).value(it.key()))
                << it.key().toStdString() << " holds " << (all ? "less than all" : "part") << " of the batch";
    }
    EXPECT_TRUE(committed) << "the commit never ended";
    // Each file's commit syncs its log: kills before the first file's, between, after the last.
    EXPECT_GE(killsAfterTheRecord, 3) << "too few kills landed inside the commit";
    reopen();
}

// Random mixes of dives (own and others'), edits and the other tables' records, each batch
// posted one by one in one home and as one bulk write in another: every record of every
// table the rules write to comes out the same, carried values and companions included.
TEST_F(BulkWriteTest, RandomBatchesCarryAndListAsPostingOneByOne)
{
    for (unsigned seed : {1u, 7u, 42u, 2024u}) {
        SCOPED_TRACE(seed);
        const QVector<BatchStep> batch = randomBatch(seed, 120);
        QTemporaryDir oneDir, bulkDir;
        std::unique_ptr<store::TData_Form> oneByOne = openOtherHome(oneDir);
        std::unique_ptr<store::TData_Form> bulk = openOtherHome(bulkDir);
        for (auto* d : {oneByOne.get(), bulk.get()})
            postDives(*d, 1, 3); // the batch starts from a log that has a latest dive
        for (const BatchStep& step : batch)
            runStep(*oneByOne, step);
        bulk->bulkWrite([&] {
            for (const BatchStep& step : batch)
                runStep(*bulk, step);
        });
        const Snapshot expected = snapshot(*oneByOne, true);
        ASSERT_GT(expected.value(QStringLiteral("DiveSite")).size(), 3);
        expectSameRecords(snapshot(*bulk, true), expected);
        bulk.reset();
        oneByOne.reset();
    }
    setProgramDirectory(home.path());
}

} // namespace
} // namespace zaf::test
