#pragma once

#include <QString>
#include <QStringList>

namespace zaf::divecomputer {

/// The lines of a DepthLog or TempLog text, whichever line break it was written with.
QStringList profileLines(const QString& log);
/// Joins profile lines with the line break the records use.
QString joinProfileLines(const QStringList& lines);

} // namespace zaf::divecomputer
