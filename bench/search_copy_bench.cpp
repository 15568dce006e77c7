// Copying 500 search results of another diver into the local tables, as "Download all
// listed" does (one full-row SELECT and one stored record each), beside the same SELECTs
// sent raw through the client library; and the verification pass of a full synchronization
// over a thousand dives the server holds unchanged, with the number of statements it sends,
// beside the one SELECT of the diver's rows sent raw. Needs a running kit: ZAF_TEST_KIT_DIR
// names it (as for the tests); without one the benchmarks say so and do nothing. The kit's
// DiveLog table is emptied.
#include "bench_support.h"

#include "core/config_record.h"
#include "server/full_sync.h"
#include "server/record_copy.h"
#include "server/server_search.h"
#include "server/server_session.h"
#include "server/server_statements.h"
#include "server/sql_connection.h"
#include "store/field_names.h"
#include "store/rules/data_form.h"
#include "support/process_state.h"
#include "support/test_kit.h"

#include <chrono>
#include <optional>

namespace {

using namespace zaf;

// Wall-clock seconds since `since`, from the monotonic steady clock; the benchmarks below also
// call UseRealTime, so their reported time is wall-clock too.
double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

/// The server's DiveLog holding `count` shared dives of `owner`, as her sends left them.
void fillServer(server::SqlConnection& raw, const QString& owner, int count)
{
    // Emptying the table first leaves exactly `count` rows of `owner`, so rows from an earlier run
    // or from the other benchmark never add to the search results or to the rows the verification
    // pass compares.
    raw.query(QStringLiteral("DELETE FROM DiveLog"));
    const QStringList columns = {"DiverName", "DiveNumber", "StartTime", "EndTime", "Location", "DiveSite",
                                 "OwnerName", "OwnerEmail", "Comments", "MaximumDepth", "Shared", "CopyOnServer",
                                 "LastModified"};
    const auto escape = [&](const QString& v) { return raw.escape(v); };
    for (int n = 1; n <= count; ++n) {
        // Two-digit, zero-padded month and day: n = 13 gives month 1 + 13 % 12 = 2 and day 1 + 13
        // % 28 = 14, so "2024-02-14". Months stay within 01–12 and days within 01–28, so every
        // date is valid.
        const QString day = QStringLiteral("2024-%1-%2").arg(1 + n % 12, 2, 10, QLatin1Char('0')).arg(1 + n % 28, 2, 10, QLatin1Char('0'));
        // The values follow the order of `columns`. Each row has Shared "1", CopyOnServer "0" and
        // the same LastModified, and every value passes through the raw connection's escape.
        raw.query(server::insertInto(
            QStringLiteral("DiveLog"), columns,
            {owner, QString::number(n), day + QStringLiteral(" 09:00:00"), day + QStringLiteral(" 10:00:00"),
             QStringLiteral("Reef %1").arg(n % 40), QStringLiteral("Site %1").arg(n % 90), owner,
             owner.toLower() + QStringLiteral("@example.org"),
             QStringLiteral("A long dive along the wall, turtles at %1 m.").arg(n % 30), QStringLiteral("18.5"),
             QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("2024-12-01 12:00:00")},
            escape));
    }
}

// The settings are empty when no kit is named, and ready() then returns false without trying to
// connect. The raw connection fills the server and sends the raw statements, apart from the
// session under test.
struct Kit {
    std::optional<server::ServerSettings> settings = test::TestKit::settings();
    std::unique_ptr<server::SqlConnection> raw = server::makeMariaDbConnection();
    bool ready() { return settings && raw->connect(*settings); }
};

/// Jo's fresh store, with record sharing on, and a session with the kit.
struct JosStore {
    // Declared before data and session, so it is constructed before them and destroyed after them.
    test::ProcessState process;
    store::TData_Form data;
    std::unique_ptr<server::ServerSession> session;

    explicit JosStore(const server::ServerSettings& kit)
    {
        config().userName = QStringLiteral("Jo");
        config().userEmail = QStringLiteral("jo@example.org");
        config().enableRecordSharing = true;
        data.DataCreate();
        // The session gets a connection of its own, separate from the Kit's raw one.
        session = std::make_unique<server::ServerSession>(server::makeMariaDbConnection(), kit);
    }
};

void BM_CopySearchResults(benchmark::State& state)
{
    Kit kit;
    if (!kit.ready()) {
        state.SkipWithError("no sharing server kit: set ZAF_TEST_KIT_DIR");
        return;
    }
    const int results = int(state.range(0));
    fillServer(*kit.raw, QStringLiteral("Ann"), results);
    JosStore jo(*kit.settings);
    store::TData_Form& data = jo.data;
    server::ServerSession& session = *jo.session;
    // Set to 1000, above the 500 results this benchmark asks for.
    session.rowLimitText = QStringLiteral("1000");
    session.execute_query(server::advancedSearchStatement(
        QStringLiteral("DiveLog"), {{QStringLiteral("DiverName"), QStringLiteral("="), QStringLiteral("Ann")}},
        session.escaper()));
    QStringList statements;
    // Starting at r = 1, row 0 is passed to every call together with each later row, but is never
    // turned into a statement of its own. The statements are built once, outside the timed loop.
    for (int r = 1; r < session.grid.rowCount(); ++r)
        statements << server::fullRowStatement(QStringLiteral("DiveLog"), session.grid.row(0), session.grid.row(r),
                                               session.escaper());
    server::CopyContext context{session, data, {}};

    double copy = 0, raw = 0;
    int stored = 0;
    for (auto _ : state) {
        // With the timer paused, the others' log is emptied so that each iteration copies into an
        // empty table. The loop never calls next(), so it relies on deleteRecord moving the cursor
        // on until eof.
        state.PauseTiming();
        data.bulkWrite([&] {
            store::Table& others = data.OthersLog_Table;
            others.first();
            while (!others.eof())
                others.deleteRecord();
        });
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        stored = 0;
        for (const QString& s : statements)
            stored += server::copy_server_record(context, s, data.DiveLog_Table).stored;
        copy += seconds(start);

        // The raw SELECTs run while the benchmark timer is paused, so only the copy counts in the
        // reported time. A result set is fetched only when the query succeeds.
        state.PauseTiming();
        const auto rawStart = std::chrono::steady_clock::now();
        for (const QString& s : statements)
            if (kit.raw->query(s))
                kit.raw->storeResult();
        raw += seconds(rawStart);
        state.ResumeTiming();
    }
    state.counters["records_stored"] = stored;
    state.counters["copy_s"] = copy / double(state.iterations());
    state.counters["raw_selects_s"] = raw / double(state.iterations());
    // The ratio is left at 0 when the raw time is 0, which avoids dividing by zero.
    state.counters["copy_over_raw"] = raw > 0 ? copy / raw : 0;
    bench::reportPeak(state);
}
BENCHMARK(BM_CopySearchResults)->Arg(500)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FullSyncUnchanged(benchmark::State& state)
{
    Kit kit;
    if (!kit.ready()) {
        state.SkipWithError("no sharing server kit: set ZAF_TEST_KIT_DIR");
        return;
    }
    const int dives = int(state.range(0));
    fillServer(*kit.raw, QStringLiteral("Jo"), dives);
    JosStore jo(*kit.settings);
    store::TData_Form& data = jo.data;
    server::ServerSession& session = *jo.session;
    server::CopyContext copy{session, data, {}};
    // The diver's log as the server holds it, marked sent, as after a synchronization.
    copy_server_record(copy, QStringLiteral("SELECT * FROM DiveLog"), data.DiveLog_Table);
    data.bulkWrite([&] {
        store::Table log;
        // Each row is edited through a second cursor opened on the same table.
        store::openSecondCursor(log, data.DiveLog_Table);
        for (log.first(); !log.eof(); log.next()) {
            log.edit();
            log[fld::CopyOnServer].setAsBoolean(true);
            log.post();
        }
    });
    server::VerifyContext context{copy, {}, nullptr};

    double pass = 0, raw = 0;
    qint64 statements = 0;
    for (auto _ : state) {
        // The statement count is the session counter's difference across one pass. The value from
        // the last iteration is the one reported.
        const qint64 before = session.statementCount();
        const auto start = std::chrono::steady_clock::now();
        server::verify_Server_Records(context);
        pass += seconds(start);
        statements = session.statementCount() - before;

        state.PauseTiming();
        const auto rawStart = std::chrono::steady_clock::now();
        // The same filter on owner name and email that the pass is compared against, naming nine
        // columns and sent once per iteration.
        if (kit.raw->query(QStringLiteral("SELECT DiverName,DiveNumber,StartTime,EndTime,Location,DiveSite,OwnerName,"
                                          "OwnerEmail,LastModified FROM DiveLog WHERE ((OwnerName='Jo') AND "
                                          "(OwnerEmail='jo@example.org'))")))
            kit.raw->storeResult();
        raw += seconds(rawStart);
        state.ResumeTiming();
    }
    // Read after all passes, so it shows the size of the local log that verification left.
    state.counters["local_dives"] = data.DiveLog_Table.recordCount();
    state.counters["statements"] = double(statements);
    state.counters["pass_s"] = pass / double(state.iterations());
    state.counters["raw_select_s"] = raw / double(state.iterations());
    bench::reportPeak(state);
}
BENCHMARK(BM_FullSyncUnchanged)->Arg(1000)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
