#pragma once

#include "server/server_statements.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace zaf::server {

/// The tables the Search page looks in ("Data Type"), in the order it offers them.
const QStringList& searchTableNames();
/// The fields a search of `table` may test, in the order the field boxes list them; empty
/// for a table that is not searched.
QStringList searchableFields(const QString& table);
/// The SELECT whose result columns a search of `table` lists, up to and including " WHERE (".
QString searchSelect(const QString& table);

/// One test of the advanced search: a field, "=", "<" or ">", and the value typed.
struct Criterion {
    QString field;
    QString comparison = QStringLiteral("=");
    QString value;
};

/// The comparison a click on a comparison button gives next: "=" to ">" to "<" to "=".
QString nextComparison(const QString& comparison);

/// The advanced search of `table`: its shared rows (every diver record) that pass each
/// criterion with both a field and a value, ordered by the first criterion's field. A field
/// that is not searchable in the table, or a comparison other than the three, is left out,
/// so nothing typed ever becomes part of the statement but an escaped value. Empty for a
/// table that is not searched.
QString advancedSearchStatement(const QString& table, const QVector<Criterion>& criteria, const Escape& escape);
/// "Search Logs": shared dives whose site, location, operator, diver, dive master, buddies,
/// dive type or time of day begins with `term`.
QString logSearchStatement(const QString& term, const Escape& escape);
/// "Search Travel": shared trips whose location, agent, dive shop, lodging or owner begins
/// with `term`.
QString travelSearchStatement(const QString& term, const Escape& escape);

/// The SELECT of every column of the server row a search result names: the equality tests
/// of the result's first nine columns. Column names that are not the table's are left out;
/// empty for a table that is not shared.
QString fullRowStatement(const QString& table, const QStringList& headers, const QStringList& cells,
                         const Escape& escape);

} // namespace zaf::server
