// The Statistics page over a long log, and a dive with a dozen large pictures.
//
// Statistics: the figures and the chart (line style, drawn) over 1,000 and 10,000 dives of
// the logged-in diver, against plain SQLite reading the same six columns.
// Pictures: a dive listing 12 pictures of 12 megapixels shown on its strip: the first time
// (nothing scaled yet), again after a restart (thumbnails on disk), and again in the same run
// (thumbnails in memory), against Qt's JPEG reader decoding the 12 files whole.
#include "bench_support.h"
#include "calc/statistics.h"
#include "core/config_record.h"
#include "core/program_dir.h"
#include "store/rules/data_form.h"
#include "store/rules/login_steps.h"
#include "store/rules/picture_files.h"
#include "ui/application/application.h"
#include "ui/pages/statistics_page.h"
#include "ui/pictures/picture_strip.h"
#include "ui/pictures/thumbnail_cache.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <map>
#include <memory>

namespace {

using namespace zaf;
using namespace zaf::bench;

/// A home whose log holds `dives` dives of "Jo", written once per size.
class StatisticsHome {
public:
    explicit StatisticsHome(int dives)
    {
        setProgramDirectory(m_dir.path());
        logInAsJo();
        store::TData_Form data;
        data.DataCreate();
        const QVector<QVariantList> rows = realisticLog(dives);
        logFile = data.DiveLog_Table.fileName();
        data.ZAF_Database.close();
        writeRaw(logFile, rows);
    }
    static StatisticsHome& of(int dives)
    {
        static std::map<int, std::unique_ptr<StatisticsHome>> homes;
        auto& h = homes[dives];
        if (!h)
            h = std::make_unique<StatisticsHome>(dives);
        setProgramDirectory(h->m_dir.path());
        return *h;
    }
    QString logFile;

private:
    QTemporaryDir m_dir;
};

/// The six columns the statistics read, with plain SQLite.
double rawStatisticsSeconds(const QString& file)
{
    sqlite3* db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT DayTime, Format, BottomTime, AirPressureStart, AirPressureEnd, MaximumDepth "
                       "FROM records WHERE OwnerName = ?",
                       -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, "Jo", -1, SQLITE_STATIC);
    const double seconds = secondsOf([&] {
        double sum = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            for (int c = 1; c < 6; ++c)
                sum += sqlite3_column_double(stmt, c);
        sqlite3_reset(stmt);
        benchmark::DoNotOptimize(sum);
    });
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return seconds;
}

void BM_StatisticsPage(benchmark::State& state)
{
    StatisticsHome& home = StatisticsHome::of(int(state.range(0)));
    store::TData_Form data;
    data.DataCreate();
    logInAsJo();
    store::closeLogin(data);
    gui::StatisticsPage page(data);
    page.resize(1000, 700);
    QImage canvas(page.size(), QImage::Format_ARGB32);
    double total = 0;
    for (auto _ : state) {
        const double start = cpuSeconds();
        page.computeStatistics();
        QPainter painter(&canvas);
        page.render(&painter); // the chart drawn, as the window would
        total += cpuSeconds() - start;
    }
    reportRatio(state, total, rawStatisticsSeconds(home.logFile));
    reportPeak(state);
}

/// The figures alone (the save-all, the pass and the diver's totals), without the page.
void BM_StatisticsFigures(benchmark::State& state)
{
    StatisticsHome& home = StatisticsHome::of(int(state.range(0)));
    store::TData_Form data;
    data.DataCreate();
    logInAsJo();
    store::closeLogin(data);
    double total = 0;
    for (auto _ : state) {
        const double start = cpuSeconds();
        benchmark::DoNotOptimize(calc::computeStatistics(data, QStringLiteral("Feet")));
        total += cpuSeconds() - start;
    }
    reportRatio(state, total, rawStatisticsSeconds(home.logFile));
    reportPeak(state);
}

/// A home with one dive listing 12 pictures of 4000 × 3000.
class PictureHome {
public:
    PictureHome()
    {
        setProgramDirectory(m_dir.path());
        logInAsJo();
        QImage image(4000, 3000, QImage::Format_RGB32);
        QPainter p(&image);
        for (int y = 0; y < 3000; y += 100)
            for (int x = 0; x < 4000; x += 100)
                p.fillRect(x, y, 100, 100, QColor((x * 7) % 255, (y * 3) % 255, (x + y) % 255));
        p.end();
        QStringList names;
        for (int i = 1; i <= 12; ++i) {
            names.append(QStringLiteral("Jo\\Jo_jo@example.org\\%1.jpg").arg(i));
            const QString path = store::pictureFilePath(names.last());
            QDir().mkpath(QFileInfo(path).absolutePath());
            image.save(path, "JPG", 90);
            files.append(path);
        }
        store::TData_Form data;
        data.DataCreate();
        store::closeLogin(data);
        store::Table& log = data.DiveLog_Table;
        log.append();
        log[fld::DiverName].setAsString(QStringLiteral("Jo"));
        log[fld::DiveNumber].setAsInteger(1);
        log[fld::OwnerName].setAsString(QStringLiteral("Jo"));
        log[fld::OwnerEmail].setAsString(QStringLiteral("jo@example.org"));
        log[fld::Pictures].setAsString(names.join(QStringLiteral("\r\n")));
        log.post();
    }
    static PictureHome& get()
    {
        static PictureHome home;
        setProgramDirectory(home.m_dir.path());
        return home;
    }
    QStringList files;

private:
    QTemporaryDir m_dir;
};

enum class Cache { None, Disk, Memory };

void BM_DiveWithTwelvePictures(benchmark::State& state)
{
    PictureHome& home = PictureHome::get();
    const Cache cache = Cache(state.range(0));
    store::TData_Form data;
    data.DataCreate();
    logInAsJo();
    store::closeLogin(data);
    gui::PictureStrip strip(data.DiveLog_DataSource, QStringLiteral("Bench"));
    strip.resize(1000, 220);
    gui::ThumbnailCache& thumbnails = gui::ThumbnailCache::shared();
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        strip.hide();
        if (cache != Cache::Memory)
            thumbnails.clearMemory();
        if (cache == Cache::None)
            QDir(programDirectory() + QStringLiteral("thumbnails")).removeRecursively();
        state.ResumeTiming();
        const double start = cpuSeconds();
        strip.show(); // reads the list and fills the six frames
        for (int position = 1; position <= 6; ++position)
            strip.scrollBar()->setValue(position); // browse through to the twelfth
        total += cpuSeconds() - start;
    }
    const double raw = secondsOf([&] {
        for (const QString& file : home.files)
            benchmark::DoNotOptimize(QImageReader(file).read());
    });
    reportRatio(state, total, raw);
    reportPeak(state);
}

} // namespace

BENCHMARK(BM_StatisticsFigures)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatisticsPage)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiveWithTwelvePictures)
    ->ArgName("cache(0=none,1=disk,2=memory)")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
