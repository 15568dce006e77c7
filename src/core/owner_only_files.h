#pragma once

#include <QByteArray>
#include <QString>

namespace zaf {

/// Creates `dir` (and its parents) when missing and leaves it open to its owner alone
/// (mode 700), tightening a folder made more open before; false when it cannot.
bool makeOwnerOnlyDirectory(const QString& dir);

/// Writes `bytes` whole to `path` (a temporary file renamed over it, so a crash leaves the
/// old file or the new one) readable and writable by its owner alone, in a folder made or
/// kept owner-only; false when anything fails.
bool writeOwnerOnlyFile(const QString& path, const QByteArray& bytes);

} // namespace zaf
