/*
 * Reads one dive from the comma-ended values of a ".wgm" text into a WgmDive, and builds the
 * dive's comment and profile texts and its identifier from a file name. parseWgm strips all line
 * breaks, hands the text to WgmValues and reads fields at the fixed 1-based positions of WgmValue.
 * WgmValues converts each value and throws ExchangeError naming the position and the file at the
 * first one that does not convert. The sample counts are checked against the capacity and against
 * the number of values before any sample is read.
 */
#include "exchange/wgm_file.h"

#include "exchange/exchange_error.h"
#include "exchange/foreign_text.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace zaf::exchange {

namespace {

// Positions (from 1) of the values the file holds.
enum WgmValue {
    // Positions 5, 7 and 27 are never read, and neither is DiveSeconds, since the dive time comes
    // from hours and minutes only. Each time takes consecutive positions after its first.
    // FirstSample follows TempCount, so depth samples begin at 38 and temperature samples follow
    // them.
    Unit = 1, Year, Month, Day, DiveNumber = 6, Buddy = 8, Location, Weather, Memo, AirTemp,
    StartHour, StartMinute, StartSecond, EndHour, EndMinute, EndSecond, SurfaceHours, SurfaceMinutes,
    DiveHours, DiveMinutes, DiveSeconds, AverageDepth, MaximumDepth, MinimumTemp,
    FirstArticle = 28, DepthCount = 36, TempCount, FirstSample
};

class WgmValues {
public:
    // Example: "M,2," splits into M, 2 and an empty text, and that empty text is removed. A text
    // with no comma at all leaves no values.
    WgmValues(const QString& text, const QString& fileName)
        : m_values(text.split(QLatin1Char(','))), m_fileName(fileName)
    {
        // Every value is followed by ","; what follows the last one is no value.
        m_values.removeLast();
    }

    qsizetype count() const { return m_values.size(); }
    // Positions count from 1; a position past the end reads as an empty text rather than failing
    // here.
    QString text(int position) const { return m_values.value(position - 1); }
    QString trimmed(int position) const { return text(position).trimmed(); }

    // Throws through fail for a blank or non-numeric value, so a missing position ends the import;
    // integer below does the same.
    double number(int position) const
    {
        const auto value = foreignNumber(text(position));
        if (!value)
            fail(position);
        return *value;
    }
    int integer(int position) const
    {
        const auto value = foreignInteger(text(position));
        if (!value)
            fail(position);
        return *value;
    }
    // Reads hour, minute and second from three consecutive positions. A combination QTime rejects,
    // such as 25:00:00, fails at the hour's position.
    QTime time(int hour) const
    {
        const QTime value(integer(hour), integer(hour + 1), integer(hour + 2));
        if (!value.isValid())
            fail(hour);
        return value;
    }
    /// Hours and minutes as minutes.
    int minutes(int hours) const
    {
        // Computed in 64 bits so that large hours cannot overflow before the range check. For
        // example, 1 hour 30 gives 90, while a negative total or one above int's maximum fails.
        const qint64 value = qint64(integer(hours)) * 60 + integer(hours + 1);
        if (value < 0 || value > std::numeric_limits<int>::max())
            fail(hours);
        return int(value);
    }
    [[noreturn]] void fail(int position) const
    {
        // The quoted value is cut to 40 characters, which keeps the message short for a damaged
        // file.
        throw ExchangeError(QStringLiteral("The AquaLand Graph file %1 cannot be imported: value %2 (\"%3\") "
                                           "is not a valid number, date or time.")
                                .arg(m_fileName)
                                .arg(position)
                                .arg(text(position).left(40)));
    }

private:
    QStringList m_values;
    QString m_fileName;
};

} // namespace

QString WgmDive::comments() const
{
    // parseWgm always stores four pairs, and every pair is added even when article and content are
    // blank. A dive with four blank pairs therefore still gets four " - " lines after the memo,
    // each introduced by a carriage return alone.
    QString text = memo;
    for (int i = 0; i < articles.size(); ++i)
        text += QLatin1Char('\r') + articles[i] + QStringLiteral(" - ") + contents.value(i);
    return text;
}

QString WgmDive::profileText(const QVector<double>& samples)
{
    QStringList lines;
    // Samples of 0 or below are skipped, and the lines are joined without a trailing "\r\n".
    for (double sample : samples)
        if (sample > 0)
            lines.append(sampleText(sample));
    return lines.join(QStringLiteral("\r\n"));
}

WgmDive parseWgm(const QString& text, const QString& fileName)
{
    // Line breaks are removed, not turned into separators, so only commas divide values and a
    // value broken across lines joins back together.
    static const QRegularExpression lineBreaks(QStringLiteral("[\r\n]"));
    QString joined = text;
    joined.remove(lineBreaks);
    const WgmValues values(joined, fileName);
    const auto refuse = [&](const QString& why) {
        throw ExchangeError(QStringLiteral("The AquaLand Graph file %1 cannot be imported: %2").arg(fileName, why));
    };
    // At least 37 values must be present so that both sample counts can be read.
    if (values.count() < TempCount)
        refuse(QStringLiteral("it ends before its sample counts."));

    WgmDive dive;
    const QString unit = values.trimmed(Unit);
    if (unit == QLatin1String("F"))
        dive.unitCode = QStringLiteral("A6");
    else if (unit == QLatin1String("M"))
        dive.unitCode = QStringLiteral("AD");
    else
        refuse(QStringLiteral("its unit \"%1\" is neither F nor M.").arg(unit.left(20)));

    dive.date = QDate(values.integer(Year), values.integer(Month), values.integer(Day));
    if (!dive.date.isValid())
        refuse(QStringLiteral("its date (year %1, month %2, day %3) is not a valid date.")
                   .arg(values.trimmed(Year).left(10), values.trimmed(Month).left(10), values.trimmed(Day).left(10)));
    dive.diveNumber = values.integer(DiveNumber);
    dive.buddy = values.trimmed(Buddy);
    dive.location = values.trimmed(Location);
    dive.weather = values.trimmed(Weather);
    dive.memo = values.trimmed(Memo);
    dive.airTemperature = foreignNumber(values.text(AirTemp));
    dive.start = values.time(StartHour);
    dive.end = values.time(EndHour);
    dive.surfaceInterval = values.minutes(SurfaceHours);
    dive.diveTime = values.minutes(DiveHours);
    // A metric file holds the depths and the minimum temperature in tenths, so 185 reads as 18.5
    // m. The air temperature and the samples are kept unscaled.
    const double scale = dive.metric() ? 10.0 : 1.0;
    dive.averageDepth = values.number(AverageDepth) / scale;
    dive.maximumDepth = values.number(MaximumDepth) / scale;
    dive.minimumTemperature = values.number(MinimumTemp) / scale;
    for (int pair = 0; pair < 4; ++pair) {
        dive.articles.append(values.trimmed(FirstArticle + 2 * pair));
        dive.contents.append(values.trimmed(FirstArticle + 2 * pair + 1));
    }

    const int depthCount = values.integer(DepthCount);
    const int tempCount = values.integer(TempCount);
    // A negative count fails at its own position, the depth count taking precedence.
    if (depthCount < 0 || tempCount < 0)
        values.fail(depthCount < 0 ? DepthCount : TempCount);
    if (depthCount > WgmSampleCapacity || tempCount > WgmSampleCapacity)
        refuse(QStringLiteral("it holds %1 depth and %2 temperature samples; at most %3 of each can be imported.")
                   .arg(depthCount)
                   .arg(tempCount)
                   .arg(WgmSampleCapacity));
    // The last sample sits at position TempCount plus both counts: 2 depth and 1 temperature
    // samples occupy positions 38 to 40, so 40 values are needed.
    if (values.count() < TempCount + depthCount + tempCount)
        refuse(QStringLiteral("it ends after %1 of its %2 samples.")
                   .arg(values.count() - TempCount)
                   .arg(depthCount + tempCount));
    for (int i = 0; i < depthCount; ++i)
        dive.depthSamples.append(values.number(FirstSample + i));
    for (int i = 0; i < tempCount; ++i)
        dive.temperatureSamples.append(values.number(FirstSample + depthCount + i));
    return dive;
}

QString wgmDiveStamp(const QString& filePath)
{
    // Only the name counts. It is cut at its first dot and its last 8 characters are kept:
    // "abcdefghij.wgm" gives "cdefghij", "ab.c.wgm" gives "ab", and a name without a dot is used
    // whole.
    const QString name = QFileInfo(filePath).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? name : name.left(dot);
    return base.right(8);
}

} // namespace zaf::exchange
