// Backup and restore of a whole store (10,000 dives, 1,000 pictures) beside `cp -r` of the
// same files in the same run. Times are wall-clock: most of the work is the file system's.
#include "bench_support.h"

#include "core/config_file.h"
#include "core/config_record.h"
#include "core/directory_ops.h"
#include "core/program_dir.h"
#include "core/ui.h"
#include "support/agreeing_ui.h"
#include "store/upkeep/backup.h"
#include "store/rules/data_form.h"
#include "store/upkeep/restore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <random>

namespace {

constexpr int kDives = 10000;
constexpr int kPictures = 1000;

/// A home with a full store and its pictures, made once for the whole run.
struct Home {
    QTemporaryDir dir;
    QTemporaryDir scratch;
    zaf::test::AgreeingUi ui;
    std::unique_ptr<zaf::store::TData_Form> data;

    Home()
    {
        zaf::setProgramDirectory(dir.path());
        zaf::setUi(&ui);
        zaf::config().userName = QStringLiteral("Jo");
        zaf::config().userEmail = QStringLiteral("jo@example.org");
        zaf::writeConfig();
        data = std::make_unique<zaf::store::TData_Form>();
        data->DataCreate();
        data->ZAF_Database.close();
        zaf::bench::writeRaw(zaf::dataDirectory() + QStringLiteral("DiveLog.DB"), zaf::bench::realisticLog(kDives));
        const QString pictures = zaf::picturesDirectory() + QStringLiteral("Jo/");
        QDir().mkpath(pictures);
        std::minstd_rand random(7);
        for (int i = 0; i < kPictures; ++i) {
            QByteArray bytes(20000 + int(random() % 40000), Qt::Uninitialized);
            for (char& c : bytes)
                c = char(random());
            QFile f(pictures + QStringLiteral("dive%1.jpg").arg(i));
            f.open(QIODevice::WriteOnly);
            f.write(bytes);
        }
        data->DataCreate();
    }
};

Home& home()
{
    static Home h;
    return h;
}

/// Writes out whatever the system still holds for the disk, untimed: each timed part starts
/// on a quiet disk and does not pay for what the part before it left to be written.
void settleDisk()
{
    QProcess::execute(QStringLiteral("sync"), {});
}

/// Wall seconds of `cp -r` of the store's files and the pictures into a fresh directory;
/// `synced`: `cp -r` and then `sync`, the price of a copy that survives a power cut.
double copyWithCp(const QStringList& sources, const QString& target, bool synced)
{
    QDir(target).removeRecursively();
    QDir().mkpath(target);
    settleDisk();
    QElapsedTimer timer;
    timer.start();
    QProcess::execute(QStringLiteral("cp"), QStringList{QStringLiteral("-r")} + sources + QStringList{target});
    if (synced)
        QProcess::execute(QStringLiteral("sync"), {});
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    settleDisk();
    return seconds;
}

QStringList storeFiles(const QString& picturesDir)
{
    QStringList files;
    for (const zaf::store::BackupFile& f : zaf::store::backupSet())
        files.append(f.source);
    files.append(picturesDir);
    return files;
}

/// One timed round: the store's part, then the pictures' part, after an untimed preparation.
struct Round {
    std::function<void()> prepare;
    std::function<void()> tables;
    std::function<void()> pictures;
    QStringList cpSources; ///< what `cp -r` copies for the same work
};

/// Runs the rounds and reports their wall time beside `cp -r` of the same files, alone
/// ("ratio") and followed by a sync of what it copied ("ratio_synced"): the store's part keeps
/// its files whole across a power cut, and pays for the syncs that plain `cp -r` leaves out.
void timeBesideCp(benchmark::State& state, const Round& round)
{
    const QString cpTarget = home().scratch.path() + QStringLiteral("/cp");
    double ours = 0;
    double tables = 0; // the store's part of `ours`
    double cp = 0;
    double cpSynced = 0;
    for (auto _ : state) {
        state.PauseTiming();
        round.prepare();
        settleDisk();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        round.tables();
        tables += double(timer.nsecsElapsed()) / 1e9;
        round.pictures();
        ours += double(timer.nsecsElapsed()) / 1e9;
        state.PauseTiming();
        cp += copyWithCp(round.cpSources, cpTarget, false);
        cpSynced += copyWithCp(round.cpSources, cpTarget, true);
        state.ResumeTiming();
    }
    state.counters["ours_s"] = ours / double(state.iterations());
    state.counters["tables_s"] = tables / double(state.iterations());
    state.counters["cp_s"] = cp / double(state.iterations());
    state.counters["cp_sync_s"] = cpSynced / double(state.iterations());
    state.counters["ratio"] = cp > 0 ? ours / cp : 0;
    state.counters["ratio_synced"] = cpSynced > 0 ? ours / cpSynced : 0;
    zaf::bench::reportPeak(state);
}

void BM_BackupWithPictures(benchmark::State& state)
{
    Home& h = home();
    const QString target = h.scratch.path() + QStringLiteral("/backup/");
    timeBesideCp(state, {[&] { QDir(target).removeRecursively(); },
                         [&] { zaf::store::backup_data(*h.data, target); },
                         [&] {
                             QDir().mkdir(target + QStringLiteral("pictures"));
                             zaf::copy_directory(zaf::picturesDirectory(), target + QStringLiteral("pictures"));
                         },
                         storeFiles(zaf::picturesDirectory())});
}
BENCHMARK(BM_BackupWithPictures)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RestoreWithPictures(benchmark::State& state)
{
    Home& h = home();
    const QString source = h.scratch.path() + QStringLiteral("/restore/");
    QDir(source).removeRecursively();
    zaf::store::backup_data(*h.data, source);
    QDir().mkdir(source + QStringLiteral("pictures"));
    zaf::copy_directory(zaf::picturesDirectory(), source + QStringLiteral("pictures"));
    QStringList backupFiles;
    for (const zaf::store::BackupFile& f : zaf::store::backupSet())
        backupFiles.append(source + f.name);
    backupFiles.append(source + QStringLiteral("pictures"));
    timeBesideCp(state, {[] {
                             // A restore onto a computer whose pictures are gone: every picture is copied.
                             QDir(zaf::picturesDirectory()).removeRecursively();
                             QDir().mkpath(zaf::picturesDirectory());
                         },
                         [&] { zaf::store::restore_data(*h.data, source); },
                         [&] { zaf::copy_directory(source + QStringLiteral("pictures"), zaf::picturesDirectory()); },
                         backupFiles});
}
BENCHMARK(BM_RestoreWithPictures)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
