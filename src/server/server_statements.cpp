/*
 * Builds the SQL text that mirrors one local record onto the sharing server. deleteStatement
 * matches the server row by the table's identity columns, and insertStatement writes every shared
 * column. Each value is first rendered by serverValue and then passed through the caller's escape
 * function, so the single quotes placed around it here stay balanced. A table unknown to
 * sharedServerTable yields an empty string.
 */
#include "server/server_statements.h"

#include "server/server_schema.h"
#include "server/sql_values.h"
#include "store/engine/table.h"

namespace zaf::server {

QString whereEquals(const QStringList& columns, const QStringList& values, const Escape& escape)
{
    QStringList tests;
    for (qsizetype i = 0; i < columns.size(); ++i)
        tests << QStringLiteral("(%1='%2')").arg(columns[i], escape(values.value(i)));
    return QLatin1Char('(') + tests.join(QStringLiteral(" AND ")) + QLatin1Char(')');
}

QString insertInto(const QString& table, const QStringList& columns, const QStringList& values,
                   const Escape& escape)
{
    QStringList escaped;
    escaped.reserve(values.size());
    for (const QString& v : values)
        escaped << escape(v);
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QLatin1Char(','))
           + QStringLiteral(") VALUES ('") + escaped.join(QStringLiteral("','")) + QStringLiteral("' )");
}

QString deleteStatement(const QString& tableName, store::Table& table, const Escape& escape)
{
    const ServerTable* server = sharedServerTable(tableName);
    // Callers treat the empty string as "send no DELETE"; a table without identity columns is only
    // ever inserted into.
    if (!server || server->identity.isEmpty())
        return {};
    QStringList values;
    for (const QString& column : server->identity)
        values << serverValue(tableName, table.field(column));
    return QStringLiteral("DELETE FROM ") + tableName + QStringLiteral(" WHERE ")
           + whereEquals(server->identity, values, escape);
}

QString insertStatement(const QString& tableName, store::Table& table, const Escape& escape)
{
    const ServerTable* server = sharedServerTable(tableName);
    if (!server)
        return {};
    QStringList values;
    values.reserve(server->columns.size());
    for (const QString& column : server->columns)
        values << serverValue(tableName, table.field(column));
    return insertInto(tableName, server->columns, values, escape);
}

} // namespace zaf::server
