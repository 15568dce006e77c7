// The diver's web site made from a log of 1,000 dives with 200 pictures: every dive page, 50
// trip pages, the index and 20 gallery pages, from the shipped templates. Beside it, the
// floor any site maker pays: the same log read with plain SQLite, the 200 pictures' sizes
// read, and 1,071 files of the same bytes written.
#include "bench_support.h"
#include "core/config_record.h"
#include "core/program_dir.h"
#include "core/progress.h"
#include "store/rules/data_form.h"
#include "web/markers.h"
#include "web/page_generators.h"
#include "web/site_builder.h"
#include "web/thumbnails.h"
#include "web/site_paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <memory>

namespace {

using namespace zaf;
using namespace zaf::bench;

constexpr int kDives = 1000;
constexpr int kPictures = 200;
// 50 trips of 20 dives each cover the 1,000 dives of the log exactly (see the loop at the trips).
constexpr int kTrips = 50;

// A Progress that drops every text and count, so the build's progress reports add nothing to the
// timed work.
struct NoProgress : Progress {
    void setText(const QString&) override {}
    void setCount(qint64, qint64) override {}
};

QString pictureName(int i)
{
    // Each dive gets two pictures, named "a" and "b", with backslashes as the Pictures table
    // stores them: i=0 gives dive1_a, i=1 gives dive1_b, and i=199 gives dive100_b. Callers swap
    // in slashes to reach the file.
    return QStringLiteral("Jo\\Jo_jo@example.org\\dive%1_%2.jpg").arg(i / 2 + 1).arg(i % 2 == 0 ? QLatin1Char('a') : QLatin1Char('b'));
}

/// A home with Jo's complete diver record, the log, trips, pictures and the shipped templates.
class SiteHome {
public:
    SiteHome()
    {
        // The temporary directory becomes the program directory before any store is made, so every
        // table, picture and template below lands inside it.
        setProgramDirectory(m_dir.path());
        config().userName = QStringLiteral("Jo Diver");
        config().userEmail = QStringLiteral("jo@example.org");
        config().enableRecordSharing = true;
        config().enablePictureSharing = true;
        auto setup = std::make_unique<store::TData_Form>();
        store::TData_Form& data = *setup;
        data.DataCreate();
        store::Table& d = data.Divers_Table;
        d.append();
        // Each field of the diver record is set by name as text, the flag included as "True".
        for (const auto& [f, v] : QList<QPair<QString, QString>>{
                 {"DiverName", "Jo Diver"}, {"Email", "jo@example.org"}, {"Phone_Home", "555 1234"}, {"Address1", "1 Reef Road"},
                 {"City", "Kralendijk"}, {"State", "BO"}, {"Country", "NL"}, {"ZipCode", "1234"},
                 {"OwnerName", "Jo Diver"}, {"OwnerEmail", "jo@example.org"}, {"CopyOnServer", "True"}})
            d.field(f).setAsString(v);
        d.post();
        for (int t = 1; t <= kTrips; ++t) {
            store::Table& trips = data.Travel_Table;
            trips.append();
            trips.field(QStringLiteral("TripNumber")).setAsInteger(t);
            trips.field(QStringLiteral("OwnerName")).setAsString(config().userName);
            trips.field(QStringLiteral("OwnerEmail")).setAsString(config().userEmail);
            trips.field(QStringLiteral("Location")).setAsString(QStringLiteral("Reef Bay"));
            QString dives;
            // Trip t lists dives t*20-19 to t*20: trip 1 holds 1..20 and trip 3 holds 41..60. Each
            // line reads like "41 - Reef 41" and ends in CR LF.
            for (int n = t * 20 - 19; n <= t * 20; ++n)
                dives += QStringLiteral("%1 - Reef %1\r\n").arg(n);
            trips.field(QStringLiteral("Dives")).setAsString(dives);
            trips.post();
        }
        // One pattern image is saved 200 times as JPEG at quality 80. Each picture's owner folders
        // are made first, and the file name is stored as the table keeps it.
        const QImage photo = sampleImage();
        for (int i = 0; i < kPictures; ++i) {
            QString path = pictureName(i);
            path.replace(QLatin1Char('\\'), QLatin1Char('/'));
            QDir().mkpath(QFileInfo(picturesDirectory() + path).path());
            photo.save(picturesDirectory() + path, "JPEG", 80);
            store::Table& p = data.Pictures_Table;
            p.append();
            p.field(QStringLiteral("FileName")).setAsString(pictureName(i));
            // Titles are padded to three digits, so i=7 gives "Picture 007".
            p.field(QStringLiteral("Title")).setAsString(QStringLiteral("Picture %1").arg(i, 3, 10, QLatin1Char('0')));
            p.field(QStringLiteral("OwnerName")).setAsString(config().userName);
            p.field(QStringLiteral("OwnerEmail")).setAsString(config().userEmail);
            p.post();
        }
        const QString logFile = data.DiveLog_Table.fileName();
        // The setup store is released before the log's rows are written raw, and a new store is
        // opened after. The store the benchmarks use therefore opens the log with those rows.
        setup.reset();
        writeRaw(logFile, realisticLog(kDives, config().userName));
        store = std::make_unique<store::TData_Form>();
        store->DataCreate();
        QDir().mkpath(templatesDirectory());
        // The shipped templates are copied from the source tree into the home's templates
        // directory, where the site builder reads them.
        QDirIterator shipped(QStringLiteral(ZAF_SOURCE_DIR "/assets/web_templates"), QDir::Files);
        while (shipped.hasNext()) {
            const QString from = shipped.next();
            QFile::copy(from, templatesDirectory() + QFileInfo(from).fileName());
        }
        logFile_ = logFile;
    }
    static SiteHome& get()
    {
        // Built on the first call and shared by both benchmarks, so the costly setup happens
        // outside any timed loop.
        static SiteHome home;
        return home;
    }
    static QImage sampleImage()
    {
        // A 1600 by 1200 picture whose colour is computed per pixel from x and y.
        QImage image(1600, 1200, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb((x * 7 + y) & 0xff, (x ^ y) & 0xff, (y * 3) & 0xff));
        return image;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<store::TData_Form> store;
    QString logFile_;
};

// Times whole site builds in processor seconds, then times a floor and reports the ratio of the
// two. A build that does not end as Created marks the run as failed.
void BM_WebSite(benchmark::State& state)
{
    SiteHome& home = SiteHome::get();
    NoProgress progress;
    const web::SiteHooks hooks{{}, {}, QStringLiteral("https://www.zafaro.example.org")};
    double total = 0;
    for (auto _ : state) {
        const double start = cpuSeconds();
        if (web::buildWebSite(*home.store, hooks, progress) != web::SiteOutcome::Created)
            state.SkipWithError("the site was not made");
        total += cpuSeconds() - start;
    }
    // The floor: the same log read raw, the picture sizes read, the same files written.
    const QString dir = web::siteDirectory(config().userName, config().userEmail);
    // The pages the last build wrote are read into memory here, before the floor's timing. The
    // floor then pays only for writing them.
    const QStringList pages = QDir(dir).entryList(QDir::Files);
    QVector<QByteArray> bytes;
    for (const QString& page : pages) {
        QFile f(dir + page);
        f.open(QIODevice::ReadOnly);
        bytes << f.readAll();
    }
    // The floor reads the owner's log with one plain statement bound to "Jo Diver", the configured
    // user name. It reads each picture's size through QImageReader and writes the same page bytes
    // again.
    const double raw = secondsOf([&] {
        sqlite3* db = nullptr;
        sqlite3_open_v2(home.logFile_.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, selectOwnLogInOrder().constData(), -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, "Jo Diver", -1, SQLITE_STATIC);
        benchmark::DoNotOptimize(readRowsTyped(stmt));
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        for (int i = 0; i < kPictures; ++i) {
            QString path = pictureName(i);
            path.replace(QLatin1Char('\\'), QLatin1Char('/'));
            benchmark::DoNotOptimize(QImageReader(picturesDirectory() + path).size());
        }
        // The copies go into a "raw" subfolder, so the site's own pages stay as built.
        QDir().mkpath(dir + QStringLiteral("raw"));
        for (qsizetype i = 0; i < pages.size(); ++i) {
            QFile f(dir + QStringLiteral("raw/") + pages[i]);
            f.open(QIODevice::WriteOnly);
            f.write(bytes[i]);
        }
    });
    // Records how many files the site holds beside the ratio of build time to floor time.
    state.counters["pages"] = double(pages.size());
    reportRatio(state, total, raw);
    reportPeak(state);
}
BENCHMARK(BM_WebSite)->Unit(benchmark::kMillisecond)->Iterations(3);

/// Where the site's time goes: reading the log, the dive pages' text in memory, the picture
/// sizes; what is left of BM_WebSite is writing the files.
void BM_WebSiteParts(benchmark::State& state)
{
    SiteHome& home = SiteHome::get();
    // The dive page template is read once, outside the loop, so only making the pages is timed.
    QFile source(web::templatePath(web::template_file::DiveLog));
    source.open(QIODevice::ReadOnly);
    const QString diveTemplate = QString::fromUtf8(source.readAll());
    const QString footer = web::pageFooter(QStringLiteral("https://www.zafaro.example.org"));
    // Each part's processor seconds add up over the iterations and are divided by the iteration
    // count at the end. The counters are milliseconds per pass.
    double read = 0, pages = 0, pictures = 0;
    for (auto _ : state) {
        QVector<web::SiteRecord> dives;
        read += secondsOf([&] {
            dives.clear();
            // Walks the log with an empty Filter and copies every record into dives, returning
            // true each time. The page step then works on records in memory.
            web::forEachRecord(home.store->DiveLog_Table, store::Filter(), [&](const web::SiteRecord& r) {
                dives << r;
                return true;
            });
        });
        pages += secondsOf([&] {
            qsizetype size = 0;
            for (const web::SiteRecord& dive : dives)
                size += web::divePage(diveTemplate, dive, footer).size();
            benchmark::DoNotOptimize(size);
        });
        pictures += secondsOf([&] {
            for (int i = 0; i < kPictures; ++i)
                benchmark::DoNotOptimize(web::pictureSize(pictureName(i)));
        });
    }
    const double n = double(state.iterations());
    state.counters["read_ms"] = read / n * 1000;
    state.counters["dive_pages_ms"] = pages / n * 1000;
    state.counters["picture_sizes_ms"] = pictures / n * 1000;
    reportPeak(state);
}
// One pass is enough to split the time of a single build into its parts.
BENCHMARK(BM_WebSiteParts)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
