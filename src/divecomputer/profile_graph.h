#pragma once

#include <QString>
#include <QVector>

namespace zaf::divecomputer {

/// One point of the profile chart with the text it carries.
struct ProfilePoint {
    double x = 0; ///< minutes from the start of the dive
    double y = 0; ///< depth or temperature in the record's units
    QString label;
};

/// What the profile chart shows for one DiveComputer record: the titles, the depth series
/// and the second series, which holds the water temperatures (Hyper Aqualand) or the
/// computer's notes on the depth line (Suunto, Aqua Lung).
struct ProfileGraph {
    QString title = QStringLiteral("Dive Log Chart");
    QString leftTitle = QStringLiteral("Depth");
    QString rightTitle = QStringLiteral("Temperature");
    QString bottomTitle = QStringLiteral("Minutes");
    QVector<ProfilePoint> depth;
    QString secondTitle = QStringLiteral("Temp");
    QVector<ProfilePoint> second;
    bool secondOnRight = true;  ///< temperatures have an axis of their own; notes sit on the depth
    bool secondActive = false;
    bool marksVisible = false;  ///< the second series' labels are drawn
    /// For each notes point, the DepthLog line it came from.
    QVector<int> noteLines;

    bool notes() const { return secondTitle == QLatin1String("Notes"); }
};

/// The chart of a record, from its type code, `Format`, sample interval and profile texts.
ProfileGraph buildProfileGraph(int computerType, const QString& format, int sampleRate, const QString& depthLog,
                               const QString& tempLog);

/// The words of a Suunto depth line's notes: its event codes turned into words, else the
/// notes as they are (a bookmark the diver wrote keeps its text).
QString eventLabel(const QString& notes);

/// Whether a notes point's label opens the bookmark editor.
bool isBookmark(const QString& label);
/// The text the bookmark editor offers for a label.
QString bookmarkText(const QString& label);
/// The DepthLog with line `line`'s notes replaced by the bookmark `text`.
QString withBookmark(const QString& depthLog, int line, const QString& text);

/// "Depth 12 at 3.5 Minutes" and the like: what a click on a point tells the diver.
QString pointDescription(const ProfileGraph& graph, bool depthSeries, int index);

} // namespace zaf::divecomputer
