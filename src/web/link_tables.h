#pragma once

#include <QString>
#include <QStringList>

namespace zaf::web {

/// The most lines of a list field (a dive's pictures, a trip's dives) a page shows.
inline constexpr int kMostListLines = 102;

/// The lines of a list field from the first up to the first blank one, at most
/// kMostListLines of them.
QStringList listLines(const QString& text);
/// The table of cells that a link marker expands to: a row break after every `perRow` cells.
QString linkTable(const QStringList& cells, int perRow = 3);

/// The address of a page of the site named by a record's key ("dive" + number + ".html"):
/// the key trimmed and percent-encoded, so no key can make a link leave the site directory.
QString pageAddress(const QString& prefix, const QString& key);

/// The cells of a trip's dives: one per line of its `Dives` list ("12 - Blue Hole"), each a
/// link to the dive's page named by the text before the first "-".
QStringList tripDiveCells(const QString& divesList);
/// A cell of the index's trip table.
QString tripCell(const QString& tripNumber, const QString& location, const QString& startDate);
/// A cell of the index's dive table.
QString diveCell(const QString& diveNumber, const QString& diveSite);
/// The diver's certification table from the `Certifications` text (one certification a
/// line, its six fields separated by " -- "): a header row and six cells a row.
QString certificationTable(const QString& certifications);

} // namespace zaf::web
