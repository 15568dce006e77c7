// The ".wgm" reader: a file either is refused with a message naming it or gives a dive with
// a known unit, a real date and times, exactly the samples its counts promise, of finite
// values. Written out again as a ".wgm" file, the dive reads back the same; each profile
// line stored for it reads back as its sample.

#include "core/number_format.h"
#include "exchange/exchange_error.h"
#include "exchange/foreign_text.h"
#include "exchange/wgm_file.h"
#include "fuzz_check.h"

#include <cmath>

namespace {

using zaf::exchange::WgmDive;
using zaf::exchange::sampleText;

bool near(double a, double b)
{
    // A sample is written with fifteen significant digits.
    return std::abs(a - b) <= 1e-14 * std::max(std::abs(a), std::abs(b));
}

bool nearAll(const QVector<double>& a, const QVector<double>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!near(a[i], b[i]))
            return false;
    return true;
}

/// The dive as a ".wgm" file holds it, every value followed by ",".
QString wgmText(const WgmDive& dive)
{
    const double scale = dive.metric() ? 10.0 : 1.0;
    const auto n = [](qint64 v) { return QString::number(v); };
    QStringList values{dive.metric() ? QStringLiteral("M") : QStringLiteral("F"),
                       n(dive.date.year()), n(dive.date.month()), n(dive.date.day()), QStringLiteral("0"),
                       n(dive.diveNumber), QStringLiteral("0"), dive.buddy, dive.location, dive.weather, dive.memo,
                       dive.airTemperature ? sampleText(*dive.airTemperature) : QString(),
                       n(dive.start.hour()), n(dive.start.minute()), n(dive.start.second()),
                       n(dive.end.hour()), n(dive.end.minute()), n(dive.end.second()),
                       n(dive.surfaceInterval / 60), n(dive.surfaceInterval % 60),
                       n(dive.diveTime / 60), n(dive.diveTime % 60), QStringLiteral("0"),
                       sampleText(dive.averageDepth * scale), sampleText(dive.maximumDepth * scale),
                       sampleText(dive.minimumTemperature * scale), QStringLiteral("0")};
    for (int i = 0; i < 4; ++i)
        values << dive.articles[i] << dive.contents[i];
    values << n(dive.depthSamples.size()) << n(dive.temperatureSamples.size());
    for (double s : dive.depthSamples)
        values << sampleText(s);
    for (double s : dive.temperatureSamples)
        values << sampleText(s);
    return values.join(QLatin1Char(',')) + QLatin1Char(',');
}

void checkProfile(const QVector<double>& samples)
{
    const QString text = WgmDive::profileText(samples);
    const QStringList lines = text.isEmpty() ? QStringList() : text.split(QStringLiteral("\r\n"));
    qsizetype line = 0;
    for (double sample : samples) {
        if (sample <= 0)
            continue;
        FUZZ_CHECK(line < lines.size(), text);
        const auto back = zaf::textToFloat(lines[line++]);
        FUZZ_CHECK(back && near(*back, sample), lines[line - 1]);
    }
    FUZZ_CHECK(line == lines.size(), text);
}

void checkSame(const WgmDive& a, const WgmDive& b)
{
    FUZZ_CHECK(a.unitCode == b.unitCode && a.date == b.date && a.diveNumber == b.diveNumber, b.unitCode);
    FUZZ_CHECK(a.buddy == b.buddy && a.location == b.location && a.weather == b.weather && a.memo == b.memo, b.memo);
    FUZZ_CHECK(a.airTemperature.has_value() == b.airTemperature.has_value()
                   && (!a.airTemperature || near(*a.airTemperature, *b.airTemperature)),
               "air temperature");
    FUZZ_CHECK(a.start == b.start && a.end == b.end, "times");
    FUZZ_CHECK(a.surfaceInterval == b.surfaceInterval && a.diveTime == b.diveTime, "intervals");
    // A metric depth is read in tenths and divided: written back times ten, the last bit may differ.
    const auto close = [](double x, double y) { return std::abs(x - y) <= 1e-13 * std::max(std::abs(x), std::abs(y)); };
    FUZZ_CHECK(close(a.averageDepth, b.averageDepth) && close(a.maximumDepth, b.maximumDepth)
                   && close(a.minimumTemperature, b.minimumTemperature),
               "depths");
    FUZZ_CHECK(a.articles == b.articles && a.contents == b.contents, "articles");
    FUZZ_CHECK(nearAll(a.depthSamples, b.depthSamples) && nearAll(a.temperatureSamples, b.temperatureSamples), "samples");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = zaf::exchange::decodeForeignText(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    WgmDive dive;
    try {
        dive = zaf::exchange::parseWgm(text, QStringLiteral("fuzz.wgm"));
    } catch (const zaf::exchange::ExchangeError& e) {
        FUZZ_CHECK(e.message().contains(QLatin1String("fuzz.wgm")), e.message());
        return 0;
    }
    FUZZ_CHECK(dive.unitCode == QLatin1String("A6") || dive.unitCode == QLatin1String("AD"), dive.unitCode);
    FUZZ_CHECK(dive.date.isValid() && dive.start.isValid() && dive.end.isValid(), "date or time");
    FUZZ_CHECK(dive.depthSamples.size() <= zaf::exchange::WgmSampleCapacity, "depth samples");
    FUZZ_CHECK(dive.temperatureSamples.size() <= zaf::exchange::WgmSampleCapacity, "temperature samples");
    FUZZ_CHECK(dive.articles.size() == 4 && dive.contents.size() == 4, "articles");
    FUZZ_CHECK(dive.surfaceInterval >= 0 && dive.diveTime >= 0, "negative minutes");
    for (double v : dive.depthSamples + dive.temperatureSamples)
        FUZZ_CHECK(std::isfinite(v), "a sample that is no number");
    checkProfile(dive.depthSamples);
    checkProfile(dive.temperatureSamples);
    (void)dive.comments();

    // A metric value near the largest double may not survive being written back in tenths.
    const double scale = dive.metric() ? 10.0 : 1.0;
    if (!std::isfinite(dive.averageDepth * scale) || !std::isfinite(dive.maximumDepth * scale)
        || !std::isfinite(dive.minimumTemperature * scale))
        return 0;
    const QString written = wgmText(dive);
    try {
        checkSame(dive, zaf::exchange::parseWgm(written, QStringLiteral("again.wgm")));
    } catch (const zaf::exchange::ExchangeError& e) {
        FUZZ_CHECK(false, QStringLiteral("the dive written again is refused: %1 (%2)").arg(e.message(), written.left(300)));
    }
    return 0;
}
