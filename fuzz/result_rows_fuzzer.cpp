// The rows of a server's answer as the result grid takes them (the account check reads the
// stored password from it; the searches show it). The bytes are the answer: its column count,
// the row limit, then values separated by 0x1f, each value any bytes of UTF-8 as the client
// library hands them over; the first row names the columns. Properties: at no step does the
// grid hold more rows than the heading and the rows it shows; it ends with the heading row,
// the first rows of the answer up to the limit and every value in its column; a refused
// query leaves "No records found" and the grid hidden.

#include "fuzz_check.h"
#include "server/server_session.h"

namespace {

using zaf::server::SqlResult;

class FuzzedResult final : public SqlResult {
public:
    FuzzedResult(QStringList names, QVector<QStringList> rows) : m_names(std::move(names)), m_rows(std::move(rows)) {}
    int rowCount() const override { return int(m_rows.size()); }
    int fieldCount() const override { return int(m_names.size()); }
    QString fieldName(int index) const override { return m_names.value(index); }
    std::optional<QStringList> fetchRow() override
    {
        if (m_next >= m_rows.size())
            return std::nullopt;
        return m_rows[m_next++];
    }

private:
    QStringList m_names;
    QVector<QStringList> m_rows;
    qsizetype m_next = 0;
};

class FuzzedConnection final : public zaf::server::SqlConnection {
public:
    std::unique_ptr<FuzzedResult> answer;
    bool connect(const zaf::server::ServerSettings&) override { return true; }
    void close() override {}
    bool query(const QString&) override { return answer != nullptr; }
    std::unique_ptr<SqlResult> storeResult() override { return std::move(answer); }
    QString escape(const QString& value) const override { return value; }
    QString errorText() const override { return {}; }
    bool connectionLost() const override { return false; }
};

const char* const kLimits[] = {"10", "25", "1000", "100000"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int columns = data[0] % 9; // 8 stands for "no answer at all"
    const QString limitText = QLatin1String(kLimits[data[1] % 4]);
    const int limit = limitText.toInt();
    const QList<QByteArray> values = QByteArray(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2)).split('\x1f');

    auto connection = std::make_unique<FuzzedConnection>();
    QStringList names;
    QVector<QStringList> rows;
    if (columns < 8) {
        for (int i = 0; i < columns; ++i)
            names.append(QString::fromUtf8(values.value(i)));
        // Every row has a value for every column, as the client library gives them.
        for (qsizetype at = columns; columns > 0 && at < values.size(); at += columns) {
            QStringList row;
            for (int i = 0; i < columns; ++i)
                row.append(QString::fromUtf8(values.value(at + i)));
            rows.append(row);
        }
        connection->answer = std::make_unique<FuzzedResult>(names, rows);
    }

    zaf::server::ServerSession session(std::move(connection), zaf::server::ServerSettings{});
    session.rowLimitText = limitText;
    const int shown = int(std::min<qsizetype>(rows.size(), limit));
    int most = 0;
    session.grid.changed = [&] { most = std::max(most, session.grid.rowCount()); };
    session.execute_query(QStringLiteral("SELECT * FROM Logs"));
    const zaf::server::ResultGrid& grid = session.grid;

    FUZZ_CHECK(most <= std::max(shown + 1, 2), QStringLiteral("the grid grew to %1 rows to show %2").arg(most).arg(shown));
    if (columns == 8) {
        FUZZ_CHECK(!grid.isVisible() && grid.rowCount() == 2 && grid.cell(0, 1) == QLatin1String("No records found"),
                   "a refused query");
        return 0;
    }
    FUZZ_CHECK(grid.rowCount() == shown + 1, QString::number(grid.rowCount()));
    FUZZ_CHECK(grid.columnCount() == std::max(columns, 1), QString::number(grid.columnCount()));
    for (int c = 0; c < columns; ++c) {
        FUZZ_CHECK(grid.cell(c, 0) == names[c], names[c]);
        for (int r = 1; r <= shown; ++r)
            FUZZ_CHECK(grid.cell(c, r) == rows[r - 1][c], rows[r - 1][c]);
    }
    // What the account check takes as the stored password.
    if (columns == 4 && shown > 0)
        FUZZ_CHECK(grid.cell(3, 1).trimmed() == rows[0][3].trimmed(), rows[0][3]);
    return 0;
}
