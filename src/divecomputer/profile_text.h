#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace zaf::divecomputer {

/// The lines of a DepthLog or TempLog text, whichever line break it was written with.
QStringList profileLines(const QString& log);
/// A DepthLog line with notes ("depth  |  notes", the downloads that note events): its depth,
/// none when the part before the "|" is no number, and its notes, trimmed.
struct NotedLine {
    std::optional<double> depth;
    QString notes;
};
NotedLine notedLine(const QString& line);
/// Joins profile lines with the line break the records use.
QString joinProfileLines(const QStringList& lines);

} // namespace zaf::divecomputer
