/*
 * Describes the sharing server's database and writes the script that builds it. sharedServerTables
 * pairs each shared local table definition with its column names and the columns that identify one
 * record. serverSchemaSql walks that list, turns each field into a typed column and adds an index
 * over the identity, then appends the message board, account and feedback tables. The script ends
 * by creating the shared account for local and remote hosts and granting it row access to the
 * tables it just created. The lists are function-local statics, built once on the first call and
 * returned by reference.
 */
#include "server/server_schema.h"

#include "store/engine/schema.h"

#include <QVector>

namespace zaf::server {
namespace {

using store::FieldDef;
using store::FieldType;

// Passed as the identity of a table whose rows are only inserted; identityIndex then adds no key
// for it.
const QStringList kNoIdentity;

// Column names in the order of the definition's fields.
QStringList fieldNames(const store::TableDef& def)
{
    QStringList names;
    for (const FieldDef& f : def.fields)
        names << f.name;
    return names;
}

// Takes the name and column list from the local definition; only the identity is given here.
ServerTable shared(const store::TableDef& def, QStringList identity)
{
    return ServerTable{def.name, fieldNames(def), std::move(identity)};
}

// Short texts stay VARCHAR so identity columns can be indexed whole; longer ones are TEXT,
// which InnoDB keeps off the row: a hundred multi-byte VARCHAR columns exceed its row limit.
constexpr int kLongestVarchar = 80;

// Maps a local field type to a server column type. A Text field of size 50 gives VARCHAR(50); a
// size of 200, or of 0, gives TEXT. A type the switch does not name falls through to TEXT.
QString columnType(const FieldDef& f)
{
    switch (f.type) {
    case FieldType::Text:
        return f.size > 0 && f.size <= kLongestVarchar ? QStringLiteral("VARCHAR(%1)").arg(f.size)
                                                       : QStringLiteral("TEXT");
    case FieldType::Memo:
    case FieldType::FMemo: return QStringLiteral("TEXT");
    case FieldType::Int32:
    case FieldType::AutoInc: return QStringLiteral("INT");
    case FieldType::Int16: return QStringLiteral("SMALLINT");
    case FieldType::Float:
    case FieldType::Money: return QStringLiteral("DOUBLE");
    case FieldType::Logical: return QStringLiteral("TINYINT");
    case FieldType::Date: return QStringLiteral("DATE");
    case FieldType::DateTime: return QStringLiteral("DATETIME");
    }
    return QStringLiteral("TEXT");
}

QString quoted(const QString& name) { return QLatin1Char('`') + name + QLatin1Char('`'); }

// Wraps the column definitions in one CREATE TABLE statement. `tail` goes after the last column
// inside the parentheses, so it starts with its own comma; an empty tail leaves only the columns.
QString createTable(const QString& name, const QStringList& columns, const QString& tail)
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (\n  %2%3\n) ENGINE=InnoDB ROW_FORMAT=DYNAMIC "
                          "DEFAULT CHARSET=utf8mb4;\n")
        .arg(quoted(name), columns.join(QStringLiteral(",\n  ")), tail);
}

QStringList columnDefinitions(const QVector<FieldDef>& fields)
{
    QStringList out;
    // Every column is declared NULL-able, so an insert that omits a column stores NULL there.
    for (const FieldDef& f : fields)
        out << quoted(f.name) + QLatin1Char(' ') + columnType(f) + QStringLiteral(" NULL");
    return out;
}

// The identity is what every DELETE of a send looks for: an index keeps that a seek.
QString identityIndex(const store::TableDef& def, const QStringList& identity)
{
    if (identity.isEmpty())
        return {};
    QStringList parts;
    for (const QString& column : identity) {
        // Looks the identity column up in the table's own fields so that its index part follows
        // its column type.
        const FieldDef& f = def.fields[def.fieldIndex(column)];
        // The server indexes a TEXT column only by a leading length, so a TEXT identity column
        // contributes its first 100 characters while a VARCHAR one is indexed whole: identity {A,
        // B} with A TEXT and B VARCHAR(40) gives KEY identity (`A`(100),`B`).
        const bool prefix = columnType(f) == QLatin1String("TEXT");
        parts << quoted(column) + (prefix ? QStringLiteral("(100)") : QString());
    }
    return QStringLiteral(",\n  KEY identity (%1)").arg(parts.join(QLatin1Char(',')));
}

// The account table holds a copy of the diver's profile (typed as in the local Divers
// table) and the sharing switches.
QVector<FieldDef> registrationFields()
{
    const store::TableDef& divers = store::schema::divers();
    QVector<FieldDef> out;
    // A column the local Divers table has keeps that field's type and size; the others are defined
    // here.
    for (const QString& column : registrationColumns()) {
        const int i = divers.fieldIndex(column);
        if (i >= 0) {
            out << divers.fields[i];
            continue;
        }
        // Other columns start as 20-character text: "share_DAN" becomes Logical and so TINYINT,
        // "LastConnect" becomes DATETIME, and any column not named below stays VARCHAR(20).
        FieldDef f{column, FieldType::Text, 20};
        if (column == QLatin1String("Password") || column == QLatin1String("OSVersion"))
            f.type = FieldType::Memo; // a password hash is longer than any typed password
        else if (column == QLatin1String("LastConnect"))
            f.type = FieldType::DateTime;
        else if (column.startsWith(QLatin1String("share_")))
            f.type = FieldType::Logical;
        out << f;
    }
    return out;
}

QVector<FieldDef> feedbackFields()
{
    return {FieldDef{QStringLiteral("Name"), FieldType::Text, 50},
            FieldDef{QStringLiteral("Email"), FieldType::Text, 50},
            FieldDef{QStringLiteral("SubmitDateTime"), FieldType::DateTime},
            FieldDef{QStringLiteral("ZAFVersion"), FieldType::Text, 20},
            FieldDef{QStringLiteral("Memo"), FieldType::Memo}};
}

} // namespace

const QVector<ServerTable>& sharedServerTables()
{
    namespace s = store::schema;
    // serverSchemaSql creates the tables in this same order.
    static const QVector<ServerTable> tables{
        shared(s::divers(), {"OwnerName", "OwnerEmail", "DiverName"}),
        shared(s::diveLog(), {"OwnerName", "OwnerEmail", "DiverName", "DiveNumber"}),
        shared(s::diveSite(), {"OwnerName", "OwnerEmail", "DiveSite", "Location"}),
        shared(s::diveResources(), {"OwnerName", "OwnerEmail", "CompanyName"}),
        shared(s::travel(), {"OwnerName", "OwnerEmail", "TripNumber"}),
        shared(s::equipment(), {"OwnerName", "OwnerEmail", "Type", "Make", "Model", "SerialNumber"}),
        shared(s::diveComputer(), {"OwnerName", "OwnerEmail", "DiveStamp", "ComputerType"}),
        shared(s::pictures(), {"OwnerName", "OwnerEmail", "FileName"}),
        shared(s::menuItems(), kNoIdentity),
    };
    return tables;
}

const ServerTable* sharedServerTable(const QString& name)
{
    // Linear search by exact name; the pointer points into the static list, so it stays valid for
    // the rest of the program.
    for (const ServerTable& t : sharedServerTables())
        if (t.name == name)
            return &t;
    return nullptr;
}

const QStringList& registrationColumns()
{
    static const QStringList columns{
        "DiverName", "Phone_Home", "Phone_Work", "Email", "Address1", "Address2", "City",
        "State", "Country", "ZipCode", "DateofBirth", "Format", "NumberofDives", "MaxDepth",
        "TotalBottomTime", "OwnerName", "OwnerEmail", "Certifications", "Picture", "Password",
        "Version", "LastConnect", "share_records", "share_contact", "share_pictures", "share_DAN",
        "OSVersion"};
    return columns;
}

QString serverSchemaSql(const QString& database, const QString& user, const QString& password)
{
    QString sql = QStringLiteral("CREATE DATABASE IF NOT EXISTS %1 CHARACTER SET utf8mb4;\nUSE %1;\n\n")
                      .arg(quoted(database));
    QStringList tables;
    for (const ServerTable& t : sharedServerTables()) {
        // Requires every shared table name to be known to the local schema, since its definition
        // supplies both the column types and the identity fields.
        const store::TableDef& def = *store::schema::byName(t.name);
        sql += createTable(t.name, columnDefinitions(def.fields), identityIndex(def, t.identity));
        tables << t.name;
    }

    // Message numbers are the server's: an insert leaves MID out and gets the next one.
    QStringList board = columnDefinitions(store::schema::messageBoard().fields);
    // Overwrites the first column definition with MID as the auto-increment primary key; the tail
    // then adds an index over RID.
    board[0] = QStringLiteral("`MID` INT NOT NULL AUTO_INCREMENT PRIMARY KEY");
    sql += createTable(QStringLiteral("MessageBoard"), board, QStringLiteral(",\n  KEY reply (`RID`)"));
    sql += createTable(QStringLiteral("Registration"), columnDefinitions(registrationFields()),
                       QStringLiteral(",\n  KEY identity (`OwnerName`,`OwnerEmail`,`DiverName`)"));
    sql += createTable(QStringLiteral("Feedback"), columnDefinitions(feedbackFields()), {});
    tables << QStringLiteral("MessageBoard") << QStringLiteral("Registration") << QStringLiteral("Feedback");

    // The one account every installation shares may read, add and remove rows of these
    // tables and nothing else: no update, no schema change, no other database.
    sql += QLatin1Char('\n');
    // The server matches accounts by user and host, so the same user is created twice: once for
    // connections from the server's own machine and once, with '%', for any other host. Each
    // account then gets SELECT, INSERT and DELETE on every table created above, qualified with the
    // database name.
    for (const char* host : {"localhost", "%"}) {
        const QString account = QStringLiteral("'%1'@'%2'").arg(user, QLatin1String(host));
        sql += QStringLiteral("CREATE USER IF NOT EXISTS %1 IDENTIFIED BY '%2';\n").arg(account, password);
        for (const QString& t : tables)
            sql += QStringLiteral("GRANT SELECT, INSERT, DELETE ON %1.%2 TO %3;\n")
                       .arg(quoted(database), quoted(t), account);
    }
    return sql;
}

} // namespace zaf::server
