/*
 * Holds the program's connection to the sharing server's database and routes statements through
 * it. execute_query and selectRows connect on demand through ensureConnected, while sendStatement
 * expects an open connection. Each of the three counts the statement and restarts the inactivity
 * timer, whose timeout closes the connection again. A statement that fails on a lost connection
 * clears the connected flag, so the next use reconnects. execute_query shows the answer in the
 * result grid up to the row limit; selectRows returns the whole answer instead.
 */
#include "server/server_session.h"

#include "core/cancel_flag.h"
#include "core/trace.h"
#include "core/ui.h"

#include <QCoreApplication>
#include <stdexcept>

namespace zaf::server {

// Uses the caller's timer when one is given, otherwise the member timer; either way its timeout is
// wired to Timer3Timer.
ServerSession::ServerSession(std::unique_ptr<SqlConnection> connection, ServerSettings settings, QTimer* timer3)
    : m_connection(std::move(connection)), m_settings(std::move(settings)), m_timer3(timer3 ? timer3 : &m_ownTimer3)
{
    if (!timer3)
        m_ownTimer3.setObjectName(QStringLiteral("Timer3"));
    m_timer3->setInterval(InactivityMs);
    m_timeout = QObject::connect(m_timer3, &QTimer::timeout, [this] { Timer3Timer(); });
}

ServerSession::~ServerSession()
{
    // A window's timer can outlive the session; dropping the connection keeps its timeout from
    // calling into a destroyed object.
    QObject::disconnect(m_timeout);
}

void ServerSession::SQLConnect()
{
    write_debug_message(QStringLiteral("TMain.SQLConnect"), QStringLiteral("enter"));
    ui().setBusyCursor(true);
    m_connected = false;
    m_connected = m_connection->connect(m_settings);
    // Mirrors the outcome of this attempt, so a later successful connect clears it.
    m_connectFailed = !m_connected;
    ui().setBusyCursor(false);
    write_debug_message(QStringLiteral("TMain.SQLConnect"), QStringLiteral("exit"));
}

void ServerSession::SQLDisconnect()
{
    write_debug_message(QStringLiteral("TMain.SQLDisconnect"), QStringLiteral("enter"));
    m_connection->close();
    m_connected = false;
    write_debug_message(QStringLiteral("TMain.SQLDisconnect"), QStringLiteral("exit"));
}

bool ServerSession::ensureConnected()
{
    if (!m_connected)
        SQLConnect();
    return m_connected;
}

Escape ServerSession::escaper() const
{
    return [this](const QString& value) { return m_connection->escape(value); };
}

void ServerSession::restartTimer3()
{
    // Stopping first and starting again gives a full InactivityMs from now.
    m_timer3->stop();
    // Without an event loop (a command-line tool) nothing could fire it anyway.
    if (QCoreApplication::instance())
        m_timer3->start();
}

void ServerSession::Timer3Timer()
{
    // A QTimer repeats by default; stopping it makes one idle period disconnect once, until the
    // next statement restarts the timer.
    m_timer3->stop();
    if (m_connected)
        SQLDisconnect();
    ui().setStatus(QStringLiteral("Press F1 for help"));
}

QString ServerSession::clampedRowLimit(const QString& text)
{
    bool ok = false;
    // "5" and "abc" give "10", " 250 " gives "250", and "2500" gives "1000".
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < 10)
        return QStringLiteral("10");
    return n > 1000 ? QStringLiteral("1000") : QString::number(n);
}

void ServerSession::execute_query(const QString& q)
{
    const QString procedure = QStringLiteral("TMain.execute_query(q:string)");
    write_debug_message(procedure, QStringLiteral("enter - ") + q);
    grid.reset_grid();
    if (!ensureConnected()) {
        if (!cancelRequested())
            ui().message(QStringLiteral("Could not connect to server."));
        return;
    }
    restartTimer3();
    bool ok = false;
    // Synchronization sets the limit past the box's range on purpose; only text that is no
    // number at all is an error, as when the diver never left the box.
    const int limit = rowLimitText.trimmed().toInt(&ok);
    // This check runs after connecting and restarting the timer, so a bad limit leaves the
    // connection open.
    if (!ok)
        throw std::invalid_argument("'" + rowLimitText.toStdString() + "' is not a valid integer value");
    grid.setColumnCount(1);
    grid.setRowCount(2);

    // Values were escaped as the statement was built; nothing is doubled on top.
    std::unique_ptr<SqlResult> result;
    ++m_statements;
    if (m_connection->query(q))
        result = m_connection->storeResult();
    else if (m_connection->connectionLost())
        m_connected = false;

    if (result) {
        // The grid only ever grows to the rows it shows: an answer of a million rows must not
        // make a million empty rows first.
        const int shown = qMax(qMin(result->rowCount(), limit), 0);
        grid.setRowCount(shown + 1);
        grid.setColumnCount(result->fieldCount());
        // Row 0 holds the field names; setCell takes the column first, then the row.
        for (int i = 0; i < result->fieldCount(); ++i)
            grid.setCell(i, 0, result->fieldName(i));
        for (int k = 1; k <= shown; ++k) {
            const std::optional<QStringList> row = result->fetchRow();
            // Stops early when the result runs out before the count it reported.
            if (!row)
                break;
            for (int i = 0; i < row->size(); ++i)
                grid.setCell(i, k, row->at(i));
        }
        grid.setVisible(true);
    } else {
        // Leaves two rows, so the rowCount test below takes its first branch: a refused or failed
        // query sets no status text, while a result with nothing to show does.
        grid.setVisible(false);
        grid.setRowCount(2);
        grid.setColumnCount(1);
        grid.setCell(0, 0, QStringLiteral("No records found"));
        grid.setCell(0, 1, QStringLiteral("No records found"));
    }
    // Frees the stored result before events are processed.
    result.reset();

    if (grid.rowCount() > 1) {
        ui().processEvents();
    } else {
        ui().setStatus(QStringLiteral("No Records found matching the search."));
        grid.setVisible(false);
    }
    write_debug_message(procedure, QStringLiteral("exit - ") + q);
}

std::optional<ServerRows> ServerSession::selectRows(const QString& statement)
{
    if (!ensureConnected())
        return std::nullopt;
    restartTimer3();
    ++m_statements;
    std::unique_ptr<SqlResult> result;
    if (m_connection->query(statement))
        result = m_connection->storeResult();
    else if (m_connection->connectionLost())
        m_connected = false;
    if (!result)
        return std::nullopt;
    ServerRows rows;
    for (int i = 0; i < result->fieldCount(); ++i)
        rows.columns << result->fieldName(i);
    // Reads every row, ignoring the Search page's row limit.
    rows.rows.reserve(result->rowCount());
    while (std::optional<QStringList> row = result->fetchRow())
        rows.rows << *row;
    return rows;
}

bool ServerSession::sendStatement(const QString& statement)
{
    // Does not call ensureConnected, so the caller connects first.
    restartTimer3();
    ++m_statements;
    if (m_connection->query(statement)) {
        // A statement with an answer (there should be none) must not block the next one.
        m_connection->storeResult();
        return true;
    }
    if (m_connection->connectionLost())
        m_connected = false;
    return false;
}

} // namespace zaf::server
