// The number reader: whatever a diver types either is no number or is a finite number
// whose shown text reads back as a number that shows the same. The first byte picks the
// decimal separator.

#include "core/number_format.h"
#include "core/regional_settings.h"
#include "fuzz_check.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    zaf::RegionalSettings settings;
    settings.decimalSeparator = (data[0] & 1) ? QLatin1Char(',') : QLatin1Char('.');
    zaf::setRegionalSettings(settings);
    const QString text = zaf::fuzz::textOf(data + 1, size - 1);

    const std::optional<double> value = zaf::textToFloat(text);
    if (!value)
        return 0;
    FUZZ_CHECK(std::isfinite(*value), text);

    const QString shown = zaf::floatToText(*value);
    const std::optional<double> again = zaf::textToFloat(shown);
    FUZZ_CHECK(again.has_value(), shown);
    FUZZ_CHECK(zaf::floatToText(*again) == shown, shown + " / " + zaf::floatToText(*again));
    // Fifteen significant digits keep a number to within a part in 10^14.
    FUZZ_CHECK(std::fabs(*again - *value) <= std::fabs(*value) * 1e-14, shown);

    for (const char* pattern : {"####0.##", "####.####", "0.0"}) {
        const QString fixed = zaf::formatFloat(*value, QString::fromLatin1(pattern));
        FUZZ_CHECK(zaf::textToFloat(fixed).has_value(), fixed);
    }
    FUZZ_CHECK(!zaf::formatMoney(*value).isEmpty(), text);
    return 0;
}
