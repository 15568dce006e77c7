// The Paradox table reader over damaged tables and memo files: it opens or refuses with a
// message naming the table, and reads every record or refuses it. A record read has a value
// of the documented kind for each field (or none), texts no longer than their field, and
// reads the same the second time. The first two bytes give how much of the rest is the
// table; the remainder is its memo file.

#include "fuzz_check.h"
#include "store/upkeep/paradox_table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>

namespace {

using zaf::store::ParadoxField;
using zaf::store::ParadoxType;

void writeFile(const QString& path, const uint8_t* data, size_t size)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
}

/// The kind of value the reader promises for a field type.
int kindOf(ParadoxType type)
{
    switch (type) {
    case ParadoxType::Alpha:
    case ParadoxType::Memo:
    case ParadoxType::FormattedMemo:
        return QMetaType::QString;
    case ParadoxType::Short:
    case ParadoxType::Long:
    case ParadoxType::AutoInc:
        return QMetaType::LongLong;
    case ParadoxType::Number:
    case ParadoxType::Currency:
    case ParadoxType::Bcd:
        return QMetaType::Double;
    case ParadoxType::Date:
        return QMetaType::QDate;
    case ParadoxType::Time:
        return QMetaType::QTime;
    case ParadoxType::Timestamp:
        return QMetaType::QDateTime;
    case ParadoxType::Logical:
        return QMetaType::Bool;
    default:
        return QMetaType::QByteArray;
    }
}

void checkRecord(const zaf::store::ParadoxTable& px, int index)
{
    QVariantList values;
    try {
        values = px.record(index);
    } catch (const zaf::store::ParadoxError& e) {
        // The message names the table, or its memo file beside it.
        FUZZ_CHECK(e.message().contains(QFileInfo(px.path()).absolutePath()), e.message());
        return;
    }
    FUZZ_CHECK(values.size() == px.fields().size(), QString::number(values.size()));
    for (qsizetype i = 0; i < values.size(); ++i) {
        const ParadoxField& field = px.fields()[i];
        const QVariant& v = values[i];
        if (!v.isValid())
            continue;
        FUZZ_CHECK(v.typeId() == kindOf(field.type),
                   QStringLiteral("%1 (type %2) read as %3").arg(field.name).arg(int(field.type)).arg(QLatin1String(v.typeName())));
        if (field.type == ParadoxType::Alpha)
            FUZZ_CHECK(v.toString().size() <= field.length, field.name);
    }
    const QVariantList again = px.record(index);
    bool same = again.size() == values.size();
    for (qsizetype i = 0; same && i < values.size(); ++i)
        same = again[i] == values[i]
            || (values[i].typeId() == QMetaType::Double && std::isnan(values[i].toDouble()) && std::isnan(again[i].toDouble()));
    FUZZ_CHECK(same, QStringLiteral("record %1 reads differently the second time").arg(index));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    if (size < 2)
        return 0;
    const size_t tableSize = std::min<size_t>(size - 2, size_t(data[0]) << 8 | data[1]);
    const QString table = QDir(dir.path()).filePath(QStringLiteral("fuzz.db"));
    writeFile(table, data + 2, tableSize);
    writeFile(QDir(dir.path()).filePath(QStringLiteral("fuzz.mb")), data + 2 + tableSize, size - 2 - tableSize);
    std::unique_ptr<zaf::store::ParadoxTable> px;
    try {
        px = zaf::store::ParadoxTable::open(table);
    } catch (const zaf::store::ParadoxError& e) {
        FUZZ_CHECK(e.message().contains(table), e.message());
        return 0;
    }
    FUZZ_CHECK(px->recordCount() >= 0, QString::number(px->recordCount()));
    for (const ParadoxField& field : px->fields()) {
        FUZZ_CHECK(field.length > 0 && field.length <= 255, field.name);
        FUZZ_CHECK(px->fieldIndex(field.name) >= 0, field.name);
    }
    FUZZ_CHECK(!px->fields().isEmpty(), "a table without fields");
    const int records = std::min(px->recordCount(), 200);
    for (int i = 0; i < records; ++i)
        checkRecord(*px, i);
    return 0;
}
