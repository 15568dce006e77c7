#pragma once

// What the benchmarks share: the log sizes they run at, a dive log filled the way a diver
// fills it (every field, with real-looking text), plain SQLite readers that read each column
// as its field's type, and the memory and ratio counters every benchmark reports.
#include "core/config_record.h"
#include "store/engine/field_def.h"
#include "store/engine/record_query.h"
#include "store/engine/table.h"
#include "store/engine/schema.h"
#include "store/engine/table_file.h"

#include <QStringList>
#include <QVariant>
#include <benchmark/benchmark.h>
#include <ctime>
#include <random>
#include <cstdio>
#include <malloc.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

namespace zaf::bench {

/// The log sizes every benchmark runs at.
/// Logs "Jo" in, the diver whose log every window benchmark writes.
inline void logInAsJo()
{
    config().userName = QStringLiteral("Jo");
    config().userEmail = QStringLiteral("jo@example.org");
}

inline void logSizes(benchmark::internal::Benchmark* b)
{
    b->Arg(1000)->Arg(10000)->Arg(50000);
}

/// The highest resident set size of the process so far, in MB.
inline double peakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

/// The resident set size now, in MB (what a leak makes grow). Freed memory is handed back
/// first, so memory a benchmark frees and another reuses does not hide a growth.
inline double residentMb()
{
    malloc_trim(0);
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

/// Reports the process's peak memory; every benchmark ends with it.
inline void reportPeak(benchmark::State& state)
{
    state.counters["peak_MB"] = peakMb();
}

/// The processor time the process has used, in seconds. Ratios are taken in processor time:
/// on a machine shared with builds the wall clock mostly measures the others.
inline double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

/// Processor seconds one call of `work` takes (the best of three runs).
template <typename Work>
double secondsOf(Work&& work)
{
    double best = 1e30;
    for (int i = 0; i < 3; ++i) {
        const double start = cpuSeconds();
        work();
        best = std::min(best, cpuSeconds() - start);
    }
    return best;
}

/// Reports the processor time per iteration (`totalSeconds` over all iterations) against
/// plain SQLite doing the same work (`rawSeconds`).
inline void reportRatio(benchmark::State& state, double totalSeconds, double rawSeconds)
{
    if (state.iterations() > 0 && rawSeconds > 0)
        state.counters["ratio"] = totalSeconds / double(state.iterations()) / rawSeconds;
}

/// Record numbers scattered over a log of `n` records, the same sequence on every run.
class Scatter {
public:
    int next(int n) { return 1 + int(m_random() % unsigned(n)); }

private:
    std::minstd_rand m_random{20240613};
};

/// Words a diver writes; picked by number so every dive reads differently.
inline QString word(int n)
{
    static const QStringList words = {
        QStringLiteral("reef"),    QStringLiteral("turtle"),  QStringLiteral("current"), QStringLiteral("wall"),
        QStringLiteral("drift"),   QStringLiteral("wreck"),   QStringLiteral("moray"),   QStringLiteral("ray"),
        QStringLiteral("coral"),   QStringLiteral("sand"),    QStringLiteral("calm"),    QStringLiteral("surge"),
        QStringLiteral("shark"),   QStringLiteral("grouper"), QStringLiteral("cave"),    QStringLiteral("kelp"),
        QStringLiteral("nudibranch"), QStringLiteral("octopus"), QStringLiteral("blue"), QStringLiteral("cold")};
    return words[n % words.size()];
}

/// A sentence-like text of about `length` characters.
inline QString prose(int seed, int length)
{
    QString text;
    for (int i = 0; text.size() < length; ++i)
        text += word(seed * 7 + i * 3) + (i % 9 == 8 ? QStringLiteral(". ") : QStringLiteral(" "));
    return text.left(length);
}

/// The values of dive `n` of `diver`, every field filled as a diver would: names of places and
/// people, a few lines of comments, picture names, tank figures.
inline QVariantList realisticDive(int n, const QString& diver, const QString& email)
{
    using store::FieldType;
    const store::TableDef& def = store::schema::diveLog();
    static const QStringList people = {QStringLiteral("Kim Lee"), QStringLiteral("Sam Ortiz"),
                                       QStringLiteral("Ana Silva"), QStringLiteral("Tom Berg"),
                                       QStringLiteral("Mia Chen")};
    static const QStringList places = {QStringLiteral("Reef Bay"), QStringLiteral("Blue Hole"),
                                       QStringLiteral("Coral Garden"), QStringLiteral("North Wall"),
                                       QStringLiteral("Wreck Point"), QStringLiteral("Manta Alley")};
    QVariantList values;
    for (int i = 0; i < def.fields.size(); ++i) {
        const store::FieldDef& f = def.fields[i];
        switch (f.type) {
        case FieldType::Text: values.append(QString(word(n + i) + QLatin1Char(' ') + word(n * 3 + i)).left(f.size)); break;
        case FieldType::Memo:
        case FieldType::FMemo: values.append(prose(n + i, 240)); break;
        case FieldType::Int32:
        case FieldType::Int16: values.append((n * 13 + i) % 200); break;
        case FieldType::Logical: values.append((n + i) % 3 == 0); break;
        case FieldType::Date:
        case FieldType::DateTime: values.append(40000.0 + n * 0.25); break;
        default: values.append(double((n * 7 + i) % 400) / 4.0); break;
        }
    }
    auto set = [&](const char* name, const QVariant& v) { values[def.fieldIndex(QString::fromLatin1(name))] = v; };
    const double start = 40000.0 + n * 0.25;
    set("DiverName", diver);
    set("OwnerName", diver);
    set("OwnerEmail", email);
    set("DiveNumber", n);
    set("StartTime", start);
    set("EndTime", start + (35 + n % 30) / 1440.0);
    set("Location", places[n % places.size()]);
    set("DiveSite", places[(n / 3) % places.size()] + QStringLiteral(" ") + QString::number(n % 7));
    set("DiveMaster", people[n % people.size()]);
    set("DiveBuddy1", people[(n + 1) % people.size()]);
    set("DiveBuddy2", people[(n + 2) % people.size()]);
    set("DiveOperation", QStringLiteral("Blue Water Divers"));
    set("Format", n % 3 == 0 ? 1 : 0);
    set("MaximumDepth", 10.0 + (n * 7) % 30);
    set("BottomTime", 35 + n % 30);
    set("SACRate", 14.0 + n % 9);
    set("ACFMRate", 0.5 + (n % 5) / 10.0);
    set("Comments", prose(n, 400));
    set("Pictures", QStringLiteral("Jo\\Jo_jo@example.org\\dive%1_a.jpg\r\nJo\\Jo_jo@example.org\\dive%1_b.jpg").arg(n));
    set("DiveStamp", QString());
    return values;
}

/// Dives 1 to `dives` of `diver`, as realisticDive() fills them.
inline QVector<QVariantList> realisticLog(int dives, const QString& diver = QStringLiteral("Jo"),
                                          const QString& email = QStringLiteral("jo@example.org"))
{
    QVector<QVariantList> rows;
    rows.reserve(dives);
    for (int n = 1; n <= dives; ++n)
        rows.append(realisticDive(n, diver, email));
    return rows;
}

/// The stored form of a value as the table layer writes it, for the plain-SQLite side.
inline void bindStored(sqlite3_stmt* stmt, int slot, const QVariant& v)
{
    if (v.typeId() == QMetaType::QString) {
        const QByteArray text = v.toString().toUtf8();
        sqlite3_bind_text(stmt, slot, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    } else if (v.typeId() == QMetaType::Double) {
        sqlite3_bind_double(stmt, slot, v.toDouble());
    } else {
        sqlite3_bind_int64(stmt, slot, v.toLongLong());
    }
}

/// "INSERT INTO records(<every dive log field>) VALUES(?, …)".
inline QByteArray insertAllFields()
{
    QString columns, slots;
    for (const store::FieldDef& f : store::schema::diveLog().fields) {
        columns += (columns.isEmpty() ? QString() : QStringLiteral(",")) + store::table_file::quoted(f.name);
        slots += slots.isEmpty() ? QStringLiteral("?") : QStringLiteral(",?");
    }
    return QStringLiteral("INSERT INTO records(%1) VALUES(%2)").arg(columns, slots).toUtf8();
}

/// Writes `rows` into an existing dive log file with plain SQLite in one transaction.
inline void writeRaw(const QString& fileName, const QVector<QVariantList>& rows)
{
    sqlite3* db = nullptr;
    sqlite3_open(fileName.toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    const QByteArray sql = insertAllFields();
    sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
    for (const QVariantList& row : rows) {
        for (int i = 0; i < row.size(); ++i)
            bindStored(stmt, i + 1, row[i]);
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

/// "SELECT <every dive log field> FROM records WHERE OwnerName=? ORDER BY <primary key>,rowid",
/// as a plain reader of the diver's log would write it.
inline QByteArray selectOwnLogInOrder()
{
    const store::TableDef& def = store::schema::diveLog();
    QStringList columns, order;
    for (const store::FieldDef& f : def.fields)
        columns.append(store::table_file::quoted(f.name));
    for (const QString& k : def.primaryKey)
        order.append(store::table_file::quoted(k));
    order.append(QStringLiteral("rowid"));
    return QStringLiteral("SELECT %1 FROM records WHERE \"OwnerName\"=? ORDER BY %2")
        .arg(columns.join(QLatin1Char(',')), order.join(QLatin1Char(',')))
        .toUtf8();
}

/// Reads every column of every row as its field's type (texts into QString, numbers as
/// numbers); returns a figure that depends on all of them.
inline qint64 readRowsTyped(sqlite3_stmt* stmt)
{
    using store::FieldType;
    const store::TableDef& def = store::schema::diveLog();
    qint64 sum = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int i = 0; i < def.fields.size(); ++i) {
            switch (def.fields[i].type) {
            case FieldType::Text:
            case FieldType::Memo:
            case FieldType::FMemo: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                sum += QString::fromUtf8(text, sqlite3_column_bytes(stmt, i)).size();
                break;
            }
            case FieldType::Float:
            case FieldType::Money:
            case FieldType::Date:
            case FieldType::DateTime: sum += qint64(sqlite3_column_double(stmt, i)); break;
            default: sum += sqlite3_column_int64(stmt, i); break;
            }
        }
    }
    sqlite3_reset(stmt);
    return sum;
}

/// Every field of the records `log` shows, typed, through the row reader; returns a figure
/// that depends on all of them, as `readRowsTyped` does for plain SQLite.
inline qint64 readShownTyped(store::Table& log)
{
    qint64 sum = 0;
    store::RecordQuery query(log, log.filter());
    store::RecordQuery::RowReader rows = query.rows();
    while (rows.next())
        for (const QVariant& v : rows.values())
            sum += v.typeId() == QMetaType::QString ? v.toString().size() : v.toLongLong();
    return sum;
}

} // namespace zaf::bench
