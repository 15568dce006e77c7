// Cost of writing the diver's whole log to a CSV file and of reading such a file back into
// an empty log through every record rule, at 1,000 and 10,000 dives, beside a plain write and
// read of a file of the same size.
#include "bench_support.h"
#include "core/config_record.h"
#include "core/program_dir.h"
#include "core/view_state.h"
#include "exchange/csv_exchange.h"
#include "store/rules/data_form.h"
#include "store/engine/schema.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace zaf::store;
using namespace zaf::bench;

/// A logged-in diver "Jo" with `dives` realistic dives, written past the rules.
struct ExchangeHome {
    QTemporaryDir dir;
    zaf::ViewState view;
    std::unique_ptr<TData_Form> data;

    explicit ExchangeHome(int dives)
    {
        zaf::setProgramDirectory(dir.path());
        zaf::setViewState(&view);
        zaf::config().userName = QStringLiteral("Jo");
        zaf::config().userEmail = QStringLiteral("jo@example.org");
        data = std::make_unique<TData_Form>();
        data->DataCreate();
        writeRaw(data->DiveLog_Table.fileName(), realisticLog(dives));
        data->DiveLog_Table.refresh();
    }
    ~ExchangeHome()
    {
        data.reset();
        zaf::setViewState(nullptr);
        zaf::config() = zaf::ConfigRecord();
    }
    QString csv() const { return dir.filePath(QStringLiteral("divelog.csv")); }

    /// Empties the log past the rules, for the next import.
    void emptyLog()
    {
        sqlite3* db = nullptr;
        sqlite3_open(data->DiveLog_Table.fileName().toUtf8().constData(), &db);
        sqlite3_exec(db, "DELETE FROM records", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        data->DiveLog_Table.refresh();
    }
};

/// Seconds a plain write and a plain read (split into lines and values) of `bytes` take.
std::pair<double, double> plainFileSeconds(const QString& path, const QByteArray& bytes)
{
    const QString copy = path + QStringLiteral(".plain");
    const double write = secondsOf([&] {
        QFile f(copy);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(QString::fromUtf8(bytes).toUtf8());
    });
    qint64 values = 0;
    const double read = secondsOf([&] {
        QFile f(copy);
        f.open(QIODevice::ReadOnly);
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
        for (const QString& line : lines)
            values += line.split(QLatin1Char(',')).size();
    });
    benchmark::DoNotOptimize(values);
    return {write, read};
}

void BM_ExportDiveLog(benchmark::State& state)
{
    ExchangeHome home(int(state.range(0)));
    double total = 0;
    for (auto _ : state) {
        const double start = cpuSeconds();
        const int written = zaf::exchange::Export_logs_to_csv(home.data->DiveLog_Table, home.csv());
        total += cpuSeconds() - start;
        if (written != state.range(0))
            state.SkipWithError("not every dive was written");
    }
    QFile f(home.csv());
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    state.counters["file_MB"] = double(bytes.size()) / (1024.0 * 1024.0);
    reportRatio(state, total, plainFileSeconds(home.csv(), bytes).first);
    reportPeak(state);
}
BENCHMARK(BM_ExportDiveLog)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ImportDiveLog(benchmark::State& state)
{
    ExchangeHome home(int(state.range(0)));
    zaf::exchange::Export_logs_to_csv(home.data->DiveLog_Table, home.csv());
    double total = 0;
    for (auto _ : state) {
        home.emptyLog();
        const double start = cpuSeconds();
        const auto result = zaf::exchange::Import_logs_from_csv(*home.data, home.data->DiveLog_Table, home.csv());
        total += cpuSeconds() - start;
        if (result.imported != state.range(0))
            state.SkipWithError("not every dive was imported");
    }
    QFile f(home.csv());
    f.open(QIODevice::ReadOnly);
    reportRatio(state, total, plainFileSeconds(home.csv(), f.readAll()).second);
    reportPeak(state);
}
BENCHMARK(BM_ImportDiveLog)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
