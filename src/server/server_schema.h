#pragma once

#include <QString>
#include <QStringList>

namespace zaf::server {

/// One table of the sharing server's database: its name, the columns the program writes in
/// the order it writes them, and the columns that name one record (empty: rows are only
/// inserted).
struct ServerTable {
    QString name;
    QStringList columns;
    QStringList identity;
};

/// The tables the program shares, in the order a synchronization sends them.
const QVector<ServerTable>& sharedServerTables();
/// A shared table by name; nullptr for a name that is not one.
const ServerTable* sharedServerTable(const QString& name);
/// The columns of the server's account table, in the order the account check writes them.
const QStringList& registrationColumns();

/// The statements that create the server's database from nothing: every table with column
/// types that give back the text forms the program reads (dates "yyyy-mm-dd", date-times
/// "yyyy-mm-dd hh:mm:ss", logicals 1/0/-1), and the shared account with the right to
/// select, insert and delete on those tables and nothing else. `database`, `user` and
/// `password` name the database and the shared account.
QString serverSchemaSql(const QString& database, const QString& user, const QString& password);

} // namespace zaf::server
