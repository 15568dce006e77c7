#pragma once

#include "server/server_settings.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace zaf::server {

/// How long the program waits on the database server before it gives up.
struct SqlWaits {
    /// A server that has not greeted within this many seconds counts as unreachable. Over the
    /// slowest links divers use (a harbour hotspot, a satellite link) the greeting comes within
    /// two or three seconds; one that has not come after ten rarely comes at all, and the
    /// diver can press Cancel sooner.
    static constexpr unsigned ConnectSeconds = 10;
    /// A statement or an answer that moves nothing for this many seconds is given up: the
    /// largest the program sends (a dive with its memos) or reads (a search of a thousand
    /// rows) takes a few seconds on a slow link, and the server may be busy with others.
    static constexpr unsigned TransferSeconds = 30;
};

/// The rows of one answered SELECT, taken whole from the server and read in order.
class SqlResult {
public:
    virtual ~SqlResult() = default;
    virtual int rowCount() const = 0;
    virtual int fieldCount() const = 0;
    /// The column name as the server returns it.
    virtual QString fieldName(int index) const = 0;
    /// The next row's values as text (a missing value is empty); nullopt after the last.
    virtual std::optional<QStringList> fetchRow() = 0;
};

/// A client connection to the sharing server's database.
class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    /// Connects and selects the database; false (and errorText) when the server refused.
    virtual bool connect(const ServerSettings& settings) = 0;
    virtual void close() = 0;
    /// Runs one statement; false when the server rejected it or could not be reached.
    virtual bool query(const QString& statement) = 0;
    /// The whole answer of the last query; null when it produced none.
    virtual std::unique_ptr<SqlResult> storeResult() = 0;
    /// The value written so that the server reads it back unchanged between single quotes.
    virtual QString escape(const QString& value) const = 0;
    virtual QString errorText() const = 0;
    /// The last failure was the connection itself (server gone, network down), not the
    /// statement.
    virtual bool connectionLost() const = 0;
};

/// The connection through MariaDB Connector/C.
std::unique_ptr<SqlConnection> makeMariaDbConnection();

/// Escapes a value as the client library does for a UTF-8 connection: backslash, both
/// quotes, NUL, line feed, carriage return and Ctrl-Z get a backslash.
QString escapeSqlText(const QString& value);

} // namespace zaf::server
