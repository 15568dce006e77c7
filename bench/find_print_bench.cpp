// Find, sort and the printed logs over a long log.
//
// Find: a text found in no record, so the search reads the whole own log (ten fields of
// every dive), the others' logs and the sites; against plain SQLite asking the same question
// of the dive log file. Sort: "Sort All Dives" over the whole own log (every entry cleared,
// numbered and derived afresh, in one bulk write); against plain SQLite renumbering the same
// rows in two UPDATE passes in one transaction (the derivations left out). Print: the portrait dive log of 100 dives,
// each with its profile graph, into a PDF file; against QPdfWriter writing 100 pages of the
// same number of texts without reading the log.
#include "bench_support.h"
#include "calc/dive_sort.h"
#include "core/config_record.h"
#include "core/progress.h"
#include "core/program_dir.h"
#include "store/field_names.h"
#include "store/rules/data_form.h"
#include "store/rules/login_steps.h"
#include "store/rules/record_find.h"
#include "support/scripted_ui.h"
#include "ui/divecomputer/profile_print.h"
#include "ui/main_window/main_window.h"
#include "ui/reports/report_commands.h"
#include "ui/widgets/print_preview.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <map>
#include <memory>

namespace {

using namespace zaf;
using namespace zaf::bench;

/// A home whose log holds `dives` dives of "Jo" (the first `graphs` of them with a dive
/// computer record and its profile), written once per size.
class LogHome {
public:
    LogHome(int dives, int graphs)
    {
        setProgramDirectory(m_dir.path());
        logInAsJo();
        QVector<QVariantList> rows = realisticLog(dives);
        const int stamp = store::schema::diveLog().fieldIndex(QStringLiteral("DiveStamp"));
        for (int n = 0; n < graphs; ++n)
            rows[n][stamp] = QStringLiteral("VYPER-%1").arg(n);
        {
            store::TData_Form data;
            data.DataCreate();
            logFile = data.DiveLog_Table.fileName();
            store::Table computers(QStringLiteral("raw"));
            store::openSecondCursor(computers, data.DiveComputer_Table);
            QString profile;
            for (int s = 0; s < 120; ++s)
                profile += QString::number(s < 60 ? s * 0.5 : 60 - s * 0.5) + QStringLiteral("\r\n");
            for (int n = 0; n < graphs; ++n) {
                computers.append();
                computers[fld::DiveStamp].setAsString(QStringLiteral("VYPER-%1").arg(n));
                computers[fld::ComputerType].setAsInteger(3);
                computers[fld::Format].setAsString(QStringLiteral("1"));
                computers[fld::SampleRate].setAsInteger(20);
                computers[fld::DepthLog].setAsString(profile);
                computers[fld::OwnerName].setAsString(QStringLiteral("Jo"));
                computers.post();
            }
            data.ZAF_Database.close();
        }
        writeRaw(logFile, rows);
    }
    static LogHome& of(int dives, int graphs = 0)
    {
        static std::map<std::pair<int, int>, std::unique_ptr<LogHome>> homes;
        auto& h = homes[{dives, graphs}];
        if (!h)
            h = std::make_unique<LogHome>(dives, graphs);
        setProgramDirectory(h->m_dir.path());
        return *h;
    }
    QString logFile;
    QString directory() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

/// The store of the current home, opened with "Jo" logged in as after the login window.
void openLoggedIn(store::TData_Form& data)
{
    data.DataCreate();
    logInAsJo();
    store::closeLogin(data);
}

/// Processor seconds of `work` over every iteration of the benchmark.
template <typename Work>
double timeIterations(benchmark::State& state, Work&& work)
{
    double total = 0;
    for (auto _ : state) {
        const double start = cpuSeconds();
        work();
        total += cpuSeconds() - start;
    }
    return total;
}

struct QuietProgress : Progress {
    void setText(const QString&) override {}
    void setCount(qint64, qint64) override {}
};

double rawFindSeconds(const QString& file, const QByteArray& needle)
{
    sqlite3* db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    sqlite3_stmt* stmt = nullptr;
    QByteArray sql = "SELECT rowid FROM records WHERE OwnerName = ? AND (";
    const char* fields[] = {"Comments", "Location", "DiveSite", "DiveMaster", "DiveBuddy1", "DiveBuddy2",
                            "DiveBuddy3", "Divebuddy4", "DiveOperation", "DiveNumber"};
    for (const char* f : fields)
        sql += QByteArray("instr(upper(CAST(") + f + " AS TEXT)), ?1000) > 0 OR ";
    sql.chop(4);
    sql += ") LIMIT 1";
    sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, "Jo", -1, SQLITE_STATIC);
    sqlite3_bind_text(stmt, 1000, needle.constData(), -1, SQLITE_STATIC);
    const double seconds = secondsOf([&] {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
        }
        sqlite3_reset(stmt);
    });
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return seconds;
}

void BM_FindNothing(benchmark::State& state)
{
    LogHome& home = LogHome::of(int(state.range(0)));
    test::ScriptedUi ui;
    store::TData_Form data;
    openLoggedIn(data);
    store::RecordFind finder;
    const double total = timeIterations(state, [&] {
        ui.inputs.push_back(QStringLiteral("kelp forest"));
        benchmark::DoNotOptimize(finder.find(data));
    });
    reportRatio(state, total, rawFindSeconds(home.logFile, "KELP FOREST"));
    reportPeak(state);
}

double rawRenumberSeconds(const QString& file)
{
    sqlite3* db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    const double seconds = secondsOf([&] {
        sqlite3_exec(db,
                     "BEGIN; UPDATE records SET DiveNumber = -rowid - 10 WHERE OwnerName = 'Jo'; "
                     "UPDATE records SET DiveNumber = ordered.n FROM (SELECT rowid AS id, row_number() OVER "
                     "(ORDER BY StartTime) AS n FROM records WHERE OwnerName = 'Jo') AS ordered "
                     "WHERE records.rowid = ordered.id; COMMIT;",
                     nullptr, nullptr, nullptr);
    });
    sqlite3_close(db);
    return seconds;
}

void BM_SortAllDives(benchmark::State& state)
{
    LogHome& home = LogHome::of(int(state.range(0)));
    test::ScriptedUi ui;
    store::TData_Form data;
    openLoggedIn(data);
    QuietProgress progress;
    const double total = timeIterations(state, [&] { benchmark::DoNotOptimize(calc::sortAllDives(data, 1, progress)); });
    data.ZAF_Database.close();
    reportRatio(state, total, rawRenumberSeconds(home.logFile));
    reportPeak(state);
}

double rawPdfSeconds(const QString& file, int pages)
{
    return secondsOf([&] {
        QPdfWriter writer(file);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        QPainter painter(&writer);
        for (int page = 0; page < pages; ++page) {
            if (page > 0)
                writer.newPage();
            for (int line = 0; line < 80; ++line)
                painter.drawText(400, 400 + line * 150, QStringLiteral("Caption %1 value %2").arg(line).arg(page));
        }
    });
}

void BM_PrintDiveLogs(benchmark::State& state)
{
    const int dives = int(state.range(0));
    LogHome& home = LogHome::of(dives, dives);
    test::ScriptedUi ui;
    gui::TMain window;
    store::TData_Form data;
    openLoggedIn(data);
    window.setDataForm(&data);
    gui::ReportsFeature reports(window, data, &gui::paintProfileGraph);
    const QString pdf = home.directory() + QStringLiteral("/log.pdf");
    gui::PrintRunner runner;
    runner.preview = [&](QPrinter& printer, const gui::PagePainter& paint, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        paint(printer);
    };
    runner.print = [](QPrinter&, const gui::PagePainter&) {};
    gui::setPrintRunner(runner);
    const double total = timeIterations(state, [&] { reports.printDiveLogs(false); });
    state.counters["pdf_KB"] = double(QFile(pdf).size()) / 1024.0;
    gui::setPrintRunner({});
    reportRatio(state, total, rawPdfSeconds(home.directory() + QStringLiteral("/raw.pdf"), dives));
    reportPeak(state);
}

} // namespace

BENCHMARK(BM_FindNothing)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortAllDives)->Arg(1000)->Arg(10000)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintDiveLogs)->Arg(100)->Iterations(2)->Unit(benchmark::kMillisecond);
