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
#include "store/rules/data_form.h"
#include "store/field_names.h"
#include "support/process_state.h"
#include "support/sample_jpeg.h"
#include "support/test_kit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <chrono>
#include <optional>

namespace {

using namespace zaf;

// With these counts, a send builds 2 × (1000 + 200) = 2400 raw statements.
constexpr int kDives = 1000;
constexpr int kPictures = 200;

/// A diver's log of a thousand entries and two hundred pictures, all unsent.
struct Log {
    // Declared before data, so it is constructed first and destroyed last.
    test::ProcessState process;
    store::TData_Form data;

    Log()
    {
        config().userName = QStringLiteral("Jo");
        config().userEmail = QStringLiteral("jo@example.org");
        config().pictureQuality = 60;
        config().enableRecordSharing = true;
        data.DataCreate();
        // The same JPEG bytes are written to all 200 files, so every picture has the same size.
        const QByteArray picture = test::sampleJpeg(640, 480, 92); // photo-sized
        const QString dir = picturesDirectory() + QStringLiteral("/Jo/Jo_jo@example.org");
        QDir().mkpath(dir);
        // All the appends share one bulkWrite. The stamp sets owner name and email on the Divers
        // and Pictures rows only; the DiveLog rows are not stamped here.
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
        // Every row starts unsent, so the first synchronization has the whole log to send.
        markAll(false);
    }

    // Sets CopyOnServer on every row of the four tables through second cursors, inside one
    // bulkWrite. MenuItems is included although Log adds no rows to it.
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
        // For each row, a DELETE followed by an INSERT, with the DiveLog rows first and the
        // Pictures rows after.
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
    const std::optional<server::ServerSettings> kit = test::TestKit::settings();
    if (!kit) {
        state.SkipWithError("no sharing server kit: set ZAF_TEST_KIT_DIR");
        return;
    }
    // The file session's inactivity timer wants an application object.
    int argc = 1;
    char name[] = "bench_server";
    char* argv[] = {name, nullptr};
    // Declared before the FTP session, so it outlives it.
    QCoreApplication app(argc, argv);
    Log log;
    server::ServerSession session(server::makeMariaDbConnection(), *kit);
    server::FtpSession files(std::make_unique<server::CurlFtpClient>());
    files.setSettings(*kit);
    server::ServerAccount account;
    // The callbacks return a fixed password string, test the FTP connection, and ignore the bool
    // they are given.
    server::AccountCheckContext check{session, log.data, account, [] { return QStringLiteral("reef42"); },
                                      [&] { return files.testConnection(); }, [](bool) {}, QStringLiteral("support@example.org")};
    server::SyncContext context{session, log.data, check, files, nullptr};

    double sync = 0, raw = 0;
    int sent = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // All rows are marked unsent again with the timer paused, so each iteration sends the
        // whole log, not only what changed.
        log.markAll(false);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const server::SyncOutcome outcome = server::Update_Server_Records(context);
        sync += seconds(start);
        // Taken from the last iteration's outcome.
        sent = outcome.sent;

        // The same statements through the client library and nothing else.
        state.PauseTiming();
        // A fresh connection is made and connected while the timer is paused, and the statements
        // are built with its escape. Only sending them is timed.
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
    // The ratio is left at 0 when the raw time is 0.
    state.counters["sync_over_raw"] = raw > 0 ? sync / raw : 0;
    bench::reportPeak(state);
}
BENCHMARK(BM_QuickSynchronization)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// Defines main, which runs every benchmark registered in the binary.
BENCHMARK_MAIN();
