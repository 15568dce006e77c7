// The quick synchronization of a thousand dive log entries and two hundred pictures against
// the sharing server kit, beside the same DELETE and INSERT statements sent raw through the
// client library in the same run. Needs a running kit: ZAF_TEST_KIT_DIR names it (as for the
// tests); without one the benchmarks say so and do nothing.
#include "bench_support.h"

#include "core/config_record.h"
#include "core/program_dir.h"
#include "server/curl_ftp_client.h"
#include "server/ftp_session.h"
#include "server/record_sender.h"
#include "server/server_account.h"
#include "server/server_session.h"
#include "server/server_statements.h"
#include "server/sql_connection.h"
#include "store/data_form.h"
#include "store/field_names.h"
#include "support/process_state.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <chrono>
#include <jpeglib.h>
#include <optional>

namespace {

using namespace zaf;

constexpr int kDives = 1000;
constexpr int kPictures = 200;

std::optional<server::ServerSettings> kitSettings()
{
    const QString dir = qEnvironmentVariable("ZAF_TEST_KIT_DIR");
    QFile env(dir + QStringLiteral("/kit.env"));
    if (dir.isEmpty() || !env.open(QIODevice::ReadOnly))
        return std::nullopt;
    server::ServerSettings s = server::ServerSettings::defaults();
    for (const QByteArray& line : env.readAll().split('\n')) {
        const QList<QByteArray> kv = line.trimmed().split('=');
        if (kv.size() == 2 && kv[0] == "ZAF_KIT_DB_PORT")
            s.databasePort = kv[1].toInt();
        if (kv.size() == 2 && kv[0] == "ZAF_KIT_FTP_PORT")
            s.ftpPort = kv[1].toInt();
    }
    return s;
}

// A photo-sized picture (640 x 480) with detail, as a diver's camera gives.
QByteArray samplePicture()
{
    const int w = 640, h = 480;
    std::vector<unsigned char> pixels(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &pixels[(size_t(y) * w + x) * 3];
            p[0] = static_cast<unsigned char>(x + y);
            p[1] = static_cast<unsigned char>((x * y) >> 3);
            p[2] = static_cast<unsigned char>((x ^ y) * 3);
        }
    jpeg_compress_struct info{};
    jpeg_error_mgr err{};
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = w;
    info.image_height = h;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 92, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = &pixels[size_t(info.next_scanline) * w * 3];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(size));
    std::free(out);
    return bytes;
}

/// A diver's log of a thousand entries and two hundred pictures, all unsent.
struct Log {
    test::ProcessState process;
    store::TData_Form data;

    Log()
    {
        config().userName = QStringLiteral("Jo");
        config().userEmail = QStringLiteral("jo@example.org");
        config().pictureQuality = 60;
        config().enableRecordSharing = true;
        data.DataCreate();
        const QByteArray picture = samplePicture();
        const QString dir = picturesDirectory() + QStringLiteral("/Jo/Jo_jo@example.org");
        QDir().mkpath(dir);
        data.bulkWrite([&] {
            auto stamp = [](store::Table& t) {
                t[fld::OwnerName].setAsString(QStringLiteral("Jo"));
                t[fld::OwnerEmail].setAsString(QStringLiteral("jo@example.org"));
            };
            data.Divers_Table.append();
            stamp(data.Divers_Table);
            data.Divers_Table[fld::DiverName].setAsString(QStringLiteral("Jo"));
            data.Divers_Table[fld::Email].setAsString(QStringLiteral("jo@example.org"));
            data.Divers_Table.post();
            for (int n = 1; n <= kDives; ++n) {
                data.DiveLog_Table.append();
                data.DiveLog_Table[fld::DiveNumber].setAsInteger(n);
                data.DiveLog_Table[fld::Location].setAsString(QStringLiteral("Reef %1").arg(n % 40));
                data.DiveLog_Table.field(QStringLiteral("Comments"))
                    .setAsString(QStringLiteral("A long dive along the wall, turtles at %1 m; the boat's name was \"Jo's\".").arg(n % 30));
                data.DiveLog_Table.post();
            }
            for (int n = 1; n <= kPictures; ++n) {
                const QString name = QStringLiteral("p%1.jpg").arg(n);
                QFile f(dir + QLatin1Char('/') + name);
                if (f.open(QIODevice::WriteOnly))
                    f.write(picture);
                data.Pictures_Table.append();
                stamp(data.Pictures_Table);
                data.Pictures_Table[fld::FileName].setAsString(QStringLiteral("Jo\\Jo_jo@example.org\\") + name);
                data.Pictures_Table[fld::Title].setAsString(name);
                data.Pictures_Table.post();
            }
        });
        markAll(false);
    }

    void markAll(bool sent)
    {
        data.bulkWrite([&] {
            for (store::Table* t : {&data.Divers_Table, &data.DiveLog_Table, &data.Pictures_Table, &data.MenuItems_Table}) {
                store::Table copy;
                store::openSecondCursor(copy, *t);
                for (copy.first(); !copy.eof(); copy.next()) {
                    copy.edit();
                    copy[fld::CopyOnServer].setAsBoolean(sent);
                    copy.post();
                }
            }
        });
    }

    /// The DELETE and INSERT of every dive log entry and picture, as a send builds them.
    QStringList statements(const server::Escape& escape)
    {
        QStringList out;
        for (auto [table, name] : {std::pair{&data.DiveLog_Table, "DiveLog"}, std::pair{&data.Pictures_Table, "Pictures"}}) {
            store::Table copy;
            store::openSecondCursor(copy, *table);
            for (copy.first(); !copy.eof(); copy.next()) {
                out << server::deleteStatement(QLatin1String(name), copy, escape)
                    << server::insertStatement(QLatin1String(name), copy, escape);
            }
        }
        return out;
    }
};

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_QuickSynchronization(benchmark::State& state)
{
    const std::optional<server::ServerSettings> kit = kitSettings();
    if (!kit) {
        state.SkipWithError("no sharing server kit: set ZAF_TEST_KIT_DIR");
        return;
    }
    // The file session's inactivity timer wants an application object.
    int argc = 1;
    char name[] = "bench_server";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    Log log;
    server::ServerSession session(server::makeMariaDbConnection(), *kit);
    server::FtpSession files(std::make_unique<server::CurlFtpClient>());
    files.setSettings(*kit);
    server::ServerAccount account;
    server::AccountCheckContext check{session, log.data, account, [] { return QStringLiteral("reef42"); },
                                      [&] { return files.testConnection(); }, [](bool) {}, QStringLiteral("support@example.org")};
    server::SyncContext context{session, log.data, check, files, nullptr};

    double sync = 0, raw = 0;
    int sent = 0;
    for (auto _ : state) {
        state.PauseTiming();
        log.markAll(false);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const server::SyncOutcome outcome = server::Update_Server_Records(context);
        sync += seconds(start);
        sent = outcome.sent;

        // The same statements through the client library and nothing else.
        state.PauseTiming();
        std::unique_ptr<server::SqlConnection> direct = server::makeMariaDbConnection();
        direct->connect(*kit);
        const QStringList statements = log.statements([&](const QString& v) { return direct->escape(v); });
        const auto rawStart = std::chrono::steady_clock::now();
        for (const QString& s : statements)
            direct->query(s);
        raw += seconds(rawStart);
        state.ResumeTiming();
    }
    state.counters["records_sent"] = sent;
    state.counters["sync_s"] = sync / double(state.iterations());
    state.counters["raw_statements_s"] = raw / double(state.iterations());
    state.counters["sync_over_raw"] = raw > 0 ? sync / raw : 0;
    bench::reportPeak(state);
}
BENCHMARK(BM_QuickSynchronization)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
