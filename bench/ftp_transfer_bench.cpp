// File transfers through the program's client against the kit's file area, beside the same
// transfer made with libcurl directly in the same run: the client's own cost (events, the
// temporary file and its rename, the confinement of nothing but the path) over the library.
#include "server/curl_ftp_client.h"
#include "support/ftp_kit.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <sys/resource.h>

namespace {

constexpr qint64 kFileBytes = 4 << 20;
const QString kRemote = QStringLiteral("/home/zaf/user_data/bench/picture.jpg");

zaf::test::FtpKit& kit()
{
    static zaf::test::FtpKit k;
    static const bool filled = [] {
        k.putFile(kRemote, QByteArray(kFileBytes, 'p'));
        return true;
    }();
    (void)filled;
    return k;
}

double peakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

size_t toFile(char* data, size_t size, size_t count, void* file)
{
    return std::fwrite(data, size, count, static_cast<FILE*>(file)) * size;
}

int noProgress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return 0;
}

// One logon and download with libcurl alone, active mode, into a file. Each side logs on
// afresh every round: a bare handle kept between rounds stalls after its second EPRT against
// this server (libcurl 7.88), which the client's kept connection does not.
double rawDownloadSeconds(const QByteArray& url, const QString& target)
{
    QElapsedTimer timer;
    timer.start();
    CURL* curl = curl_easy_init();
    FILE* out = std::fopen(QFile::encodeName(target).constData(), "wb");
    curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_USERNAME, "zaf");
    curl_easy_setopt(curl, CURLOPT_PASSWORD, "vospelk");
    curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &toFile);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, out);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &noProgress);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, long(qEnvironmentVariableIsSet("ZAF_BENCH_VERBOSE")));
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    std::fclose(out);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    return code == CURLE_OK ? seconds : -1;
}

void BM_LogonAndDownload4MB(benchmark::State& state)
{
    if (!kit().running()) {
        state.SkipWithError("the kit's file area cannot be started");
        return;
    }
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("picture.jpg"));
    const QByteArray url = "ftp://127.0.0.1:" + QByteArray::number(kit().port()) + "/%2Fhome/zaf/user_data/bench/picture.jpg";

    double rawTotal = 0;
    int rawRuns = 0;
    zaf::server::CurlFtpClient client;
    client.setAccount(QStringLiteral("127.0.0.1"), kit().port(), QStringLiteral("zaf"), QStringLiteral("vospelk"));
    client.events.packet = [](qint64, qint64, bool) {}; // the window draws the bar here
    double clientTotal = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        client.connect();
        client.download(kRemote, target);
        client.disconnect();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        clientTotal += seconds;
        state.SetIterationTime(seconds);
        // The library alone, interleaved, so both see the same machine load.
        const double raw = rawDownloadSeconds(url, target);
        if (raw > 0) {
            rawTotal += raw;
            ++rawRuns;
        }
    }
    state.SetBytesProcessed(state.iterations() * kFileBytes);
    if (rawRuns > 0 && state.iterations() > 0)
        state.counters["ratio"] = (clientTotal / double(state.iterations())) / (rawTotal / rawRuns);
    state.counters["raw_ms"] = rawRuns > 0 ? rawTotal / rawRuns * 1e3 : 0;
    state.counters["peak_MB"] = peakMb();
}
BENCHMARK(BM_LogonAndDownload4MB)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_Upload4MB(benchmark::State& state)
{
    if (!kit().running()) {
        state.SkipWithError("the kit's file area cannot be started");
        return;
    }
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("up.jpg"));
    QFile f(source);
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write(QByteArray(kFileBytes, 'u'));
    f.close();
    zaf::server::CurlFtpClient client;
    client.setAccount(QStringLiteral("127.0.0.1"), kit().port(), QStringLiteral("zaf"), QStringLiteral("vospelk"));
    client.connect();
    for (auto _ : state)
        client.upload(source, QStringLiteral("/home/zaf/user_data/bench/up.jpg"));
    state.SetBytesProcessed(state.iterations() * kFileBytes);
    state.counters["peak_MB"] = peakMb();
}
BENCHMARK(BM_Upload4MB)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
