/*
 * Builds the Search page's SELECT statements as text. A fixed list of searchable tables gives, for
 * each one, the columns a result lists and the fields a criterion may name. The advanced search,
 * the two prefix searches and the full-row lookup all start from that list or from the shared
 * server tables. Field names and comparison operators enter a statement only when they appear in
 * those lists. Every value typed by the diver goes through the caller's escape function before it
 * is placed between single quotes.
 */
#include "server/server_search.h"

#include "server/server_schema.h"

namespace zaf::server {
namespace {

// One of the Search page's tables; `columns` is a single comma-separated text placed as it stands
// after SELECT.
struct SearchTable {
    const char* name;
    const char* columns; // the result columns of a search
    QStringList fields;  // the fields a criterion may test
};

const QVector<SearchTable>& searchTables()
{
    static const QVector<SearchTable> tables = {
        {"DiveLog", "DiverName,DiveNumber,StartTime,EndTime,Location,DiveSite,OwnerName,OwnerEmail,LastModified",
         {"DiverName", "Location", "DiveSite", "DiveType", "DiveMaster", "DiveOperation", "DiveNumber", "OwnerName",
          "Rating"}},
        {"Divers", "DiverName,Email,City,State,Country,OwnerName,OwnerEmail,LastModified",
         {"DiverName", "Phone_Home", "Phone_Work", "Email", "City", "State", "Country", "OwnerName"}},
        {"DiveResources", "CompanyName,Type,Phone1,OwnerName,OwnerEmail,City,State,Country,LastModified",
         {"CompanyName", "Type", "Phone1", "Phone2", "City", "State", "Country", "Email", "Rating", "OwnerName"}},
        {"DiveSite", "DiveSite,Location,DiveType,Rating,OwnerName,OwnerEmail,LastModified",
         {"DiveSite", "Location", "DiveType", "Rating", "OwnerName"}},
        {"Travel", "OwnerName,OwnerEmail,TripNumber,Location,StartDate,EndDate,LastModified",
         {"Location", "TravelAgent", "DiveShop", "Lodging", "TripRating", "OwnerName"}},
        {"Equipment", "Type,Make,Model,SerialNumber,OwnerName,OwnerEmail,LastModified",
         {"Type", "Make", "Model", "DiveShop", "OwnerName"}},
        {"DiveComputer", "DiveStamp,ComputerType,Format,DiveNumber,StartTime,EndTime,OwnerName,OwnerEmail,LastModified",
         {"OwnerName"}},
        {"Pictures", "FileName,OwnerName,OwnerEmail,Title,Location,DiveSite,LastModified",
         {"Title", "Location", "DiveSite", "OwnerName"}},
    };
    return tables;
}

// Exact-name lookup; nullptr for a table the page does not search, which each public builder below
// turns into an empty list or empty statement.
const SearchTable* searchTable(const QString& name)
{
    for (const SearchTable& t : searchTables())
        if (name == QLatin1String(t.name))
            return &t;
    return nullptr;
}

// "((C>='t') AND (C<'tz'))" for each column, joined by OR: the columns that begin with t.
QString prefixTests(const QStringList& columns, const QString& term, const Escape& escape)
{
    // The term is escaped once and reused for every column. For the column Location and the term
    // Bo the test reads ((Location>='Bo') AND (Location<'Boz')); the tests are joined with OR.
    const QString t = escape(term);
    QStringList tests;
    for (const QString& c : columns)
        tests << QStringLiteral("((%1>='%2') AND (%1<'%2z'))").arg(c, t);
    return tests.join(QStringLiteral(" OR "));
}

} // namespace

const QStringList& searchTableNames()
{
    // Computed once from searchTables, keeping its order.
    static const QStringList names = [] {
        QStringList n;
        for (const SearchTable& t : searchTables())
            n << QLatin1String(t.name);
        return n;
    }();
    return names;
}

QStringList searchableFields(const QString& table)
{
    const SearchTable* t = searchTable(table);
    return t ? t->fields : QStringList();
}

QString searchSelect(const QString& table)
{
    const SearchTable* t = searchTable(table);
    if (!t)
        return {};
    return QStringLiteral("SELECT ") + QLatin1String(t->columns) + QStringLiteral(" FROM ") + table
           + QStringLiteral(" WHERE (");
}

QString nextComparison(const QString& comparison)
{
    // Any text other than "=" or ">" comes back as "=", so an unknown value restarts the cycle.
    if (comparison == QLatin1String("="))
        return QStringLiteral(">");
    if (comparison == QLatin1String(">"))
        return QStringLiteral("<");
    return QStringLiteral("=");
}

QString advancedSearchStatement(const QString& table, const QVector<Criterion>& criteria, const Escape& escape)
{
    const SearchTable* t = searchTable(table);
    if (!t)
        return {};
    // Every row a synchronization sent holds one of the three logical encodings; a diver's
    // contact record is listed whatever its sharing, the copy keeps its personal data out.
    QString q = searchSelect(table) + QStringLiteral("((CopyOnServer=1) OR (CopyOnServer=0) OR (CopyOnServer=-1))");
    if (table != QLatin1String("Divers"))
        q += QStringLiteral(" AND (Shared<>0)");
    QString order;
    for (const Criterion& c : criteria) {
        // The field must be one of the table's searchable fields and the comparison one of the
        // three; both are then written without quotes, which is why nothing else may pass. A
        // criterion with an empty value is skipped as well.
        const bool known = t->fields.contains(c.field);
        const bool compares = c.comparison == QLatin1String("=") || c.comparison == QLatin1String("<")
                              || c.comparison == QLatin1String(">");
        if (!known || !compares || c.value.isEmpty())
            continue;
        q += QStringLiteral(" AND (") + c.field + c.comparison + QLatin1Char('\'') + escape(c.value)
             + QStringLiteral("')");
        // The first criterion that passes the checks sets the sort column.
        if (order.isEmpty())
            order = c.field;
    }
    // Closes the parenthesis that searchSelect opened after WHERE.
    q += QLatin1Char(')');
    if (!order.isEmpty()) {
        q += QStringLiteral(" ORDER BY ") + order;
        // Dive log rows that share the first criterion's value are further ordered by dive number.
        // For the DiveLog criterion Location = Bonaire the statement ends AND
        // (Location='Bonaire')) ORDER BY Location,DiveNumber.
        if (table == QLatin1String("DiveLog"))
            q += QStringLiteral(",DiveNumber");
    }
    return q;
}

QString logSearchStatement(const QString& term, const Escape& escape)
{
    static const QStringList columns = {"DiveSite",   "Location",   "DiveOperation", "DiverName",
                                        "DiveMaster", "DiveBuddy1", "DiveBuddy2",    "DiveBuddy3",
                                        "DiveBuddy4", "DiveType",   "DayTime"};
    // Lists only rows whose Shared value is 1, while the advanced search takes any nonzero value.
    return QStringLiteral("SELECT DiverName,DiveNumber,StartTime,EndTime,Location,DiveSite,OwnerName,OwnerEmail,"
                          "LastModified FROM DiveLog WHERE ((Shared=1) AND (")
           + prefixTests(columns, term, escape)
           + QStringLiteral(")) ORDER BY Location,DiveSite,DiveOperation,DiverName,DiveNumber");
}

QString travelSearchStatement(const QString& term, const Escape& escape)
{
    static const QStringList columns = {"Location", "TravelAgent", "DiveShop", "Lodging", "OwnerName"};
    return QStringLiteral("SELECT OwnerName,OwnerEmail,TripNumber,Location,StartDate,EndDate,TravelAgent,DiveShop,"
                          "Lodging,RoomRate,AirFare,DiveCost,MealCost,MiscCost,NumberofDives,TripRating,Dives,"
                          "TripReport,CopyOnServer,LastModified FROM Travel WHERE ((Shared=1) AND (")
           + prefixTests(columns, term, escape)
           + QStringLiteral(")) ORDER BY Location,DiveShop,TravelAgent,Lodging,OwnerName");
}

QString fullRowStatement(const QString& table, const QStringList& headers, const QStringList& cells,
                         const Escape& escape)
{
    const ServerTable* server = sharedServerTable(table);
    if (!server)
        return {};
    QStringList columns;
    QStringList values;
    // Uses at most the first nine headers and skips any header that is not a column of the server
    // table; a missing cell reads as an empty string through value().
    for (int k = 0; k < headers.size() && k < 9; ++k) {
        if (!server->columns.contains(headers[k]))
            continue;
        columns << headers[k];
        values << cells.value(k);
    }
    // Requests every server column, not just the tested ones, so the whole row comes back.
    return QStringLiteral("SELECT ") + server->columns.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + table
           + QStringLiteral(" WHERE ") + whereEquals(columns, values, escape);
}

} // namespace zaf::server
