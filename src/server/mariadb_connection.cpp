#include "server/sql_connection.h"

#include <mysql.h>
#include <errmsg.h>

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
        // A server that does not answer must not hold the window for long, and one that goes
        // away in the middle of a send must end the statement, not hang it.
        const unsigned int connectTimeout = 10, ioTimeout = 30;
        mysql_optionsv(m_mysql, MYSQL_OPT_CONNECT_TIMEOUT, &connectTimeout);
        mysql_optionsv(m_mysql, MYSQL_OPT_READ_TIMEOUT, &ioTimeout);
        mysql_optionsv(m_mysql, MYSQL_OPT_WRITE_TIMEOUT, &ioTimeout);
        mysql_optionsv(m_mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
        const QByteArray host = s.host.toUtf8(), user = s.user.toUtf8(), password = s.password.toUtf8(),
                         database = s.database.toUtf8();
        if (!mysql_real_connect(m_mysql, host.constData(), user.constData(), password.constData(), nullptr,
                                unsigned(s.databasePort), nullptr, 0)) {
            m_error = QString::fromUtf8(mysql_error(m_mysql));
            m_lost = true;
            mysql_close(m_mysql);
            m_mysql = nullptr;
            return false;
        }
        m_lost = false;
        mysql_select_db(m_mysql, database.constData());
        return true;
    }

    void close() override
    {
        if (m_mysql)
            mysql_close(m_mysql);
        m_mysql = nullptr;
    }

    bool query(const QString& statement) override
    {
        if (!m_mysql) {
            m_error = QStringLiteral("Not connected");
            m_lost = true;
            return false;
        }
        const QByteArray text = statement.toUtf8();
        if (mysql_real_query(m_mysql, text.constData(), static_cast<unsigned long>(text.size())) == 0) {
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
        if (!m_mysql)
            return nullptr;
        MYSQL_RES* res = mysql_store_result(m_mysql);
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
    MYSQL* m_mysql = nullptr;
    QString m_error;
    bool m_lost = false;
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
