// Writes the seed corpora of the table file targets: one small table file of each layout the
// program has, made by the engine itself with a record or two, its pages shrunk to 512 bytes
// so that a seed is a few kilobytes. Each seed is the target's leading bytes, then the file.
//   zaf_fuzz_table_seeds CORPUS_DIR   (writes CORPUS_DIR/table_file and CORPUS_DIR/help_table)

#include "store/engine/schema.h"
#include "store/engine/table.h"
#include "store/engine/table_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace {

using namespace zaf::store;

QVariant sampleValue(const FieldDef& field, int record)
{
    switch (field.type) {
    case FieldType::Text:
        return QStringLiteral("Reef %1").arg(record).left(field.size);
    case FieldType::Memo:
    case FieldType::FMemo:
        return QStringLiteral("First line\r\nsecond line of record %1").arg(record);
    case FieldType::Int32:
    case FieldType::Int16:
        return qint64(7 + record);
    case FieldType::Float:
    case FieldType::Money:
        return 12.5 + record;
    case FieldType::Date:
        return 45000.0 + record;
    case FieldType::DateTime:
        return 45000.4375 + record;
    case FieldType::Logical:
        return record % 2 == 0;
    case FieldType::AutoInc:
        return {};
    }
    return {};
}

/// A table of layout `def` with `records` records, its pages shrunk; the file's bytes.
QByteArray tableFile(const QString& dir, const TableDef& def, const QList<QVariantList>& records)
{
    const QString path = QDir(dir).filePath(def.name);
    table_file::create(path, def);
    {
        Table table(def.name);
        table.setPath(path);
        table.setDefinition(def);
        table.open();
        for (const QVariantList& values : records)
            table.appendRecord(values);
        table.close();
    }
    const QString fileName = table_file::fileNameFor(path);
    sqlite3* db = nullptr;
    if (sqlite3_open(fileName.toUtf8().constData(), &db) != SQLITE_OK
        || sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA page_size=512; VACUUM;", nullptr, nullptr, nullptr)
               != SQLITE_OK) {
        std::fprintf(stderr, "cannot shrink %s: %s\n", qPrintable(fileName), sqlite3_errmsg(db));
        std::exit(1);
    }
    sqlite3_close(db);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        std::exit(1);
    return file.readAll();
}

void writeSeed(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::exit(1);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: zaf_fuzz_table_seeds CORPUS_DIR\n");
        return 2;
    }
    const QString corpus = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir work;
    QDir().mkpath(corpus + QStringLiteral("/table_file"));
    QDir().mkpath(corpus + QStringLiteral("/help_table"));

    const QVector<const TableDef*> defs = schema::all();
    for (int i = 0; i < defs.size(); ++i) {
        const TableDef& def = *defs[i];
        QList<QVariantList> records;
        for (int r = 0; r < 2; ++r) {
            QVariantList values;
            for (const FieldDef& field : def.fields)
                values.append(sampleValue(field, r));
            records.append(values);
        }
        // The table as the program leaves it: some with records, the last ones empty.
        const QByteArray file = tableFile(work.path(), def, i < defs.size() - 2 ? records : QList<QVariantList>());
        writeSeed(corpus + QStringLiteral("/table_file/") + def.name, char(i) + file);
    }

    const QList<QVariantList> topics{
        {0, QStringLiteral("Using Help"), QStringLiteral("Press F1 anywhere.")},
        {1, QStringLiteral("The main window"), QStringLiteral("Pages and menus.\n\n- one\n- two")},
        {100, QStringLiteral("Dive Log"), QStringLiteral("Your dives.")},
    };
    // Three topics to look up, as little-endian 16-bit numbers: one there, one not, one negative.
    const QByteArray lookups = QByteArray::fromHex("6400" "2823" "feff");
    writeSeed(corpus + QStringLiteral("/help_table/three_topics"),
              lookups + tableFile(work.path(), schema::zafHelp(), topics));
    writeSeed(corpus + QStringLiteral("/help_table/no_topics"), lookups + tableFile(work.path(), schema::zafHelp(), {}));
    return 0;
}
