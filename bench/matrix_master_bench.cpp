// The Matrix Master: its dives taken from a dump file of 1,000 dives (beside the plain
// reading of the file's numbers) and stored, and a whole download of its 1,024 pages from
// the simulated computer in virtual time, with the real time that download stands for.
#include "bench_support.h"

#include "core/config_record.h"
#include "core/ini_settings.h"
#include "divecomputer/com_port.h"
#include "core/program_dir.h"
#include "divecomputer/download.h"
#include "divecomputer/matrix_master_download.h"
#include "divecomputer/matrix_master_dump.h"
#include "divecomputer/matrix_master_extract.h"
#include "divecomputer/matrix_master_simulator.h"
#include "store/rules/data_form.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace dc = zaf::divecomputer;

namespace {

constexpr int kDives = 1000;

/// A dump file's text: a boundary page, then every dive followed by one.
QString dumpOf(int dives)
{
    QString boundary = QStringLiteral("10 11 12 13 14 15 ") + QStringLiteral("00 ").repeated(10) + QLatin1Char('\n');
    QString text = boundary;
    for (int n = 0; n < dives; ++n) {
        for (const dc::PageValues& page : dc::MatrixMasterMemory::divePages(dc::sampleDive(1 + n % 15, 45, 30 + n % 90)))
            text += dc::pageText(page) + QLatin1Char('\n');
        text += boundary;
    }
    return text;
}

/// What any reader of the file does at the least: its lines, and each value as a number.
qint64 readNumbers(const QString& text)
{
    qint64 sum = 0;
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n')))
        for (qsizetype i = 0; i + 1 < line.size(); i += 3)
            sum += line.mid(i, 2).toInt();
    return sum;
}

void BM_ExtractThousandDives(benchmark::State& state)
{
    const QString text = dumpOf(kDives);
    size_t dives = 0;
    const double start = zaf::bench::cpuSeconds();
    for (auto _ : state) {
        const auto extracted = dc::extractPelagicDives(text, QStringLiteral("123456"));
        dives = extracted.size();
        benchmark::DoNotOptimize(extracted.data());
    }
    const double total = zaf::bench::cpuSeconds() - start;
    const double raw = zaf::bench::secondsOf([&] { benchmark::DoNotOptimize(readNumbers(text)); });
    zaf::bench::reportRatio(state, total, raw);
    state.counters["dives"] = double(dives);
    state.counters["lines"] = double(text.count(QLatin1Char('\n')));
    zaf::bench::reportPeak(state);
}
BENCHMARK(BM_ExtractThousandDives)->Unit(benchmark::kMillisecond);

/// The whole extraction the download ends with: the file read, its dives taken and stored
/// in a fresh store, in one write.
void BM_StoreThousandDives(benchmark::State& state)
{
    QTemporaryDir home, settings;
    zaf::setProgramDirectory(home.path());
    zaf::setSettingsDirectory(settings.path());
    zaf::config().userName = QStringLiteral("Bench");
    zaf::config().userEmail = QStringLiteral("bench@example.org");
    QDir().mkpath(zaf::dataDirectory());
    QFile file(dc::dumpFilePath(QStringLiteral("123456")));
    if (!file.open(QIODevice::WriteOnly) || file.write(dumpOf(kDives).toLatin1()) < 0) {
        state.SkipWithError("cannot write the dump file");
        return;
    }
    file.close();
    int stored = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (const QString& name : QDir(zaf::dataDirectory()).entryList({QStringLiteral("DiveComputer*")}))
            QFile::remove(zaf::dataDirectory() + name);
        auto data = std::make_unique<zaf::store::TData_Form>();
        data->DataCreate();
        state.ResumeTiming();
        QFile dump(dc::dumpFilePath(QStringLiteral("123456")));
        dump.open(QIODevice::ReadOnly);
        const auto dives = dc::extractPelagicDives(QString::fromLatin1(dump.readAll()), QStringLiteral("123456"));
        stored = dc::storePelagicDives(*data, dives);
        state.PauseTiming();
        data.reset();
        state.ResumeTiming();
    }
    state.counters["stored"] = stored;
    zaf::bench::reportPeak(state);
}
BENCHMARK(BM_StoreThousandDives)->Unit(benchmark::kMillisecond)->Iterations(3);

class NoPause : public dc::Pause {
public:
    void wait(int) override {}
};

/// A download of all 1,024 pages: a memory that went round, read for the first time. The
/// virtual time it took is what it takes a diver with a computer that answers as the
/// simulated one does; the estimate is the protocol's own waits alone.
void BM_SimulatedDownloadOf1024Pages(benchmark::State& state)
{
    QTemporaryDir home, settings;
    zaf::setProgramDirectory(home.path());
    zaf::setSettingsDirectory(settings.path());
    QDir().mkpath(zaf::dataDirectory());
    dc::MatrixMasterMemory memory(QStringLiteral("123456"));
    for (int n = 0; n < 220; ++n)
        memory.log(dc::sampleDive(1 + n % 15, 30, 40 + n % 60));
    zaf::store::TData_Form data;
    dc::TComPort unused;
    NoPause pause;
    dc::Download download{unused, pause, data};
    double virtualSeconds = 0;
    size_t pages = 0;
    for (auto _ : state) {
        QFile::remove(dc::dumpFilePath(QStringLiteral("123456")));
        dc::VirtualLineClock clock;
        dc::MatrixMasterSimulator computer(memory, clock);
        dc::PelagicLink link{computer, clock, download};
        if (dc::download_pelagic_data(link).isEmpty()) {
            state.SkipWithError("the download failed");
            return;
        }
        virtualSeconds = double(clock.micros()) / 1e6;
        pages = computer.pagesSent.size() / 2;
    }
    state.counters["pages"] = double(pages);
    state.counters["virtual_s"] = virtualSeconds;
    state.counters["estimate_s"] = dc::pelagicDownloadEstimateMs(1024) / 1000.0;
    // A computer that takes the longest the bit handshake allows (100 ms ready, 25 ms taken).
    state.counters["slowest_s"] = dc::pelagicDownloadEstimateMs(1024, 125) / 1000.0;
    zaf::bench::reportPeak(state);
}
BENCHMARK(BM_SimulatedDownloadOf1024Pages)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
