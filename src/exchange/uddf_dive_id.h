#pragma once

#include <QDateTime>
#include <QString>

namespace zaf::exchange {

/// The dive id a dive is written under: it carries the dive's DiveStamp, so that a dive read
/// back into a log is known by the stamp it had. `fallback` serves a dive without stamp.
QString uddfDiveId(const QString& diveStamp, const QString& fallback);

/// The DiveStamp a dive of a file is stored under: the stamp its id carries when this
/// program wrote it, otherwise one made from the id and the start, the same each time the
/// same file is read (so a second import of a file finds its dives stored).
QString diveStampOf(const QString& diveId, const QDateTime& start);

} // namespace zaf::exchange
