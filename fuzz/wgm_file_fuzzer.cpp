// The ".wgm" reader: a file either is refused with a message naming it or gives a dive with
// a known unit, a real date and times, and no more samples than a file may hold.

#include "exchange/exchange_error.h"
#include "exchange/foreign_text.h"
#include "exchange/wgm_file.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = zaf::exchange::decodeForeignText(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    try {
        const zaf::exchange::WgmDive dive = zaf::exchange::parseWgm(text, QStringLiteral("fuzz.wgm"));
        FUZZ_CHECK(dive.unitCode == QLatin1String("A6") || dive.unitCode == QLatin1String("AD"), dive.unitCode);
        FUZZ_CHECK(dive.date.isValid() && dive.start.isValid() && dive.end.isValid(), "date or time");
        FUZZ_CHECK(dive.depthSamples.size() <= zaf::exchange::WgmSampleCapacity, "depth samples");
        FUZZ_CHECK(dive.temperatureSamples.size() <= zaf::exchange::WgmSampleCapacity, "temperature samples");
        FUZZ_CHECK(dive.articles.size() == 4 && dive.contents.size() == 4, "articles");
        (void)zaf::exchange::WgmDive::profileText(dive.depthSamples);
        (void)dive.comments();
    } catch (const zaf::exchange::ExchangeError& e) {
        FUZZ_CHECK(e.message().contains(QLatin1String("fuzz.wgm")), e.message());
    }
    return 0;
}
