/*
 * Converts a DiveComputer record's text logs into samples and events for the exchange format, and
 * converts them back. profileOfRecord picks a reader by the model's protocol; each reader parses
 * its own line layout into samples in SI units. profileLogOf does the reverse, resampling depths
 * at one regular interval into log lines and appending each event's notes. eventsOfNotes and
 * notesOfEvent share the alarm table and the bookmark constants, so alarms and bookmarks keep
 * their meaning across the round trip.
 */
#include "exchange/uddf_profile.h"

#include "core/dive_computer_models.h"
#include "core/number_format.h"
#include "core/regional_settings.h"
#include "divecomputer/profile_text.h"
#include "exchange/uddf_units.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace zaf::exchange {

using calc::Quantity;
using divecomputer::Protocol;

namespace {

// A bookmark with words is written as this prefix followed by the words; a bookmark without words
// is written as kBookmarkCode alone.
const QString kBookmarkPrefix = QStringLiteral("Bookmark: ");
const QString kBookmarkCode = QStringLiteral("124");

/// The computer's event codes that are alarms of the format, and the code an alarm comes
/// back as (a slow ascent and the ascent time both are ascent alarms).
struct AlarmCode {
    const char* code;
    const char* alarm;
};
// Several codes map to one alarm. notesOfEvent writes the first code listed for an alarm, so "126"
// read in goes back out as "122".
const AlarmCode kAlarmCodes[] = {
    {"122", "ascent"}, {"126", "ascent"}, {"129", "ascent"}, {"125", "surface"}, {"127", "deco"},
};
/// The alarm words the format knows.
const char* const kAlarmWords[] = {"ascent", "breath", "deco", "error", "link", "microbubbles", "rbt", "skincooling", "surface"};

bool isAlarmWord(const QString& word)
{
    return std::any_of(std::begin(kAlarmWords), std::end(kAlarmWords),
                       [&](const char* known) { return word == QLatin1String(known); });
}

// The value is read as metres when metric, otherwise as feet.
float depthSi(double value, bool metric)
{
    return float(toSi(Quantity::Length, value, metric));
}

/// Depth samples and temperature samples, each in time order, as one list in time order;
/// a temperature at a depth sample's time joins that sample.
QVector<UddfSample> merged(const QVector<UddfSample>& depths, const QVector<UddfSample>& temperatures)
{
    QVector<UddfSample> all;
    all.reserve(depths.size() + temperatures.size());
    qsizetype t = 0;
    for (UddfSample sample : depths) {
        for (; t < temperatures.size() && temperatures[t].time < sample.time; ++t)
            all.append(temperatures[t]);
        if (t < temperatures.size() && temperatures[t].time == sample.time)
            sample.temperature = temperatures[t++].temperature;
        all.append(sample);
    }
    for (; t < temperatures.size(); ++t)
        all.append(temperatures[t]);
    return all;
}

/// A Hyper Aqualand log: one value a line, `seconds` apart, "999" a gap; tenths of a metre
/// or °C (`tenths`), or feet and °F. A line that is no number ends it.
QVector<UddfSample> aqualandSamples(const QString& log, int seconds, bool tenths, bool depth)
{
    QVector<UddfSample> samples;
    const QStringList lines = divecomputer::profileLines(log);
    for (qsizetype c = 0; c < lines.size(); ++c) {
        const QString line = lines.at(c).trimmed();
        if (line.isEmpty() || line == QLatin1String("999"))
            continue;
        const std::optional<double> value = textToFloat(line);
        if (!value)
            break;
        UddfSample sample;
        sample.time = float(seconds * c);
        const double inUnits = tenths ? *value / 10 : *value;
        if (depth)
            sample.depth = depthSi(inUnits, tenths);
        else
            sample.temperature = float(toSi(Quantity::Temperature, inUnits, tenths));
        samples.append(sample);
    }
    return samples;
}

RecordProfile aqualandProfile(const QString& format, const QString& depthLog, const QString& tempLog)
{
    const bool tenths = format == QLatin1String("AD") || format == QLatin1String("1");
    const bool feet = format == QLatin1String("A6") || format == QLatin1String("0");
    // A format that is neither tenths nor feet yields an empty profile.
    if (!tenths && !feet)
        return {};
    return {merged(aqualandSamples(depthLog, 5, tenths, true), aqualandSamples(tempLog, 300, tenths, false)), {}};
}

RecordProfile suuntoProfile(const QString& format, int sampleRate, const QString& depthLog)
{
    const bool metric = format == QLatin1String("1");
    // "1" means metric and "0" imperial. Any other format, or a rate of zero or less, yields an
    // empty profile.
    if ((!metric && format != QLatin1String("0")) || sampleRate <= 0)
        return {};
    RecordProfile profile;
    const QStringList lines = divecomputer::profileLines(depthLog);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const divecomputer::NotedLine line = divecomputer::notedLine(lines.at(i));
        // The first line without a depth ends the profile.
        if (!line.depth)
            break;
        const float time = float(double(sampleRate) * double(i));
        profile.samples.append({time, depthSi(*line.depth, metric), NoValue});
        // Notes on a line become events at that line's time.
        profile.events += eventsOfNotes(line.notes, time);
    }
    return profile;
}

RecordProfile matrixMasterProfile(const QString& format, const QString& depthLog)
{
    if (format != QLatin1String("0"))
        return {};
    RecordProfile profile;
    for (const QString& line : divecomputer::profileLines(depthLog)) {
        bool okTime = false, okDepth = false;
        const int minutes = line.section(QLatin1Char('|'), 0, 0).trimmed().toInt(&okTime);
        const int feet = line.section(QLatin1Char('|'), 1, 1).trimmed().toInt(&okDepth);
        // Each line is "minutes|feet"; the first line whose two fields are not both integers ends
        // the profile.
        if (!okTime || !okDepth)
            break;
        profile.samples.append({float(minutes * 60.0), depthSi(feet, false), NoValue});
    }
    return profile;
}

/// The interval most gaps between the samples keep, in whole seconds.
int commonInterval(const QVector<UddfSample>& samples)
{
    QHash<int, int> counts;
    for (qsizetype i = 1; i < samples.size(); ++i) {
        const int gap = int(std::lround(samples[i].time - samples[i - 1].time));
        if (gap > 0)
            ++counts[gap];
    }
    int best = 1, bestCount = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > bestCount || (it.value() == bestCount && it.key() < best)) {
            best = it.key();
            bestCount = it.value();
        }
    return best;
}

/// A depth as a log line writes it: metres to the centimetre in the shortest form with the
/// regional decimal separator (as floatToText writes it, without its cost: a long log has
/// millions of lines), or whole feet.
QString depthText(float metres, bool metric)
{
    if (!metric)
        return QString::number(std::lround(calc::toImperial(Quantity::Length, double(metres))));
    // Rounds to centimetres and drops trailing zeros: 12.345 becomes 1235, written "12.35"; 12.3
    // is written "12.3"; 12.05 is written "12.05".
    const long centimetres = std::lround(double(metres) * 100);
    QString text = QString::number(centimetres / 100);
    if (const long rest = centimetres % 100; rest != 0) {
        text += regionalSettings().decimalSeparator;
        text += QLatin1Char('0' + char(rest / 10));
        if (rest % 10 != 0)
            text += QLatin1Char('0' + char(rest % 10));
    }
    return text;
}

} // namespace

RecordProfile profileOfRecord(int computerType, const QString& format, int sampleRate, const QString& depthLog,
                              const QString& tempLog)
{
    const divecomputer::ModelInfo* model = divecomputer::modelInfo(computerType);
    // An unknown computer type yields an empty profile.
    if (!model)
        return {};
    switch (model->protocol) {
    case Protocol::HyperAqualand: return aqualandProfile(format.trimmed(), depthLog, tempLog);
    case Protocol::SuuntoCobra:
    case Protocol::SuuntoSpyder: return suuntoProfile(format.trimmed(), sampleRate, depthLog);
    case Protocol::MatrixMaster: return matrixMasterProfile(format.trimmed(), depthLog);
    case Protocol::NotAvailable: break;
    }
    return {};
}

ProfileLog profileLogOf(const QVector<UddfSample>& samples, const QVector<UddfEvent>& events, bool metric)
{
    QVector<UddfSample> points;
    for (const UddfSample& sample : samples)
        if (hasValue(sample.depth))
            points.append(sample);
    if (points.isEmpty())
        return {};
    // A surface point at 0 s is added so the log starts at time 0.
    if (points.first().time > 0)
        points.prepend({0, 0, NoValue});
    const double last = points.last().time;
    // The interval is raised until last/interval is at most MaxProfileLines - 1, so the line count
    // stays within MaxProfileLines.
    const int interval = std::max(commonInterval(points), int(std::ceil(last / (MaxProfileLines - 1))));
    const int lines = int(std::lround(last / interval)) + 1;

    QStringList texts;
    texts.reserve(lines);
    qsizetype p = 0;
    for (int k = 0; k < lines; ++k) {
        const double t = double(k) * interval;
        // Moves p to the last point at or before t.
        while (p + 1 < points.size() && points[p + 1].time <= t)
            ++p;
        float depth = points[p].depth;
        // Interpolates linearly: between (10 s, 4 m) and (20 s, 8 m), t = 15 gives 6 m.
        if (p + 1 < points.size() && points[p + 1].time > points[p].time && t > points[p].time) {
            const double share = (t - points[p].time) / (points[p + 1].time - points[p].time);
            depth = float(points[p].depth + share * (points[p + 1].depth - points[p].depth));
        }
        texts.append(depthText(depth, metric) + QStringLiteral("  |"));
    }
    // Markers last on a line: a bookmark's words run to the end of it.
    QVector<const UddfEvent*> ordered;
    for (const UddfEvent& event : events)
        ordered.append(&event);
    // A stable partition keeps each group in its original order while moving alarms ahead of
    // markers.
    std::stable_partition(ordered.begin(), ordered.end(), [](const UddfEvent* e) { return !e->alarm.isEmpty(); });
    for (const UddfEvent* event : ordered) {
        const int line = std::clamp(int(std::lround(event->time / interval)), 0, lines - 1);
        texts[line] += QStringLiteral("  ") + notesOfEvent(*event);
    }
    return {divecomputer::joinProfileLines(texts), interval};
}

// Text before the bookmark prefix is split into tokens. A known code or an alarm word becomes one
// alarm, with repeats on the same line dropped, and kBookmarkCode becomes a marker without words.
// Text after the prefix becomes one marker with those words.
QVector<UddfEvent> eventsOfNotes(const QString& notes, float time)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QVector<UddfEvent> events;
    if (notes.trimmed().isEmpty())
        return events; // most lines note nothing
    const qsizetype bookmark = notes.indexOf(kBookmarkPrefix);
    const QString codes = bookmark < 0 ? notes : notes.left(bookmark);
    for (const QString& token : codes.split(blanks, Qt::SkipEmptyParts)) {
        QString alarm;
        for (const AlarmCode& known : kAlarmCodes)
            if (token == QLatin1String(known.code))
                alarm = QString::fromLatin1(known.alarm);
        if (alarm.isEmpty() && isAlarmWord(token))
            alarm = token;
        if (!alarm.isEmpty()) {
            const bool twice = std::any_of(events.cbegin(), events.cend(), [&](const UddfEvent& e) { return e.alarm == alarm; });
            if (!twice)
                events.append({time, alarm, QString()});
        } else if (token == kBookmarkCode) {
            events.append({time, QString(), QStringLiteral("Bookmark")});
        }
        // Other codes (a surface interval too short, the computer's own marks) have no
        // counterpart in the format.
    }
    if (bookmark >= 0)
        events.append({time, QString(), notes.mid(bookmark + kBookmarkPrefix.size()).trimmed()});
    return events;
}

QString notesOfEvent(const UddfEvent& event)
{
    if (!event.alarm.isEmpty()) {
        for (const AlarmCode& known : kAlarmCodes)
            if (event.alarm == QLatin1String(known.alarm))
                return QString::fromLatin1(known.code);
        // An alarm not in the table is written as its word, with spaces collapsed and '|' removed,
        // since each line ends its depth with a '|'.
        return event.alarm.simplified().remove(QLatin1Char('|'));
    }
    const QString words = event.marker.simplified();
    // A marker that is empty or "Bookmark" is written as the code alone, which eventsOfNotes reads
    // back as a "Bookmark" marker.
    if (words.isEmpty() || words == QLatin1String("Bookmark"))
        return kBookmarkCode;
    return kBookmarkPrefix + words;
}

} // namespace zaf::exchange
