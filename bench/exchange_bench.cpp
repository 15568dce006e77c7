// Cost of writing the diver's whole log to a CSV file and of reading such a file back into
// an empty log through every record rule, at 1,000 and 10,000 dives, beside a plain write and
// read of a file of the same size; and the same for a UDDF file of 10,000 dives with their
// profiles, beside a plain write of its bytes and a pass of the XML reader over them.
#include "bench_support.h"
#include "core/config_record.h"
#include "core/program_dir.h"
#include "core/view_state.h"
#include "exchange/csv_exchange.h"
#include "exchange/record_append.h"
#include "exchange/uddf_export.h"
#include "exchange/uddf_import.h"
#include "store/rules/data_form.h"
#include "store/engine/schema.h"
#include "store/field_names.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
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

/// A 45-minute Suunto profile at 20 s in metres, with a bookmark: 136 lines.
QString suuntoProfile(int n)
{
    QStringList lines;
    for (int i = 0; i <= 135; ++i) {
        const double depth = i == 0 || i == 135 ? 0 : 3 + (n + i) % 25 + (i % 10) / 10.0;
        lines.append(QString::number(depth) + QStringLiteral("  |") + (i == 60 ? QStringLiteral("  124") : QString()));
    }
    return lines.join(QStringLiteral("\r\n"));
}

/// The home with every dive stamped and linked to a DiveComputer record holding its
/// profile, written past the rules.
struct ProfiledHome : ExchangeHome {
    explicit ProfiledHome(int dives) : ExchangeHome(0)
    {
        QVector<QVariantList> log = realisticLog(dives);
        const TableDef& def = schema::diveLog();
        const int stamp = def.fieldIndex(QStringLiteral("DiveStamp"));
        for (int n = 0; n < log.size(); ++n)
            log[n][stamp] = QStringLiteral("B%1").arg(n + 1, 7, 10, QLatin1Char('0'));
        writeRaw(data->DiveLog_Table.fileName(), log);
        data->DiveLog_Table.refresh();
        writeComputerRecords(log, stamp);
        // An import takes dives for a diver with a record on the Divers page.
        data->Divers_Table.append();
        data->Divers_Table[zaf::store::fld::DiverName].setAsString(QStringLiteral("Jo"));
        data->Divers_Table.post();
    }
    /// Through the table and its rules, in one bulk write (outside any timed region).
    void writeComputerRecords(const QVector<QVariantList>& log, int stamp)
    {
        const TableDef& def = schema::diveLog();
        namespace fld = zaf::store::fld;
        data->bulkWrite([&] {
            for (int n = 0; n < log.size(); ++n) {
                const QVariantList& dive = log[n];
                zaf::exchange::appendRecordWith(data->DiveComputer_Table, {
                    {fld::DiveStamp, dive[stamp]},
                    {fld::ComputerType, qint64(2)},
                    {fld::Format, QStringLiteral("1")},
                    {fld::DiveNumber, qint64(n + 1)},
                    {fld::StartTime, dive[def.fieldIndex(QStringLiteral("StartTime"))]},
                    {fld::EndTime, dive[def.fieldIndex(QStringLiteral("EndTime"))]},
                    {fld::DiveTime, qint64(45)},
                    {fld::SampleRate, qint64(20)},
                    {fld::DepthLog, suuntoProfile(n)},
                });
            }
        });
    }
    void emptyTables()
    {
        for (Table* table : {&data->DiveLog_Table, &data->DiveComputer_Table, &data->DiveSite_Table}) {
            sqlite3* db = nullptr;
            sqlite3_open(table->fileName().toUtf8().constData(), &db);
            sqlite3_exec(db, "DELETE FROM records", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            table->refresh();
        }
    }
    QString uddf() const { return dir.filePath(QStringLiteral("divelog.uddf")); }
};

/// Seconds a plain write of the file's bytes, and a pass of the XML reader over every token
/// of them, take: what any export or import of the file costs at least.
std::pair<double, double> plainXmlSeconds(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    const QString copy = path + QStringLiteral(".plain");
    const double write = secondsOf([&] {
        QFile out(copy);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write(bytes);
    });
    qint64 tokens = 0;
    const double read = secondsOf([&] {
        QFile in(copy);
        in.open(QIODevice::ReadOnly);
        QXmlStreamReader xml(&in);
        while (!xml.atEnd())
            tokens += xml.readNext() == QXmlStreamReader::Characters ? xml.text().size() : 1;
    });
    benchmark::DoNotOptimize(tokens);
    return {write, read};
}

void BM_ExportUddf(benchmark::State& state)
{
    ProfiledHome home(int(state.range(0)));
    state.counters["fixture_peak_MB"] = peakMb();
    double total = 0;
    for (auto _ : state) {
        const double start = cpuSeconds();
        const int written = zaf::exchange::exportUddf(*home.data, home.uddf());
        total += cpuSeconds() - start;
        if (written != state.range(0))
            state.SkipWithError("not every dive was written");
    }
    state.counters["file_MB"] = double(QFile(home.uddf()).size()) / (1024.0 * 1024.0);
    reportPeak(state); // before the plain side, which holds the whole file
    reportRatio(state, total, plainXmlSeconds(home.uddf()).first);
}
BENCHMARK(BM_ExportUddf)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ImportUddf(benchmark::State& state)
{
    ProfiledHome home(int(state.range(0)));
    zaf::exchange::exportUddf(*home.data, home.uddf());
    home.emptyTables();
    state.counters["fixture_peak_MB"] = peakMb();
    double total = 0;
    for (auto _ : state) {
        home.emptyTables();
        const double start = cpuSeconds();
        const auto result = zaf::exchange::importUddfFile(*home.data, home.uddf());
        total += cpuSeconds() - start;
        if (result.imported != state.range(0))
            state.SkipWithError(QStringLiteral("%1 of the dives were imported").arg(result.imported).toUtf8().constData());
    }
    reportPeak(state); // before the plain side, which holds the whole file
    reportRatio(state, total, plainXmlSeconds(home.uddf()).second);
}
BENCHMARK(BM_ImportUddf)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
