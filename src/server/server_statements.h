#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace zaf::store {
class Table;
}

namespace zaf::server {

/// Writes a value so that the server reads it back unchanged between single quotes.
using Escape = std::function<QString(const QString&)>;

/// "((A='a') AND (B='b'))": the equality tests of a WHERE clause, each value escaped.
QString whereEquals(const QStringList& columns, const QStringList& values, const Escape& escape);

/// "INSERT INTO T (A,B) VALUES ('a','b' )", each value escaped.
QString insertInto(const QString& table, const QStringList& columns, const QStringList& values,
                   const Escape& escape);

/// The DELETE that clears the server's row with the identity of the record `table` stands
/// on; empty for a table whose rows are only inserted (MenuItems).
QString deleteStatement(const QString& tableName, store::Table& table, const Escape& escape);

/// The INSERT of the record `table` stands on: every column in the local field order.
QString insertStatement(const QString& tableName, store::Table& table, const Escape& escape);

} // namespace zaf::server
