#include "server/sql_connection.h"

#include "core/cancel_flag.h"
#include "core/ui.h"

#include <QDeadlineTimer>

#include <errmsg.h>
#include <mysql.h>
#include <poll.h>

namespace zaf::server {
namespace {

class MariaDbResult final : public SqlResult {
public:
    explicit MariaDbResult(MYSQL_RES* res) : m_res(res) {}
    ~MariaDbResult() override { mysql_free_result(m_res); }
    MariaDbResult(const MariaDbResult&) = delete;
    MariaDbResult& operator=(const MariaDbResult&) = delete;

    int rowCount() const override { return int(mysql_num_rows(m_res)); }
    int fieldCount() const override { return int(mysql_num_fields(m_res)); }
    QString fieldName(int index) const override
    {
        const MYSQL_FIELD* f = mysql_fetch_field_direct(m_res, unsigned(index));
        return f ? QString::fromUtf8(f->name) : QString();
    }
    std::optional<QStringList> fetchRow() override
    {
        MYSQL_ROW row = mysql_fetch_row(m_res);
        if (!row)
            return std::nullopt;
        const unsigned long* lengths = mysql_fetch_lengths(m_res);
        QStringList values;
        const int n = fieldCount();
        values.reserve(n);
        for (int i = 0; i < n; ++i)
            values << (row[i] ? QString::fromUtf8(row[i], qsizetype(lengths[i])) : QString());
        return values;
    }

private:
    MYSQL_RES* m_res;
};

// How long one look at the socket lasts before the window's events run again: short enough
// that the window redraws and a Cancel is seen without delay, long enough not to spin.
constexpr int kEventSliceMs = 50;

// What the client library waits for, as poll() events.
short pollEvents(int status)
{
    return short(((status & MYSQL_WAIT_READ) ? POLLIN : 0) | ((status & MYSQL_WAIT_WRITE) ? POLLOUT : 0)
                 | ((status & MYSQL_WAIT_EXCEPT) ? POLLPRI : 0));
}

// The connection runs every call that talks to the server without blocking: while the
// library waits for the server, the window's events run (through the Ui) and a Cancel given
// meanwhile, or a close asked by an event, ends the wait. The handle never leaves the thread
// that made it.
class MariaDbConnection final : public SqlConnection {
public:
    ~MariaDbConnection() override { close(); }

    bool connect(const ServerSettings& s) override
    {
        close();
        m_mysql = mysql_init(nullptr);
        if (!m_mysql) {
            m_error = QStringLiteral("Out of memory");
            return false;
        }
        // A server that does not answer must not hold the program for long, and one that goes
        // away in the middle of a send must end the statement, not hang it.
        const unsigned int connectTimeout = SqlWaits::ConnectSeconds, ioTimeout = SqlWaits::TransferSeconds;
        mysql_optionsv(m_mysql, MYSQL_OPT_CONNECT_TIMEOUT, &connectTimeout);
        mysql_optionsv(m_mysql, MYSQL_OPT_READ_TIMEOUT, &ioTimeout);
        mysql_optionsv(m_mysql, MYSQL_OPT_WRITE_TIMEOUT, &ioTimeout);
        mysql_optionsv(m_mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
        mysql_options(m_mysql, MYSQL_OPT_NONBLOCK, nullptr);
        const QByteArray host = s.host.toUtf8(), user = s.user.toUtf8(), password = s.password.toUtf8(),
                         database = s.database.toUtf8();
        MYSQL* connected = nullptr;
        const int status = mysql_real_connect_start(&connected, m_mysql, host.constData(), user.constData(),
                                                    password.constData(), nullptr, unsigned(s.databasePort),
                                                    nullptr, 0);
        const bool finished = waitFor(status, [&](int ready) {
            return mysql_real_connect_cont(&connected, m_mysql, ready);
        });
        if (!finished || !connected) {
            if (finished)
                m_error = QString::fromUtf8(mysql_error(m_mysql));
            m_lost = true;
            close();
            return false;
        }
        m_lost = false;
        int selected = 0;
        const int selecting = mysql_select_db_start(&selected, m_mysql, database.constData());
        if (!waitFor(selecting, [&](int ready) { return mysql_select_db_cont(&selected, m_mysql, ready); })) {
            m_lost = true;
            close();
            return false;
        }
        return true;
    }

    void close() override
    {
        // Asked from an event while a call waits (the inactivity timer): the wait ends first
        // and closes the handle itself.
        if (m_waiting) {
            m_closeAsked = true;
            return;
        }
        if (m_mysql)
            mysql_close(m_mysql);
        m_mysql = nullptr;
    }

    bool query(const QString& statement) override
    {
        if (!m_mysql || m_waiting) {
            m_error = m_mysql ? QStringLiteral("Another statement is still running") : QStringLiteral("Not connected");
            m_lost = !m_mysql;
            return false;
        }
        const QByteArray text = statement.toUtf8();
        int failed = 0;
        const int status = mysql_real_query_start(&failed, m_mysql, text.constData(),
                                                  static_cast<unsigned long>(text.size()));
        if (!waitFor(status, [&](int ready) { return mysql_real_query_cont(&failed, m_mysql, ready); })) {
            m_lost = true;
            close();
            return false;
        }
        if (failed == 0) {
            m_lost = false;
            return true;
        }
        const unsigned number = mysql_errno(m_mysql);
        m_error = QString::fromUtf8(mysql_error(m_mysql));
        m_lost = number == CR_SERVER_GONE_ERROR || number == CR_SERVER_LOST || number == CR_CONNECTION_ERROR
                 || number == CR_CONN_HOST_ERROR;
        return false;
    }

    std::unique_ptr<SqlResult> storeResult() override
    {
        if (!m_mysql || m_waiting)
            return nullptr;
        MYSQL_RES* res = nullptr;
        const int status = mysql_store_result_start(&res, m_mysql);
        if (!waitFor(status, [&](int ready) { return mysql_store_result_cont(&res, m_mysql, ready); })) {
            if (res)
                mysql_free_result(res);
            m_lost = true;
            close();
            return nullptr;
        }
        if (!res)
            return nullptr;
        return std::make_unique<MariaDbResult>(res);
    }

    QString escape(const QString& value) const override
    {
        if (!m_mysql)
            return escapeSqlText(value);
        const QByteArray in = value.toUtf8();
        QByteArray out(in.size() * 2 + 1, Qt::Uninitialized);
        const unsigned long n = mysql_real_escape_string(m_mysql, out.data(), in.constData(),
                                                         static_cast<unsigned long>(in.size()));
        out.truncate(qsizetype(n));
        return QString::fromUtf8(out);
    }

    QString errorText() const override { return m_error; }
    bool connectionLost() const override { return m_lost; }

private:
    // Carries a started call to its end. `resume` hands the library what became ready and
    // returns what it waits for next (0 when done). False when the wait was given up: a
    // Cancel given while it ran (one given before is the business of the loop that tests
    // it), or a close asked meanwhile. The library is then told its time is up, so the call
    // ends cleanly, and the connection is of no further use.
    template <typename Resume>
    bool waitFor(int status, Resume resume)
    {
        const bool cancelledBefore = cancelRequested();
        bool givenUp = false;
        m_waiting = true;
        QDeadlineTimer deadline = QDeadlineTimer::Forever;
        if (status & MYSQL_WAIT_TIMEOUT)
            deadline.setRemainingTime(mysql_get_timeout_value_ms(m_mysql));
        while (status != 0) {
            int ready = 0;
            if (givenUp || m_closeAsked || (!cancelledBefore && cancelRequested())) {
                givenUp = true;
                ready = MYSQL_WAIT_TIMEOUT;
            } else {
                ready = readyWithin(status, deadline);
                if (ready == 0) {
                    ui().processEvents();
                    continue;
                }
            }
            status = resume(ready);
            deadline = QDeadlineTimer::Forever;
            if (status & MYSQL_WAIT_TIMEOUT)
                deadline.setRemainingTime(mysql_get_timeout_value_ms(m_mysql));
        }
        m_waiting = false;
        if (givenUp)
            m_error = m_closeAsked ? QStringLiteral("The connection was closed") : QStringLiteral("Cancelled");
        if (m_closeAsked) {
            m_closeAsked = false;
            close();
        }
        return !givenUp;
    }

    // What of `status` became ready within one slice; MYSQL_WAIT_TIMEOUT once the deadline
    // has passed; 0 when nothing happened yet.
    int readyWithin(int status, const QDeadlineTimer& deadline) const
    {
        pollfd socket{int(mysql_get_socket(m_mysql)), pollEvents(status), 0};
        const qint64 slice = qMin<qint64>(kEventSliceMs, qMax<qint64>(0, deadline.remainingTime()));
        const int polled = ::poll(&socket, socket.fd >= 0 ? 1 : 0, int(slice));
        int ready = 0;
        if (polled > 0) {
            // A broken connection is handed over as ready: the library then meets its end.
            if (socket.revents & (POLLIN | POLLERR | POLLHUP))
                ready |= MYSQL_WAIT_READ;
            if (socket.revents & (POLLOUT | POLLERR | POLLHUP))
                ready |= MYSQL_WAIT_WRITE;
            if (socket.revents & POLLPRI)
                ready |= MYSQL_WAIT_EXCEPT;
            ready &= status;
        }
        if (ready == 0 && (status & MYSQL_WAIT_TIMEOUT) && deadline.hasExpired())
            ready = MYSQL_WAIT_TIMEOUT;
        return ready;
    }

    MYSQL* m_mysql = nullptr;
    QString m_error;
    bool m_lost = false;
    bool m_waiting = false;
    bool m_closeAsked = false;
};

} // namespace

std::unique_ptr<SqlConnection> makeMariaDbConnection()
{
    return std::make_unique<MariaDbConnection>();
}

QString escapeSqlText(const QString& value)
{
    QString out;
    out.reserve(value.size() + 8);
    for (const QChar c : value) {
        switch (c.unicode()) {
        case 0: out += QLatin1String("\\0"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case 0x1a: out += QLatin1String("\\Z"); break;
        case '\\':
        case '\'':
        case '"': out += QLatin1Char('\\'); out += c; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace zaf::server
