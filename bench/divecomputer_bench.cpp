// The dive computer downloads: decoding dives from memory beside the raw byte-to-text work
// it is made of, and a whole download of 20 dives over a pseudo-terminal from the simulator,
// split into the protocol's own waits and the rest.
#include "core/config_record.h"
#include "core/ini_settings.h"
#include "core/program_dir.h"
#include "divecomputer/com_port.h"
#include "divecomputer/download.h"
#include "divecomputer/suunto_dive.h"
#include "store/rules/data_form.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <csignal>
#include <cstdio>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace dc = zaf::divecomputer;

/// A Cobra dive's data in the order it is sent, with `samples` profile bytes.
QByteArray diveMemory(std::mt19937& random, int samples)
{
    // The profile is built in time order and written into the memory backwards further down.
    QByteArray profile;
    int depth = 0;
    for (int i = 0; i < samples; ++i) {
        static const char events[] = {122, 123, 124, 125, 126, 127, char(129)};
        // About one sample in seventeen gets a byte from `events` put in front of its depth
        // change.
        if (random() % 17 == 0)
            profile.append(events[random() % sizeof events]);
        // Each step moves the depth by -5 to +5 and clamps it to 0..119; a rise is stored as its
        // size and a fall as 256 minus its size, so going from 10 to 7 stores 253 and from 10 to
        // 14 stores 4.
        const int change = int(random() % 11) - 5;
        const int next = std::clamp(depth + change, 0, 119);
        profile.append(char(next >= depth ? next - depth : 256 - (depth - next)));
        depth = next;
    }
    // The memory is four fixed bytes, then the profile from its last sample to its first, then the
    // fixed `header`.
    QByteArray memory;
    memory.append(char(30)).append(char(22)).append(char(19)).append(char(128));
    for (auto it = profile.crbegin(); it != profile.crend(); ++it)
        memory.append(*it);
    const char header[] = {12, 10, 9, 3, 24, 24, 0, 32, 100, 0, 20, 7, 1, 30};
    memory.append(header, sizeof header);
    return memory;
}

const QVector<QByteArray>& thousandReplies()
{
    // Built once, on the first call, from seed 17, so both decoding benchmarks and every run see
    // the same 1,000 replies, each dive having 60 to 299 samples.
    static const QVector<QByteArray> replies = [] {
        std::mt19937 random(17);
        QVector<QByteArray> all;
        for (int i = 0; i < 1000; ++i)
            all << dc::suuntoPackets(char(0x09), diveMemory(random, 60 + int(random() % 240)));
        return all;
    }();
    return replies;
}

void BM_DecodeThousandSuuntoDives(benchmark::State& state)
{
    const QVector<QByteArray>& replies = thousandReplies();
    for (auto _ : state) {
        int lines = 0;
        for (const QByteArray& reply : replies) {
            // The check runs inside the timed loop, so its cost counts toward the decoding time.
            if (!dc::suuntoPacketsIntact(reply))
                state.SkipWithError("a built reply failed its check");
            const dc::DiveComputerRecord r = dc::decodeSuuntoDive(dc::assembleSuuntoDive(reply), dc::SuuntoFamily::Cobra,
                                                                  2, QStringLiteral("00003257"), false);
            // Summing the depth log sizes and passing the sum to DoNotOptimize keeps the decoding
            // from being dropped as unused.
            lines += int(r.depthLog.size());
        }
        benchmark::DoNotOptimize(lines);
    }
    state.counters["dives"] = 1000;
}
BENCHMARK(BM_DecodeThousandSuuntoDives)->Unit(benchmark::kMillisecond);

// The raw work under the decoding: every byte of the same replies written as decimal text
// and joined into lines, with nothing else.
void BM_RawBytesToText(benchmark::State& state)
{
    const QVector<QByteArray>& replies = thousandReplies();
    for (auto _ : state) {
        qsizetype size = 0;
        for (const QByteArray& reply : replies) {
            QStringList lines;
            lines.reserve(reply.size());
            // Each byte is read as unsigned, so a byte of 129 prints as "129" and not as a
            // negative number.
            for (char b : reply)
                lines << QString::number(static_cast<unsigned char>(b)) + QStringLiteral("  |");
            size += lines.join(QStringLiteral("\r\n")).size();
        }
        benchmark::DoNotOptimize(size);
    }
}
BENCHMARK(BM_RawBytesToText)->Unit(benchmark::kMillisecond);

/// Adds up the waits the protocol asks for.
class CountingPause : public dc::Pause {
public:
    void wait(int milliseconds) override
    {
        // The asked milliseconds are added up before the real wait, so the protocol's timing is
        // unchanged and `asked` can be taken off the wall time.
        asked += milliseconds;
        m_real.wait(milliseconds);
    }
    qint64 asked = 0;

private:
    dc::EventLoopPause m_real;
};

void BM_PtyDownloadOfTwentyDives(benchmark::State& state)
{
    QTemporaryDir home, settings;
    zaf::setProgramDirectory(home.path());
    zaf::setSettingsDirectory(settings.path());
    zaf::config().userName = QStringLiteral("Bench");
    zaf::config().userEmail = QStringLiteral("bench@example.org");
    zaf::config().downloadPort = QStringLiteral("COM1");

    // Twenty dives numbered 1 to 20, each on a day equal to its number, all with the same profile;
    // a comma goes in front of every dive but the first.
    QString dives = QStringLiteral("[");
    for (int n = 1; n <= 20; ++n)
        dives += QStringLiteral("%1{\"number\": %2, \"day\": %3, \"sample_rate\": 20, \"profile\": "
                                "[10, 20, 30, 5, 0, 0, 123, 246, 246, 246, 236, 246, 251]}")
                     .arg(n > 1 ? QStringLiteral(",") : QString())
                     .arg(n)
                     .arg(n);
    dives += QStringLiteral("]");
    QFile file(home.filePath(QStringLiteral("dives.json")));
    if (!file.open(QIODevice::WriteOnly) || file.write(dives.toUtf8()) < 0) {
        state.SkipWithError("cannot write the dive file");
        return;
    }
    file.close();

    // The simulator's standard output goes into the pipe; the parent closes the write end, so a
    // simulator that exits before printing makes fgets see end of file. If exec fails, the child
    // exits with 127.
    int out[2];
    if (::pipe(out) != 0) {
        state.SkipWithError("no pipe");
        return;
    }
    const QByteArray script = QByteArrayLiteral(ZAF_SIMULATORS_DIR "/suunto_sim.py");
    const QByteArray diveFile = file.fileName().toLocal8Bit();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::execlp("python3", "python3", script.constData(), "--dives", diveFile.constData(), nullptr);
        ::_exit(127);
    }
    ::close(out[1]);
    // The first line the simulator prints is taken as the device path, trimmed and stored in the
    // settings as the port behind "COM1".
    FILE* lines = ::fdopen(out[0], "r");
    char path[256] = {};
    if (!lines || !std::fgets(path, sizeof path, lines)) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    zaf::IniFile ini(zaf::quorvaneIniPath());
    ini.setValue(QString::fromLatin1(dc::kSerialPortsSection), QStringLiteral("COM1"), QString::fromLocal8Bit(path).trimmed());
    ini.save();

    zaf::store::TData_Form data;
    data.DataCreate();
    dc::TComPort port;
    CountingPause pause;
    int stored = 0;
    double wallMs = 0;
    for (auto _ : state) {
        // A fresh download each iteration, on the same port, pause counter and data form.
        dc::Download d{port, pause, data};
        QElapsedTimer clock;
        clock.start();
        dc::process_Cobra_data(d, QStringLiteral("Cobra"));
        // Only the last iteration's wall time is kept; `ours_ms` is that time less every wait the
        // protocol asked for.
        wallMs = double(clock.elapsed());
        data.DiveComputer_Table.refresh();
        // The table is refreshed first so its record count includes the dives just stored.
        stored = data.DiveComputer_Table.recordCount();
    }
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    std::fclose(lines);
    state.counters["dives_stored"] = stored;
    state.counters["wall_s"] = wallMs / 1000;
    state.counters["protocol_waits_s"] = double(pause.asked) / 1000;
    state.counters["ours_ms"] = wallMs - double(pause.asked);
}
BENCHMARK(BM_PtyDownloadOfTwentyDives)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

// Supplies this benchmark program's main.
BENCHMARK_MAIN();
