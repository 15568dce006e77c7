// The Paradox table reader over damaged tables and memo files: it opens or refuses with a
// message, and reads every record or refuses it, without crashing. The first two bytes give
// how much of the rest is the table; the remainder is its memo file.

#include "fuzz_check.h"
#include "store/upkeep/paradox_table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

void writeFile(const QString& path, const uint8_t* data, size_t size)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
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
    try {
        const auto px = zaf::store::ParadoxTable::open(table);
        const int records = std::min(px->recordCount(), 200);
        for (int i = 0; i < records; ++i) {
            try {
                const QVariantList values = px->record(i);
                FUZZ_CHECK(values.size() == px->fields().size(), QString::number(values.size()));
            } catch (const zaf::store::ParadoxError& e) {
                FUZZ_CHECK(!e.message().isEmpty(), "empty message");
            }
        }
    } catch (const zaf::store::ParadoxError& e) {
        FUZZ_CHECK(!e.message().isEmpty(), "empty message");
    }
    return 0;
}
