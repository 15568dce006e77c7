// How the main window feels with a long log: 1,000, 10,000 and 50,000 dives of the logged-in
// diver, every field filled. Start to a usable window after login, a page change, the next
// record, opening the dive log's table view and scrolling to its end, scroll jumps in the
// table view, and a pass over the shown log.
#include "bench_support.h"
#include "core/app_state.h"
#include "core/config_record.h"
#include "core/program_dir.h"
#include "core/ui.h"
#include "store/rules/data_form.h"
#include "store/rules/login_steps.h"
#include "store/engine/schema.h"
#include "ui/application/application.h"
#include "ui/main_window/main_window.h"
#include "ui/widgets/record_navigator.h"
#include "ui/pages/record_page.h"
#include "ui/widgets/table_grid.h"

#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

using namespace zaf;
using namespace zaf::bench;

/// A home whose log holds `dives` dives of "Jo", written once per size for the whole run.
class LongLogHome {
public:
    explicit LongLogHome(int dives)
    {
        setProgramDirectory(m_dir.path());
        logIn();
        store::TData_Form data;
        data.DataCreate();
        const QString jo = QStringLiteral("Jo"), mail = QStringLiteral("jo@example.org");
        data.Divers_Table.append();
        data.Divers_Table[fld::DiverName].setAsString(jo);
        data.Divers_Table.post();
        // Written past the record rules: the benchmark measures the window, not the filling.
        const QVector<QVariantList> rows = realisticLog(dives, jo, mail);
        logFile = data.DiveLog_Table.fileName();
        data.ZAF_Database.close();
        writeRaw(logFile, rows);
    }

    /// The home of that size, made on first use; the program directory points at it.
    static LongLogHome& of(int dives)
    {
        static std::map<int, std::unique_ptr<LongLogHome>> homes;
        auto& h = homes[dives];
        if (!h)
            h = std::make_unique<LongLogHome>(dives);
        setProgramDirectory(h->m_dir.path());
        return *h;
    }

    static void logIn()
    {
        config().userName = QStringLiteral("Jo");
        config().userEmail = QStringLiteral("jo@example.org");
    }

    QString logFile;

private:
    QTemporaryDir m_dir;
};

/// The diver's own log read with plain SQLite, every column as its type.
struct RawReader {
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    explicit RawReader(const QString& file)
    {
        sqlite3_open(file.toUtf8().constData(), &db);
        const QByteArray sql = selectOwnLogInOrder();
        sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, "Jo", -1, SQLITE_STATIC);
    }
    ~RawReader()
    {
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
    double seconds()
    {
        return secondsOf([&] { benchmark::DoNotOptimize(readRowsTyped(stmt)); });
    }
};

/// The program as it stands after login: window, store, the log filtered to the diver.
struct Session {
    std::unique_ptr<gui::TMain> main;
    std::unique_ptr<store::TData_Form> data;

    explicit Session(int dives)
    {
        LongLogHome::of(dives);
        main = std::make_unique<gui::TMain>();
        main->system.terminate = [] {};
        data = std::make_unique<store::TData_Form>();
        main->setDataForm(data.get());
        data->DataCreate();
        LongLogHome::logIn();
        store::closeLogin(*data);
        main->show();
        main->showPage(Page::DiveLog);
        QCoreApplication::processEvents();
    }
    ~Session()
    {
        main->system.terminate = [] {};
        data->DiveLog_Table.cancel();
        main.reset();
        data.reset();
    }
};

void BM_StartToUsableWindow(benchmark::State& state)
{
    // The home with its log is made once, before the clock runs: a start finds it made.
    LongLogHome::of(int(state.range(0)));
    for (auto _ : state) {
        auto session = std::make_unique<Session>(int(state.range(0)));
        benchmark::DoNotOptimize(session->main.get());
        state.PauseTiming(); // closing the window is not part of starting it
        session.reset();
        state.ResumeTiming();
    }
}

void BM_PageChange(benchmark::State& state)
{
    Session session(int(state.range(0)));
    bool divers = true;
    for (auto _ : state) {
        session.main->showPage(divers ? Page::Divers : Page::DiveLog);
        QCoreApplication::processEvents();
        divers = !divers;
    }
}

void BM_NextRecord(benchmark::State& state)
{
    Session session(int(state.range(0)));
    gui::RecordNavigator* navigator = session.main->recordPage(Page::DiveLog)->navigator();
    store::Table& log = session.data->DiveLog_Table;
    log.first();
    for (auto _ : state) {
        if (log.eof()) {
            state.PauseTiming();
            log.first();
            state.ResumeTiming();
        }
        navigator->click(NavNext);
        QCoreApplication::processEvents();
    }
    state.counters["dives"] = log.recordCount();
    reportPeak(state);
}

void BM_TableViewToEnd(benchmark::State& state)
{
    Session session(int(state.range(0)));
    gui::RecordPage* page = session.main->recordPage(Page::DiveLog);
    for (auto _ : state) {
        page->setTableViewShown(true);
        QCoreApplication::processEvents();
        gui::TableGrid* grid = page->tableView();
        grid->scrollToBottom();
        grid->viewport()->grab(); // paints, so the rows at the end are read
        state.PauseTiming();
        page->setTableViewShown(false);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = page->tableView()->model()->rowCount();
    reportPeak(state);
}

/// 2,000 jumps of the table view's scroll bar to scattered places, each painted, and what
/// they do to the resident memory.
void BM_TableViewJumps(benchmark::State& state)
{
    Session session(int(state.range(0)));
    gui::RecordPage* page = session.main->recordPage(Page::DiveLog);
    page->setTableViewShown(true);
    QCoreApplication::processEvents();
    gui::TableGrid* grid = page->tableView();
    QScrollBar* bar = grid->verticalScrollBar();
    const double before = residentMb();
    Scatter scatter;
    for (auto _ : state)
        for (int i = 0; i < 2000; ++i) {
            bar->setValue(bar->minimum() + scatter.next(bar->maximum() - bar->minimum() + 1) - 1);
            grid->viewport()->grab();
        }
    state.counters["rss_growth_MB"] = residentMb() - before;
    page->setTableViewShown(false);
    reportPeak(state);
}

/// A pass over every field of the log the Dive Log page shows, as statistics, Find and the
/// exports make one, through the page's own cursor: each step runs the scroll and display rules.
void BM_WalkShownLog(benchmark::State& state)
{
    Session session(int(state.range(0)));
    store::Table& log = session.data->DiveLog_Table;
    double total = 0;
    for (auto _ : state) {
        const double start = cpuSeconds();
        qint64 sum = 0;
        for (log.first(); !log.eof(); log.next())
            for (int i = 0; i < log.fieldCount(); ++i)
                sum += log.field(i).value().toString().size();
        benchmark::DoNotOptimize(sum);
        total += cpuSeconds() - start;
    }
    RawReader raw(LongLogHome::of(int(state.range(0))).logFile);
    reportRatio(state, total, raw.seconds());
    reportPeak(state);
}

/// The same pass through the row reader: the page's cursor stays, no rule runs per row.
void BM_ReadShownLog(benchmark::State& state)
{
    Session session(int(state.range(0)));
    store::Table& log = session.data->DiveLog_Table;
    double total = 0;
    for (auto _ : state) {
        const double start = cpuSeconds();
        benchmark::DoNotOptimize(readShownTyped(log));
        total += cpuSeconds() - start;
    }
    RawReader raw(LongLogHome::of(int(state.range(0))).logFile);
    reportRatio(state, total, raw.seconds());
    reportPeak(state);
}

} // namespace

BENCHMARK(BM_StartToUsableWindow)->Apply(logSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageChange)->Apply(logSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NextRecord)->Apply(logSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableViewToEnd)->Apply(logSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableViewJumps)->Apply(logSizes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WalkShownLog)->Apply(logSizes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReadShownLog)->Apply(logSizes)->Unit(benchmark::kMillisecond);
