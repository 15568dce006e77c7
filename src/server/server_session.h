#pragma once

#include "server/result_grid.h"
#include "server/server_settings.h"
#include "server/server_statements.h"
#include "server/sql_connection.h"

#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

namespace zaf::server {

/// The program's one session with the sharing server's database: the connection opened on
/// demand and closed after two minutes without use (`Timer3`), the query routine that fills
/// the result grid, the statements sent directly, and the row limit of the Search page.
/// The whole answer of one SELECT: the column names and every row as text.
struct ServerRows {
    QStringList columns;
    QVector<QStringList> rows;
    /// The position of a column by name; -1 when the answer has none of that name.
    int column(const QString& name) const { return int(columns.indexOf(name)); }
};

class ServerSession {
public:
    static constexpr int InactivityMs = 120000;

    /// `timer3` is the window's inactivity timer when it has one; otherwise the session
    /// keeps its own.
    explicit ServerSession(std::unique_ptr<SqlConnection> connection = makeMariaDbConnection(),
                           ServerSettings settings = ServerSettings::load(), QTimer* timer3 = nullptr);
    ~ServerSession();
    ServerSession(const ServerSession&) = delete;
    ServerSession& operator=(const ServerSession&) = delete;

    const ServerSettings& settings() const { return m_settings; }
    void setSettings(const ServerSettings& settings) { m_settings = settings; }

    /// Opens the connection; the caller tests connected() afterwards.
    void SQLConnect();
    /// Closes the connection and clears the connected flag.
    void SQLDisconnect();
    bool connected() const { return m_connected; }
    /// Connects when not connected; true when connected then.
    bool ensureConnected();
    /// The last connect did not get through (the server did not answer, or the diver
    /// cancelled the wait); false again once one does.
    bool connectFailed() const { return m_connectFailed; }

    /// Runs one SELECT and shows up to the row limit of its rows in the grid; "Could not
    /// connect to server." when the server cannot be reached (nothing when the diver
    /// cancelled the wait).
    void execute_query(const QString& q);
    /// Sends a statement whose answer holds no rows (DELETE, INSERT); true when the server
    /// took it. A lost connection clears the connected flag, so the next use connects again.
    bool sendStatement(const QString& statement);
    /// Runs one SELECT and takes its whole answer, without touching the grid; nullopt when
    /// the server refused the statement or could not be reached (connected() tells which).
    std::optional<ServerRows> selectRows(const QString& statement);
    /// How many statements went to the server since the session was made.
    qint64 statementCount() const { return m_statements; }
    /// The value written so that the server reads it back unchanged between single quotes.
    QString escape(const QString& value) const { return m_connection->escape(value); }
    /// escape() as a function object for the statement builders.
    Escape escaper() const;
    /// The text of the server's last refusal.
    QString lastError() const { return m_connection->errorText(); }

    /// Restarts the inactivity timer (disable, then enable).
    void restartTimer3();
    /// `Timer3` fired: disconnects and puts "Press F1 for help" in the status bar.
    void Timer3Timer();
    QTimer& timer3() { return *m_timer3; }

    /// "Number of records to return" (`ComboBox5`) as it reads now.
    QString rowLimitText = QStringLiteral("10");
    /// The text the box takes when the diver leaves it: below 10 (or not a whole number)
    /// becomes "10", above 1000 becomes "1000".
    static QString clampedRowLimit(const QString& text);

    ResultGrid grid;

private:
    std::unique_ptr<SqlConnection> m_connection;
    ServerSettings m_settings;
    bool m_connected = false;
    bool m_connectFailed = false;
    qint64 m_statements = 0;
    QTimer m_ownTimer3;
    QTimer* m_timer3 = nullptr;
    QMetaObject::Connection m_timeout;
};

} // namespace zaf::server
