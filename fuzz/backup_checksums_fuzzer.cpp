// The list of table sums a backup keeps beside its files, as a restore reads it back from
// a backup directory that anything may have touched: every sum it takes names a plain file
// name, and writing the sums out again and reading them back gives the very same sums.

#include "fuzz_check.h"
#include "store/upkeep/backup_checksums.h"

namespace sums = zaf::store::backup_checksums;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QHash<QString, sums::Sum> read = sums::parse(bytes);
    for (auto it = read.cbegin(); it != read.cend(); ++it) {
        FUZZ_CHECK(!it.key().isEmpty(), "a sum without a name");
        FUZZ_CHECK(!it.key().contains(QLatin1Char(' ')) && !it.key().contains(QLatin1Char('\n')), it.key());
        FUZZ_CHECK(it.value().size >= 0, it.key());
    }
    const QByteArray written = sums::format(read);
    FUZZ_CHECK(sums::parse(written) == read, QString::fromUtf8(written));
    return 0;
}
