/*
 * Turns a DiveComputer record's profile texts into chart data, with one drawing routine per
 * protocol, chosen by buildProfileGraph from the model's protocol. Each routine sets the titles,
 * then fills the depth series and the second series from the lines of profileLines. It stops at
 * the first line it cannot read. For Suunto records, the index of each notes point's DepthLog line
 * is kept in noteLines. This lets withBookmark rewrite that line with the bookmark text that
 * isBookmark and bookmarkText recognise and offer.
 */
#include "divecomputer/profile_graph.h"

#include "core/dive_computer_models.h"

#include "core/number_format.h"
#include "divecomputer/profile_text.h"

#include <optional>

namespace zaf::divecomputer {
namespace {

const QString kBookmark = QStringLiteral("Bookmark");
const QString kBookmarkPrefix = QStringLiteral("Bookmark: ");

bool imperial(const QString& format)
{
    // A format outside both imperial and metric makes drawAqualand stop once the titles are set,
    // with no series drawn.
    return format == QLatin1String("A6") || format == QLatin1String("0");
}

bool metric(const QString& format)
{
    return format == QLatin1String("AD") || format == QLatin1String("1");
}

/// Samples of a Hyper Aqualand log, `seconds` apart; "999" is a gap. A line that is no
/// number ends the series.
QVector<ProfilePoint> aqualandSeries(const QString& log, int seconds, bool tenths)
{
    QVector<ProfilePoint> points;
    const QStringList lines = profileLines(log);
    for (int c = 0; c < lines.size(); ++c) {
        QString line = lines.at(c).trimmed();
        // A "999" gap is skipped but its index still counts, so later samples keep their times.
        if (line == QLatin1String("999"))
            continue;
        if (!tenths && line.isEmpty())
            continue;
        // Metric values are tenths padded to three digits: "5" becomes "005", or 0.5, and "123"
        // becomes 12.3. In this mode an empty line is padded to "000" and becomes 0 instead of
        // being skipped.
        if (tenths)
            line = line.rightJustified(3, QLatin1Char('0'));
        const std::optional<double> value = textToFloat(line);
        if (!value)
            break;
        const double x = seconds * c / 60.0;
        points.append({x, tenths ? *value / 10 : *value, floatToText(x)});
    }
    return points;
}

void drawAqualand(ProfileGraph& g, const QString& format, const QString& depthLog, const QString& tempLog)
{
    g.title = QStringLiteral("Citizen HyperAqualand Dive Log Graph");
    g.secondActive = true;
    g.secondOnRight = true;
    g.secondTitle = QStringLiteral("Temp");
    g.bottomTitle = QStringLiteral("Time in Minutes");
    const bool tenths = metric(format);
    if (!tenths && !imperial(format))
        return;
    g.leftTitle = tenths ? QStringLiteral("Depth in Meters") : QStringLiteral("Depth in Feet");
    g.rightTitle = tenths ? QStringLiteral("Temperature in Celsius") : QStringLiteral("Temperature in Fahrenheit");
    g.depth = aqualandSeries(depthLog, 5, tenths);
    // Temperatures come every 300 seconds, so the second series has one point every 5 minutes.
    g.second = aqualandSeries(tempLog, 300, tenths);
}

QString suuntoTitle(int type)
{
    const ModelInfo* model = modelInfo(type);
    // A type with no model entry is titled "Stinger".
    return QStringLiteral("Suunto %1 Dive Log Graph").arg(model ? model->shortName : QStringLiteral("Stinger"));
}

void drawSuunto(ProfileGraph& g, int type, const QString& format, int sampleRate, const QString& depthLog)
{
    g.title = suuntoTitle(type);
    g.secondActive = false;
    g.secondOnRight = false;
    g.secondTitle = QStringLiteral("Notes");
    if (format != QLatin1String("0") && format != QLatin1String("1"))
        return;
    g.leftTitle = format == QLatin1String("0") ? QStringLiteral("Depth in Feet") : QStringLiteral("Depth in Meters");
    g.rightTitle.clear();
    g.bottomTitle = QStringLiteral("Time in Minutes");
    const QStringList lines = profileLines(depthLog);
    for (int i = 0; i < lines.size(); ++i) {
        const NotedLine line = notedLine(lines.at(i));
        // The series ends at the first line without a depth.
        if (!line.depth)
            break;
        const double depth = *line.depth;
        const double x = sampleRate * i / 60.0;
        g.depth.append({x, depth, floatToText(x)});
        const QString label = line.notes.isEmpty() ? QString() : eventLabel(line.notes);
        if (label.isEmpty())
            continue;
        g.secondActive = true;
        g.marksVisible = true;
        // A notes point sits on the depth curve at its sample, and the second series only becomes
        // active once a label is found.
        g.second.append({x, depth, label});
        // The index i is the DepthLog line that withBookmark later rewrites.
        g.noteLines.append(i);
    }
}

void drawMatrixMaster(ProfileGraph& g, const QString& format, const QString& depthLog)
{
    g.title = QStringLiteral("Aqua Lung Matrix Master Dive Log Graph");
    g.secondTitle = QStringLiteral("Notes");
    g.secondOnRight = false;
    // Only format "0" is drawn, in feet; any other format leaves the titles set and the series
    // empty.
    if (format != QLatin1String("0"))
        return;
    g.leftTitle = QStringLiteral("Depth in Feet");
    g.rightTitle.clear();
    g.bottomTitle = QStringLiteral("Time in Minutes");
    for (const QString& line : profileLines(depthLog)) {
        // Each line is read as "minutes|depth" in whole numbers, and the minutes text becomes the
        // point's label.
        const QString minutes = line.section(QLatin1Char('|'), 0, 0).trimmed();
        bool okX = false, okY = false;
        const int x = minutes.toInt(&okX);
        const int y = line.section(QLatin1Char('|'), 1, 1).trimmed().toInt(&okY);
        if (!okX || !okY)
            break;
        g.depth.append({double(x), double(y), minutes});
    }
}

} // namespace

ProfileGraph buildProfileGraph(int computerType, const QString& format, int sampleRate, const QString& depthLog,
                               const QString& tempLog)
{
    ProfileGraph g;
    const ModelInfo* model = modelInfo(computerType);
    // A type with no model entry returns the default titles and empty series.
    if (!model)
        return g;
    switch (model->protocol) {
    case Protocol::HyperAqualand: drawAqualand(g, format, depthLog, tempLog); break;
    case Protocol::SuuntoCobra:
    case Protocol::SuuntoSpyder: drawSuunto(g, computerType, format, sampleRate, depthLog); break;
    case Protocol::MatrixMaster: drawMatrixMaster(g, format, depthLog); break;
    case Protocol::NotAvailable: break;
    }
    return g;
}

QString eventLabel(const QString& notes)
{
    // A bookmark the diver wrote is shown as written, even when its words hold a number
    // that is also an event code.
    if (notes.startsWith(kBookmarkPrefix))
        return notes;
    struct Word {
        const char* code;
        const char* word;
        bool replaces;
    };
    static const Word words[] = {
        {"122", "Slow,", false},       {"123", "SI to short,", false}, {"124", "Bookmark", true},
        {"125", "Surfaced,", false},   {"126", "Ascent Time,", false}, {"127", "Deco Missed,", false},
        {"129", "Slow,", false},
    };
    QString label;
    bool matched = false;
    // Codes are matched as substrings, and each word is appended in table order: notes holding
    // "122" and "125" give "Slow,Surfaced,". Code "124" replaces everything gathered so far with
    // "Bookmark".
    for (const Word& w : words) {
        if (!notes.contains(QLatin1String(w.code)))
            continue;
        matched = true;
        label = w.replaces ? QString::fromLatin1(w.word) : label + QString::fromLatin1(w.word);
    }
    // Notes with no known code are shown as they are.
    return matched ? label : notes;
}

bool isBookmark(const QString& label)
{
    // This holds both for a written "Bookmark: …" label and for the "Bookmark" event word.
    return label.left(8) == kBookmark;
}

QString bookmarkText(const QString& label)
{
    // Skips the nine characters "Bookmark:" and trims the space, so the event word alone gives an
    // empty text.
    return label.mid(9).trimmed();
}

QString withBookmark(const QString& depthLog, int line, const QString& text)
{
    QStringList lines = profileLines(depthLog);
    // An index outside the log leaves the log unchanged.
    if (line < 0 || line >= lines.size())
        return depthLog;
    const QString depth = lines.at(line).section(QLatin1Char('|'), 0, 0);
    // Only the depth field is kept, rewritten through floatToText; a depth that cannot be read
    // becomes 0.
    lines[line] = floatToText(textToFloat(depth).value_or(0)) + QStringLiteral("  |  ") + kBookmarkPrefix
                  + text.trimmed();
    return joinProfileLines(lines);
}

QString pointDescription(const ProfileGraph& graph, bool depthSeries, int index)
{
    const QVector<ProfilePoint>& points = depthSeries ? graph.depth : graph.second;
    if (index < 0 || index >= points.size())
        return {};
    const ProfilePoint& p = points.at(index);
    // Notes points sit on the depth line, so they are described as depths too.
    const QString what = depthSeries || graph.notes() ? QStringLiteral("Depth ") : QStringLiteral("Temperature ");
    return what + floatToText(p.y) + QStringLiteral(" at ") + floatToText(p.x) + QStringLiteral(" Minutes");
}

} // namespace zaf::divecomputer
