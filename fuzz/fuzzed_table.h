#pragma once

// A table file made of the fuzzer's bytes, opened as the program opens its tables: with the
// layout the program expects. Shared by the targets of the table files.

#include "fuzz_check.h"
#include "store/engine/errors.h"
#include "store/engine/sqlite_file.h"
#include "store/engine/table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace zaf::fuzz {

/// Writes `bytes` as the file of a table of layout `def` (its log files gone) and opens it.
/// Null when the table refuses the file; a refusal must say why and keep no hold on the file.
inline std::unique_ptr<store::Table> openFuzzedTable(const store::TableDef& def, const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(def.name);
    const QString fileName = path + QStringLiteral(".DB");
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        QFile::remove(fileName + QLatin1String(suffix));
    {
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    auto table = std::make_unique<store::Table>(def.name);
    table->setPath(path);
    table->setDefinition(def);
    try {
        table->open();
    } catch (const store::DatabaseError& e) {
        FUZZ_CHECK(!e.message().isEmpty(), "a refusal without a reason");
        FUZZ_CHECK(!table->isOpen(), "refused but open");
        FUZZ_CHECK(!store::SqliteFile::isOpen(fileName), "a refused table file is still held open");
        return nullptr;
    }
    return table;
}

/// The field's value is of the kind its type promises (or empty).
inline void checkValueKind(store::Field& field)
{
    const QVariant v = field.value();
    if (!v.isValid())
        return;
    int expected = QMetaType::UnknownType;
    switch (field.type()) {
    case store::FieldType::Text:
    case store::FieldType::Memo:
    case store::FieldType::FMemo:
        expected = QMetaType::QString;
        break;
    case store::FieldType::Int32:
    case store::FieldType::Int16:
    case store::FieldType::AutoInc:
        expected = QMetaType::LongLong;
        break;
    case store::FieldType::Logical:
        expected = QMetaType::Bool;
        break;
    default:
        expected = QMetaType::Double;
        break;
    }
    FUZZ_CHECK(v.typeId() == expected, QStringLiteral("%1 holds a %2").arg(field.name(), QLatin1String(v.typeName())));
    (void)field.asString();
    (void)field.displayText();
}

} // namespace zaf::fuzz
