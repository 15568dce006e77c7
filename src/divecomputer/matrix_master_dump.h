#pragma once

#include <QString>
#include <QStringList>

namespace zaf::divecomputer {

/// The dump file of a Matrix Master: "data/MM" + serial number + ".txt", every page the
/// program ever read from it, one line each, oldest first.
QString dumpFilePath(const QString& serial);
/// The last `count` lines of a dump file (fewer when it is shorter; none when missing).
QStringList lastDumpLines(const QString& path, int count);
/// Adds the lines at the end of the dump file, all or none: the file is written anew beside
/// itself and put in its place. False (the file as it was) when that cannot be done.
bool appendDumpLines(const QString& path, const QStringList& lines);

} // namespace zaf::divecomputer
