// How the main window feels with a long log: 1,000, 10,000 and 50,000 dives of the logged-in
// diver, every field filled. Start to a usable window after login, a page change, the next
// record, the dive list (shown, sorted, filtered, paged through to its end), and a pass over
// the shown log.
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
#include "ui/pages/dive_list.h"
#include "ui/pages/dive_list_model.h"
#include "ui/pages/dive_log_page.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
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
        logInAsJo();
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
        logInAsJo();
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

/// The Dive Log's list (its table view), shown afresh: the store's sorted query of row ids
/// and the rows painted.
gui::DiveList& shownList(Session& session)
{
    auto* page = dynamic_cast<gui::DiveLogPage*>(session.main->recordPage(Page::DiveLog));
    page->setTableViewShown(true);
    QCoreApplication::processEvents();
    return *page->diveList();
}

/// Processor seconds plain SQLite takes to answer `sql` (Jo's dives, the rest bound as given):
/// the row ids of the list's query, stepped through.
double rawRowIdSeconds(const QString& logFile, const QByteArray& sql, const QString& text = {})
{
    sqlite3* db = nullptr;
    sqlite3_open(logFile.toUtf8().constData(), &db);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
    const double seconds = secondsOf([&] {
        sqlite3_reset(stmt);
        sqlite3_bind_text(stmt, 1, "Jo", -1, SQLITE_STATIC);
        const QByteArray pattern = text.toUtf8();
        for (int slot = 2; slot <= sqlite3_bind_parameter_count(stmt); ++slot)
            sqlite3_bind_text(stmt, slot, pattern.constData(), -1, SQLITE_TRANSIENT);
        qint64 sum = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            sum += sqlite3_column_int64(stmt, 0);
        benchmark::DoNotOptimize(sum);
    });
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return seconds;
}

/// Shows the list and paints its first screen, from a page that had it put away.
void BM_DiveListShown(benchmark::State& state)
{
    Session session(int(state.range(0)));
    gui::RecordPage* page = session.main->recordPage(Page::DiveLog);
    double total = 0;
    for (auto _ : state) {
        const double start = cpuSeconds();
        gui::DiveList& list = shownList(session);
        list.model().refresh(true); // as after a write: the store is asked again
        list.view()->viewport()->grab();
        total += cpuSeconds() - start;
        state.PauseTiming();
        page->setTableViewShown(false);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    const QString file = LongLogHome::of(int(state.range(0))).logFile;
    reportRatio(state, total,
                rawRowIdSeconds(file, "SELECT rowid FROM records WHERE \"OwnerName\"=? ORDER BY \"StartTime\",rowid"));
    state.counters["rows"] = shownList(session).model().rowCount();
    reportPeak(state);
}

/// A click on a column's title: the store sorts the whole log and the first screen is painted.
void BM_DiveListSort(benchmark::State& state)
{
    Session session(int(state.range(0)));
    gui::DiveList& list = shownList(session);
    const gui::DiveColumn columns[] = {gui::DiveColumn::Site, gui::DiveColumn::MaxDepth, gui::DiveColumn::Buddy,
                                       gui::DiveColumn::Date};
    int next = 0;
    double total = 0;
    for (auto _ : state) {
        const double start = cpuSeconds();
        const int turn = next++;
        list.sortBy(columns[turn % 4], turn % 2 == 1);
        list.view()->viewport()->grab();
        total += cpuSeconds() - start;
    }
    reportRatio(state, total,
                rawRowIdSeconds(LongLogHome::of(int(state.range(0))).logFile,
                                "SELECT rowid FROM records WHERE \"OwnerName\"=? ORDER BY \"DiveSite\" COLLATE NOCASE,"
                                "\"StartTime\",rowid"));
    reportPeak(state);
}

/// The filter box's question in plain SQLite: the diver's dives holding the bound text in a
/// site, location, buddy or comment, by date.
QByteArray filterSql()
{
    QStringList like;
    for (const char* f : {"DiveSite", "Location", "DiveBuddy1", "DiveBuddy2", "DiveBuddy3", "Divebuddy4", "Comments"})
        like.append(QStringLiteral("\"%1\" LIKE ?").arg(QLatin1String(f)));
    return QStringLiteral("SELECT rowid FROM records WHERE \"OwnerName\"=? AND (%1) ORDER BY \"StartTime\",rowid")
        .arg(like.join(QStringLiteral(" OR ")))
        .toUtf8();
}

/// One keystroke in the filter box ("turtl" to "turtle" and back): the store looks for the
/// text in the sites, locations, buddies and comments of the whole log.
void BM_DiveListFilterKeystroke(benchmark::State& state)
{
    Session session(int(state.range(0)));
    gui::DiveList& list = shownList(session);
    list.filterBox()->setText(QStringLiteral("turtl"));
    bool longer = true;
    double total = 0;
    for (auto _ : state) {
        const double start = cpuSeconds();
        list.filterBox()->setText(longer ? QStringLiteral("turtle") : QStringLiteral("turtl"));
        list.view()->viewport()->grab();
        total += cpuSeconds() - start;
        longer = !longer;
    }
    state.counters["rows"] = list.model().rowCount();
    reportRatio(state, total,
                rawRowIdSeconds(LongLogHome::of(int(state.range(0))).logFile, filterSql(), QStringLiteral("%turtle%")));
    reportPeak(state);
}

/// A keystroke that narrows a short list: from the dives at the "Reef Bay 3" sites (one in
/// forty-two) typed as "Bay 3" to "ef Bay 3". The list looks among the dives it shows instead
/// of through the whole log; beside it, plain SQLite looking through the whole log.
void BM_DiveListFilterNarrowing(benchmark::State& state)
{
    Session session(int(state.range(0)));
    gui::DiveList& list = shownList(session);
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        list.filterBox()->setText(QStringLiteral("Bay 3"));
        list.view()->viewport()->grab();
        state.ResumeTiming();
        const double start = cpuSeconds();
        list.filterBox()->setText(QStringLiteral("ef Bay 3"));
        list.view()->viewport()->grab();
        total += cpuSeconds() - start;
    }
    state.counters["rows"] = list.model().rowCount();
    reportRatio(state, total, rawRowIdSeconds(LongLogHome::of(int(state.range(0))).logFile, filterSql(),
                                              QStringLiteral("%ef Bay 3%")));
    reportPeak(state);
}

/// Page Down from the first dive to the last, each screen painted: the rows are read as they
/// are shown and only a few pages of them are kept, so the resident memory stays flat.
void BM_DiveListPageDown(benchmark::State& state)
{
    Session session(int(state.range(0)));
    gui::DiveList& list = shownList(session);
    QTableView* view = list.view();
    view->resize(900, 600);
    const double before = residentMb();
    int presses = 0;
    for (auto _ : state) {
        view->setCurrentIndex(view->model()->index(0, 0));
        while (view->currentIndex().row() < view->model()->rowCount() - 1) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
            QCoreApplication::sendEvent(view, &press);
            view->viewport()->grab();
            ++presses;
        }
    }
    state.counters["presses"] = presses;
    state.counters["pages_held"] = list.model().pagesHeld();
    state.counters["rss_growth_MB"] = residentMb() - before;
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
BENCHMARK(BM_DiveListShown)->Apply(logSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiveListSort)->Apply(logSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiveListFilterKeystroke)->Apply(logSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiveListFilterNarrowing)->Apply(logSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiveListPageDown)->Apply(logSizes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WalkShownLog)->Apply(logSizes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReadShownLog)->Apply(logSizes)->Unit(benchmark::kMillisecond);
