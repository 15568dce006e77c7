// Speed of the table engine against plain SQLite statements doing the same work, on dive
// logs of 1,000, 10,000 and 50,000 entries with every field filled.
#include "bench_support.h"
#include "core/program_dir.h"
#include "store/rules/data_form.h"
#include "store/engine/table.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <map>
#include <memory>

namespace {

using namespace zaf::store;
using namespace zaf::bench;

const QString kJo = QStringLiteral("Jo");
const QString kJoMail = QStringLiteral("jo@example.org");

/// A store whose log holds `dives` dives of Jo and a tenth as many copies of Kim's; made once
/// per size for the whole run.
struct Home {
    QTemporaryDir dir;
    QString logFile;
    int dives;
    explicit Home(int n) : dives(n)
    {
        zaf::setProgramDirectory(dir.path());
        {
            TData_Form data;
            data.DataCreate();
            logFile = data.DiveLog_Table.fileName();
        }
        QVector<QVariantList> rows;
        for (int i = 1; i <= n; ++i)
            rows.append(realisticDive(i, kJo, kJoMail));
        for (int i = 1; i <= n / 10; ++i)
            rows.append(realisticDive(i, QStringLiteral("Kim"), QStringLiteral("kim@example.org")));
        writeRaw(logFile, rows);
    }
};

Home& home(int dives)
{
    static std::map<int, std::unique_ptr<Home>> homes;
    auto& h = homes[dives];
    if (!h)
        h = std::make_unique<Home>(dives);
    zaf::setProgramDirectory(h->dir.path());
    return *h;
}

/// The store of a home opened as the program opens it, the log filtered to Jo's own dives.
struct OpenStore {
    TData_Form data;
    explicit OpenStore(int dives)
    {
        home(dives);
        data.DataCreate();
        data.DiveLog_Table.setFilter(Filter::equals(QStringLiteral("OwnerName"), kJo));
    }
};

/// A plain SQLite statement on the log of a home.
struct RawStatement {
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    RawStatement(const QString& file, const QByteArray& sql)
    {
        sqlite3_open(file.toUtf8().constData(), &db);
        sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
    }
    ~RawStatement()
    {
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
};

double rawOwnLogRead(int dives)
{
    RawStatement raw(home(dives).logFile, selectOwnLogInOrder());
    sqlite3_bind_text(raw.stmt, 1, "Jo", -1, SQLITE_STATIC);
    return secondsOf([&] { benchmark::DoNotOptimize(readRowsTyped(raw.stmt)); });
}

void BM_OpenStore(benchmark::State& state)
{
    home(int(state.range(0)));
    for (auto _ : state) {
        TData_Form data;
        data.DataCreate();
        benchmark::DoNotOptimize(data.DiveLog_Table.isOpen());
    }
    reportPeak(state);
}
BENCHMARK(BM_OpenStore)->Apply(logSizes)->Unit(benchmark::kMillisecond);

/// What the check of a table file at its opening costs: SQLite's quick check of the dive log
/// file, on a connection already open (the file in the system's cache, as it is at every
/// opening after the first). "store_open_ms" is the processor time of opening the whole store,
/// every table's check included, to set it against.
void BM_QuickCheckAtOpening(benchmark::State& state)
{
    Home& h = home(int(state.range(0)));
    RawStatement check(h.logFile, "PRAGMA quick_check(1)");
    const double opening = secondsOf([] {
        TData_Form data;
        data.DataCreate();
    });
    for (auto _ : state) {
        sqlite3_reset(check.stmt);
        if (sqlite3_step(check.stmt) != SQLITE_ROW ||
            qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(check.stmt, 0)), "ok") != 0)
            state.SkipWithError("the dive log file is not sound");
    }
    state.counters["file_MB"] = double(QFileInfo(h.logFile).size()) / (1024.0 * 1024.0);
    state.counters["store_open_ms"] = opening * 1000.0;
    reportPeak(state);
}
BENCHMARK(BM_QuickCheckAtOpening)->Apply(logSizes)->Unit(benchmark::kMillisecond);

/// Every field of the diver's log by stepping a cursor (no rules attached).
void BM_WalkCursor(benchmark::State& state)
{
    const int dives = int(state.range(0));
    OpenStore store(dives);
    Table cursor(QStringLiteral("walk"));
    openSecondCursor(cursor, store.data.DiveLog_Table);
    cursor.setFilter(store.data.DiveLog_Table.filter());
    double total = 0;
    for (auto _ : state) {
        const double start = cpuSeconds();
        qint64 sum = 0;
        // Each field's value taken as plain SQLite's side takes it (a text's length, a
        // number's value), so the ratio is the walk's and not a number's formatting. The value
        // is read where the record holds it, as a reader that keeps nothing of it does.
        for (cursor.first(); !cursor.eof(); cursor.next())
            for (int i = 0; i < cursor.fieldCount(); ++i) {
                const QVariant& v = cursor.field(i).value();
                sum += v.typeId() == QMetaType::QString ? v.toString().size() : v.toLongLong();
            }
        benchmark::DoNotOptimize(sum);
        total += cpuSeconds() - start;
    }
    reportRatio(state, total, rawOwnLogRead(dives));
    reportPeak(state);
}
BENCHMARK(BM_WalkCursor)->Apply(logSizes)->Unit(benchmark::kMillisecond);

/// The same pass through the row reader, as statistics, Find, the exports and the web pages
/// read the log: every field, typed, in the page's order and filter.
void BM_ReadRows(benchmark::State& state)
{
    const int dives = int(state.range(0));
    OpenStore store(dives);
    Table& log = store.data.DiveLog_Table;
    double total = 0;
    for (auto _ : state) {
        const double start = cpuSeconds();
        benchmark::DoNotOptimize(readShownTyped(log));
        total += cpuSeconds() - start;
    }
    reportRatio(state, total, rawOwnLogRead(dives));
    reportPeak(state);
}
BENCHMARK(BM_ReadRows)->Apply(logSizes)->Unit(benchmark::kMillisecond);

void BM_KeyLookups(benchmark::State& state)
{
    const int dives = int(state.range(0));
    OpenStore store(dives);
    Table& log = store.data.DiveLog_Table;
    double total = 0;
    for (auto _ : state) {
        const double start = cpuSeconds();
        for (int i = 0; i < 1000; ++i)
            benchmark::DoNotOptimize(log.findKey({kJo, 1 + (i * 7919) % dives}));
        total += cpuSeconds() - start;
    }
    QStringList columns;
    for (const FieldDef& f : schema::diveLog().fields)
        columns.append(table_file::quoted(f.name));
    RawStatement raw(home(dives).logFile,
                     QStringLiteral("SELECT %1 FROM records WHERE \"OwnerName\"=? AND \"DiverName\"=? AND "
                                    "\"DiveNumber\"=? ORDER BY \"DiverName\",\"DiveNumber\",\"StartTime\",\"EndTime\","
                                    "\"Location\",\"DiveSite\",\"OwnerName\",\"OwnerEmail\",rowid LIMIT 1")
                         .arg(columns.join(QLatin1Char(',')))
                         .toUtf8());
    const double rawSeconds = secondsOf([&] {
        for (int i = 0; i < 1000; ++i) {
            sqlite3_bind_text(raw.stmt, 1, "Jo", -1, SQLITE_STATIC);
            sqlite3_bind_text(raw.stmt, 2, "Jo", -1, SQLITE_STATIC);
            sqlite3_bind_int(raw.stmt, 3, 1 + (i * 7919) % dives);
            benchmark::DoNotOptimize(readRowsTyped(raw.stmt));
        }
    });
    reportRatio(state, total, rawSeconds);
    reportPeak(state);
}
BENCHMARK(BM_KeyLookups)->Apply(logSizes)->Unit(benchmark::kMillisecond);

/// The record count the navigator asks for after every post, with the log filtered to the
/// diver's own dives: each iteration follows a write through another table object.
void BM_CountAfterWrite(benchmark::State& state)
{
    const int dives = int(state.range(0));
    OpenStore store(dives);
    Table& log = store.data.DiveLog_Table;
    Table other(QStringLiteral("other"));
    openSecondCursor(other, log);
    other.last();
    int flip = 0;
    for (auto _ : state) {
        state.PauseTiming();
        other.edit();
        other[fld::Rating].setAsInteger(++flip % 5);
        other.post();
        state.ResumeTiming();
        benchmark::DoNotOptimize(log.recordCount());
    }
    reportPeak(state);
}
BENCHMARK(BM_CountAfterWrite)->Apply(logSizes)->Unit(benchmark::kMicrosecond);

/// 2,000 jumps to scattered record numbers (how a grid scrolled by its thumb reads the log),
/// and what they do to the resident memory.
void BM_RecordJumps(benchmark::State& state)
{
    const int dives = int(state.range(0));
    OpenStore store(dives);
    Table cursor(QStringLiteral("jumps"));
    openSecondCursor(cursor, store.data.DiveLog_Table);
    cursor.setFilter(store.data.DiveLog_Table.filter());
    const double before = residentMb();
    Scatter scatter;
    for (auto _ : state)
        for (int i = 0; i < 2000; ++i)
            cursor.setRecNo(scatter.next(dives));
    state.counters["rss_growth_MB"] = residentMb() - before;
    reportPeak(state);
}
BENCHMARK(BM_RecordJumps)->Apply(logSizes)->Unit(benchmark::kMillisecond);

/// Appending a whole log through the table object, without rules, from an empty file;
/// the plain side writes the same rows in one transaction.
void BM_AppendTable(benchmark::State& state)
{
    const int dives = int(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/DiveLog");
    QVector<QVariantList> rows;
    for (int n = 1; n <= dives; ++n)
        rows.append(realisticDive(n, kJo, kJoMail));
    double total = 0;
    for (auto _ : state) {
        table_file::create(path, schema::diveLog());
        Table log(QStringLiteral("DiveLog"));
        log.setPath(path);
        log.setDefinition(schema::diveLog());
        log.open();
        const double start = cpuSeconds();
        for (const QVariantList& row : rows)
            log.appendRecord(row);
        total += cpuSeconds() - start;
        log.close();
    }
    const double rawSeconds = secondsOf([&] {
        table_file::create(path, schema::diveLog());
        writeRaw(table_file::fileNameFor(path), rows);
    });
    reportRatio(state, total, rawSeconds);
    reportPeak(state);
}
BENCHMARK(BM_AppendTable)->Apply(logSizes)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
