// The dive exchange file reader: any bytes are read or refused with a message, never
// more. What it reads, written back, reads again without a refusal, a skipped dive or a bad
// value, and writes the very same file: reading and writing agree on every dive.

#include "exchange/exchange_error.h"
#include "exchange/uddf_reader.h"
#include "exchange/uddf_writer.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    zaf::exchange::UddfRead first;
    try {
        first = zaf::exchange::readUddf(bytes, QStringLiteral("fuzz.uddf"));
    } catch (const zaf::exchange::ExchangeError& e) {
        FUZZ_CHECK(e.message().contains(QStringLiteral("fuzz.uddf")), e.message());
        return 0;
    }
    const QDateTime written(QDate(2021, 1, 1), QTime(12, 0));
    first.log.equipment.clear(); // written, never read
    const QByteArray once = zaf::exchange::uddfText(first.log, written);
    zaf::exchange::UddfRead second;
    try {
        second = zaf::exchange::readUddf(once, QStringLiteral("again.uddf"));
    } catch (const zaf::exchange::ExchangeError& e) {
        FUZZ_CHECK(false, e.message() + QStringLiteral("\n") + QString::fromUtf8(once));
    }
    FUZZ_CHECK(second.skippedDives.isEmpty(), second.skippedDives.join(QStringLiteral("; ")));
    FUZZ_CHECK(second.badValues == 0, second.firstBadValue);
    FUZZ_CHECK(second.log.dives.size() == first.log.dives.size(), QString::number(second.log.dives.size()));
    const QByteArray twice = zaf::exchange::uddfText(second.log, written);
    FUZZ_CHECK(twice == once, QString::fromUtf8(once) + QStringLiteral("\n---\n") + QString::fromUtf8(twice));
    return 0;
}
