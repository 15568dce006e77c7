// Cost of posting dive log entries through every rule of the dive log (carry-over, stamps,
// unit fill-in, list and companion look-ups, the diver totals, the scroll and ownership
// display) with the diver's log holding 1,000, 10,000 or 50,000 dives.
#include "bench_support.h"
#include "core/config_record.h"
#include "core/program_dir.h"
#include "core/view_state.h"
#include "store/rules/data_form.h"
#include "store/rules/diver_totals.h"
#include "store/engine/schema.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace zaf::store;
using namespace zaf::bench;

/// The window with the Dive Log page showing, so the scroll rule does its full work.
class DivePageView : public zaf::ViewState {
public:
    zaf::Page currentPage() const override { return zaf::Page::DiveLog; }
};

QVariantList valuesOf(const TableDef& def, const QList<std::pair<QString, QVariant>>& named)
{
    QVariantList values;
    for (int i = 0; i < def.fields.size(); ++i)
        values.append(QVariant());
    for (const auto& [name, value] : named)
        values[def.fieldIndex(name)] = value;
    return values;
}

/// The fields a diver fills for dive n; the same place, shop, buddy and computer throughout,
/// so a post finds every companion record and list entry and appends none.
void fillDive(Table& log, int n)
{
    const double start = 40000.0 + n * 0.25;
    log[fld::DiveNumber].setAsInteger(n);
    log[fld::StartTime].setAsDateTime(start);
    log[fld::EndTime].setAsDateTime(start + 45.0 / 1440.0);
    log[fld::Location].setAsString(QStringLiteral("Reef Bay"));
    log[fld::DiveSite].setAsString(QStringLiteral("North Wall"));
    log[fld::DiveOperation].setAsString(QStringLiteral("Blue Shop"));
    log[fld::DiveBuddy1].setAsString(QStringLiteral("Kim"));
    log[fld::Computer].setAsString(QStringLiteral("Wrist One"));
    log[fld::Format].setAsInteger(n % 3 == 0 ? 1 : 0);
    log[fld::MaximumDepth].setAsFloat(10 + n % 30);
    log[fld::BottomTime].setAsInteger(45);
    log[fld::SACRate].setAsFloat(18 + n % 5);
    log[fld::ACFMRate].setAsFloat(0.6);
}

/// A logged-in diver "Jo" with `dives` dives already in the log, the diver records, the site
/// and the shop those dives name; the log filtered to Jo's own entries as after login.
struct RulesHome {
    QTemporaryDir dir;
    DivePageView view;
    std::unique_ptr<TData_Form> data;
    std::unique_ptr<Table> raw; ///< the same log without rules, to fill and to tidy up

    explicit RulesHome(int dives)
    {
        zaf::setProgramDirectory(dir.path());
        zaf::setViewState(&view);
        zaf::config().userName = QStringLiteral("Jo");
        zaf::config().userEmail = QStringLiteral("jo@example.org");
        data = std::make_unique<TData_Form>();
        data->DataCreate();
        const QVariant jo = QStringLiteral("Jo"), mail = QStringLiteral("jo@example.org");
        for (const QString& name : {QStringLiteral("Jo"), QStringLiteral("Kim")})
            data->Divers_Table.appendRecord(valuesOf(schema::divers(), {{QStringLiteral("DiverName"), name},
                                                                        {QStringLiteral("OwnerName"), jo},
                                                                        {QStringLiteral("OwnerEmail"), mail},
                                                                        {QStringLiteral("Format"), 0}}));
        data->DiveSite_Table.appendRecord({QStringLiteral("North Wall")});
        data->DiveResources_Table.appendRecord(valuesOf(schema::diveResources(),
                                                        {{QStringLiteral("CompanyName"), QStringLiteral("Blue Shop")},
                                                         {QStringLiteral("OwnerName"), jo},
                                                         {QStringLiteral("OwnerEmail"), mail}}));
        writeRaw(data->DiveLog_Table.fileName(), realisticLog(dives));
        raw = std::make_unique<Table>(QStringLiteral("raw"));
        raw->setDefinition(schema::diveLog());
        raw->setPath(data->DiveLog_Table.path());
        raw->open();
        data->DiveLog_Table.setFilter(Filter::equals(QStringLiteral("OwnerName"), QStringLiteral("Jo")));
        data->DiveLog_Table.last();
    }
    ~RulesHome()
    {
        raw.reset();
        data.reset();
        zaf::setViewState(nullptr);
        zaf::config() = zaf::ConfigRecord();
    }
};

/// Seconds plain SQLite takes to write `dives` rows of the log in one transaction.
double rawLogWrite(int dives)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/DiveLog");
    const QVector<QVariantList> rows = realisticLog(dives);
    return secondsOf([&] {
        table_file::create(path, schema::diveLog());
        writeRaw(table_file::fileNameFor(path), rows);
    });
}

/// One post of a new entry with the log at a steady size: the entry is taken out again
/// (outside the timing) so every iteration meets the same log.
void BM_PostEntry(benchmark::State& state)
{
    RulesHome home(int(state.range(0)));
    Table& log = home.data->DiveLog_Table;
    for (auto _ : state) {
        log.append();
        const int number = log[fld::DiveNumber].asInteger();
        fillDive(log, number);
        log.post();
        state.PauseTiming();
        if (home.raw->findKey({QStringLiteral("Jo"), number}))
            home.raw->deleteRecord();
        state.ResumeTiming();
    }
    Table& divers = home.data->Divers_Table;
    divers.findKey({QStringLiteral("Jo")});
    state.counters["dives_counted"] = divers[fld::NumberofDives].asInteger();
    reportPeak(state);
}
BENCHMARK(BM_PostEntry)->Apply(logSizes)->Unit(benchmark::kMillisecond);

/// The diver totals alone, the part of a post that reads the diver's whole log.
void BM_DiverTotals(benchmark::State& state)
{
    RulesHome home(int(state.range(0)));
    home.data->Divers_Table.findKey({QStringLiteral("Jo")});
    for (auto _ : state)
        diverTotals(*home.data);
    state.counters["dives_counted"] = home.data->Divers_Table[fld::NumberofDives].asInteger();
    reportPeak(state);
}
BENCHMARK(BM_DiverTotals)->Apply(logSizes)->Unit(benchmark::kMillisecond);

/// Posts a whole log entry by entry from an empty log, each post its own transaction or, with
/// `bulk`, all in one bulk write (a download or an import: every rule still runs on every
/// entry, the totals and lists are brought up to date once at the end). The plain side
/// writes the same rows in one transaction.
void postWholeLog(benchmark::State& state, bool bulk)
{
    const int dives = int(state.range(0));
    double total = 0;
    for (auto _ : state) {
        auto home = std::make_unique<RulesHome>(0);
        Table& log = home->data->DiveLog_Table;
        auto postAll = [&] {
            for (int n = 1; n <= dives; ++n) {
                log.append();
                fillDive(log, n);
                log.post();
            }
        };
        const double start = cpuSeconds();
        if (bulk)
            home->data->bulkWrite(postAll);
        else
            postAll();
        total += cpuSeconds() - start;
        Table& divers = home->data->Divers_Table;
        divers.findKey({QStringLiteral("Jo")});
        state.counters["dives_counted"] = divers[fld::NumberofDives].asInteger();
    }
    reportRatio(state, total, rawLogWrite(dives));
    reportPeak(state);
}

void BM_PostLog(benchmark::State& state)
{
    postWholeLog(state, false);
}
BENCHMARK(BM_PostLog)->Apply(logSizes)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BulkPostLog(benchmark::State& state)
{
    postWholeLog(state, true);
}
BENCHMARK(BM_BulkPostLog)->Apply(logSizes)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
