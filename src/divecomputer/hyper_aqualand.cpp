/*
 * Turns the bytes a Hyper Aqualand watch sends into a DiveComputer record. aqualandDigits makes
 * them a text of hexadecimal digits, and decodeAqualand reads the header fields from fixed digit
 * positions in that text. It then calls aqualandSamples for the sample stream from digit 65 on.
 * Every position counts hexadecimal digits, two per byte.
 */
#include "divecomputer/hyper_aqualand.h"

#include <QDate>
#include <QTime>

namespace zaf::divecomputer {
namespace {

/// Digits first … last (1-based, inclusive) read as a decimal number; 0 when they are not one.
int number(const QString& digits, int first, int last)
{
    bool ok = false;
    // Converts the 1-based inclusive bounds: number(d, 19, 20) takes the digits at indexes 18 and
    // 19. A field holding A…F, or an empty one, fails the decimal parse and gives 0.
    const int value = digits.mid(first - 1, last - first + 1).toInt(&ok, 10);
    return ok ? value : 0;
}


} // namespace

QString aqualandDigits(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.left(kAqualandCapacity).toHex().toUpper());
}

AqualandSamples aqualandSamples(const QString& digits)
{
    AqualandSamples samples;
    QVector<int>* into = &samples.depth;
    QString group;
    // Index 64 is digit 65; the digits before it are the header that decodeAqualand reads.
    for (qsizetype i = 64; i < digits.size(); ++i) {
        const QChar c = digits.at(i);
        if (c == QLatin1Char('E') || c == QLatin1Char('F')) {
            group.clear();
            // Only an E directly followed by F switches to temperature, and there is no way back.
            // The F is skipped so it does not clear the group a second time.
            if (c == QLatin1Char('E') && i + 1 < digits.size() && digits.at(i + 1) == QLatin1Char('F')) {
                into = &samples.temperature;
                ++i;
            }
            continue;
        }
        group += c;
        if (group.size() < 3)
            continue;
        bool ok = false;
        const int value = group.toInt(&ok, 10);
        group.clear();
        // A group with a hex letter fails the decimal parse and is dropped, so "12A456" yields
        // only 456.
        if (ok)
            into->append(value);
    }
    return samples;
}

AqualandDive decodeAqualand(const QString& digits, const QString& supportAddress)
{
    AqualandDive dive;
    DiveComputerRecord& r = dive.record;
    const QString units = digits.mid(8, 2);
    dive.knownUnits = units == QLatin1String("A6") || units == QLatin1String("AD");
    const bool metric = units == QLatin1String("AD");
    // The first four bytes (8 digits) follow the prefix: digits "1A2B3C4D…" give "011A2B3C4D".
    r.diveStamp = QStringLiteral("01") + digits.left(8);
    r.computerType = 1;
    r.format = units;
    r.diveNumber = number(digits, 19, 20);

    const int year = number(digits, 11, 14), month = number(digits, 15, 16), day = number(digits, 17, 18);
    const int hour = number(digits, 21, 22), minute = number(digits, 23, 24), second = number(digits, 25, 26);
    const QDate date(year, month, day);
    const QTime start(hour, minute, second);
    const QTime end(number(digits, 27, 28), number(digits, 29, 30), number(digits, 31, 32));
    if (date.isValid() && start.isValid() && end.isValid()) {
        // Times become day counts from 30 December 1899, with the time of day as a fraction:
        // 2000-01-01 at 12:00 is 36526 + 0.5 = 36526.5.
        const double day0 = double(QDate(1899, 12, 30).daysTo(date));
        r.startTime = day0 + start.msecsSinceStartOfDay() / 86400000.0;
        r.endTime = day0 + end.msecsSinceStartOfDay() / 86400000.0;
    } else {
        r.startTime = 0;
        r.endTime = 0;
        dive.dateError = QStringLiteral("There was an error getting the Start Date and Time.\r") + QString::number(month)
                         + QLatin1Char('/') + QString::number(day) + QLatin1Char('/') + QString::number(year)
                         + QLatin1Char(' ') + QString::number(hour) + QLatin1Char(':') + QString::number(minute)
                         + QLatin1Char(':') + QString::number(second) + QStringLiteral("\rPlease report this full error message to ")
                         + supportAddress;
    }
    // The first digit pair counts sixty each: "01" then "30" give 90.
    r.surfaceInterval = number(digits, 33, 34) * 60 + number(digits, 35, 36);
    double maxDepth = number(digits, 37, 39);
    double avgDepth = number(digits, 43, 45);
    r.diveTime = number(digits, 46, 48);

    const AqualandSamples samples = aqualandSamples(digits);
    QStringList depthLines, tempLines;
    for (int v : samples.depth)
        if (v > 0)
            depthLines << QString::number(v);
    // Without samples the range stays at its starting values (200 and -100). With samples
    // it is theirs alone: a metric watch counts tenths, so 23.1 °C is 231, and a minimum
    // that started from 200 would never come down to it.
    double warmest = -100, coldest = 200;
    bool sampled = false;
    for (int v : samples.temperature) {
        if (v <= 0)
            continue;
        tempLines << QString::number(v);
        warmest = std::max(warmest, double(v));
        // The first positive sample replaces the starting 200 outright; later samples can only
        // lower it.
        coldest = sampled ? std::min(coldest, double(v)) : double(v);
        sampled = true;
    }
    r.depthLog = joinProfileLines(depthLines);
    r.tempLog = joinProfileLines(tempLines);
    // The metric watch counts tenths of a meter and of a degree.
    const double scale = metric ? 10.0 : 1.0;
    // On an "AD" watch a read value of 231 becomes 23.1; under any other unit code the values stay
    // as read.
    r.maxDepth = maxDepth / scale;
    r.avgDepth = avgDepth / scale;
    r.minTemp = coldest / scale;
    r.maxTemp = warmest / scale;
    return dive;
}

} // namespace zaf::divecomputer
