// The date reader: whatever a diver types either is no date or is a date-time that every
// form the program shows it in reads back as the same day count. The first byte picks the
// regional short date pattern; past the known ones the first line is taken as the pattern.

#include "core/day_count.h"
#include "core/regional_settings.h"
#include "fuzz_check.h"

#include <cmath>
#include <cstring>

namespace {

const char* const kShortDatePatterns[] = {"M/d/yyyy", "dd.MM.yyyy", "yyyy-MM-dd", "d/M/yy", "dd/MM/yyyy", "MM-dd-yy"};
constexpr size_t kPatternCount = sizeof kShortDatePatterns / sizeof *kShortDatePatterns;

bool same(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void expectReadBack(const QString& shown, double value)
{
    const std::optional<double> again = zaf::parseDayCount(shown);
    FUZZ_CHECK(again && same(*again, value),
               shown + " read back as " + (again ? QString::number(*again, 'g', 17) : QStringLiteral("nothing")) +
                   ", not " + QString::number(value, 'g', 17));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    QString text = zaf::fuzz::textOf(data + 1, size - 1);
    zaf::RegionalSettings settings;
    bool knownPattern = data[0] < kPatternCount;
    if (knownPattern) {
        settings.shortDateFormat = QString::fromLatin1(kShortDatePatterns[data[0]]);
    } else {
        const qsizetype end = text.indexOf(QLatin1Char('\n'));
        settings.shortDateFormat = text.left(end < 0 ? 0 : end);
        text = end < 0 ? text : text.mid(end + 1);
    }
    zaf::setRegionalSettings(settings);

    const std::optional<double> value = zaf::parseDayCount(text);
    if (!value)
        return 0;
    FUZZ_CHECK(std::isfinite(*value), text);
    const QDateTime at = zaf::fromDayCount(*value);
    FUZZ_CHECK(at.date().isValid() && at.time().isValid(), text);
    FUZZ_CHECK(same(zaf::toDayCount(at), *value), text);

    // A diver types whole seconds at most, so every form with seconds reads back exactly.
    expectReadBack(zaf::formatDayCount(*value, QStringLiteral("yyyy-mm-dd hh:nn:ss")), *value);
    expectReadBack(zaf::formatDayCount(*value, QStringLiteral("mmmm d, yyyy h:nn:ss AM/PM")), *value);
    expectReadBack(zaf::formatDayCount(*value, QStringLiteral("mmm dd, yyyy hh:nn:ss")), *value);
    const bool yearFits = !settings.shortDateFormat.contains(QLatin1String("yyyy"))
                              ? at.date().year() >= 1950 && at.date().year() <= 2049
                              : true;
    if (knownPattern && yearFits)
        expectReadBack(zaf::shortDateText(*value) + zaf::formatDayCount(*value, QStringLiteral(" hh:nn:ss")), *value);
    return 0;
}
