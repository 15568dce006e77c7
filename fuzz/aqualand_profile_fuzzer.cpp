// The AquaLand Graph profile reader: a file is refused with a message naming it, or gives
// a surface interval and dive time that are not negative and samples without blank lines.

#include "exchange/aqualand_profile.h"
#include "exchange/exchange_error.h"
#include "exchange/foreign_text.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = zaf::exchange::decodeForeignText(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    try {
        const auto profile = zaf::exchange::parseAqualandProfile(text, QStringLiteral("AQUA0007.LOG"));
        FUZZ_CHECK(profile.surfaceInterval >= 0 && profile.diveTime >= 0, "negative minutes");
        for (const QString& line : profile.depthSamples + profile.temperatureSamples)
            FUZZ_CHECK(!line.isEmpty(), "blank sample");
    } catch (const zaf::exchange::ExchangeError& e) {
        FUZZ_CHECK(e.message().contains(QLatin1String("AQUA0007.LOG")), e.message());
    }
    // The file name made from any ID stays inside its directory.
    const QString name = zaf::exchange::aqualandProfileName(text.left(12));
    FUZZ_CHECK(!name.contains(QLatin1Char('/')) && !name.contains(QLatin1String("..")), name);
    return 0;
}
