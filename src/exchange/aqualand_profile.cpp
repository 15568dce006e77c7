/*
 * Builds the name of an AquaLand profile file from a dive ID, and reads such a file's text into a
 * surface interval, a dive time and two lists of sample lines. A first line without the three
 * numbers becomes an ExchangeError.
 */
#include "exchange/aqualand_profile.h"

#include "exchange/exchange_error.h"
#include "exchange/foreign_text.h"

#include <QRegularExpression>
#include <limits>

namespace zaf::exchange {

QString aqualandProfileName(const QString& id)
{
    // The ID must be one to eight letters, digits, underscores or hyphens, so no dot or path
    // separator can reach the file name.
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_-]{1,8}$"));
    if (!safe.match(id).hasMatch())
        return {};
    return QStringLiteral("AQUA0000").left(8 - id.size()) + id + QStringLiteral(".LOG");
}

AqualandProfile parseAqualandProfile(const QString& text, const QString& fileName)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    const QStringList lines = text.split(lineBreak);
    const QStringList first = lines.value(0).split(QLatin1Char(','));
    const auto hours = foreignInteger(first.value(11));
    const auto minutes = foreignInteger(first.value(12));
    const auto diveTime = foreignInteger(first.value(16));
    // The sum is widened to 64 bits so that a huge hour count cannot overflow before the int range
    // check below. -1 marks a missing part.
    const qint64 surface = hours && minutes ? qint64(*hours) * 60 + *minutes : -1;
    if (!hours || !minutes || !diveTime || surface < 0 || surface > std::numeric_limits<int>::max() || *diveTime < 0)
        throw ExchangeError(QStringLiteral("The first line of the profile file %1 does not hold numbers in "
                                           "positions 12, 13 and 17.")
                                .arg(fileName));
    AqualandProfile profile;
    profile.surfaceInterval = int(surface);
    profile.diveTime = *diveTime;
    // Index 1, the unused line, is skipped. The second loop's ++i steps over the blank line that
    // ended the depth samples.
    qsizetype i = 2;
    for (; i < lines.size() && !lines[i].trimmed().isEmpty(); ++i)
        profile.depthSamples.append(lines[i].trimmed());
    for (++i; i < lines.size() && !lines[i].trimmed().isEmpty(); ++i)
        profile.temperatureSamples.append(lines[i].trimmed());
    return profile;
}

} // namespace zaf::exchange
