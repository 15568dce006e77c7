/*
 * Checks that ServerSession keeps its result grid within the row limit while filling it, not only
 * at the end. A fake connection answers every query with 5000 rows of three columns. The grid's
 * changed hook records the largest row count seen at any step.
 */
#include "server/server_session.h"

#include <gtest/gtest.h>

namespace zaf::server {
namespace {

/// An answer of `rows` rows of three values, and a connection that gives it to every query.
class ManyRows final : public SqlResult {
public:
    // Rows are numbered from 1 in their first field; fetchRow gives nullopt once m_rows rows have
    // been handed out.
    explicit ManyRows(int rows) : m_rows(rows) {}
    int rowCount() const override { return m_rows; }
    int fieldCount() const override { return 3; }
    QString fieldName(int index) const override { return QStringLiteral("c%1").arg(index); }
    std::optional<QStringList> fetchRow() override
    {
        if (m_next >= m_rows)
            return std::nullopt;
        ++m_next;
        return QStringList{QString::number(m_next), QStringLiteral("b"), QStringLiteral("c")};
    }

private:
    int m_rows;
    int m_next = 0;
};

class AnsweringConnection final : public SqlConnection {
public:
    explicit AnsweringConnection(int rows) : m_rows(rows) {}
    bool connect(const ServerSettings&) override { return true; }
    void close() override {}
    bool query(const QString&) override { return true; }
    std::unique_ptr<SqlResult> storeResult() override { return std::make_unique<ManyRows>(m_rows); }
    QString escape(const QString& value) const override { return value; }
    QString errorText() const override { return {}; }
    bool connectionLost() const override { return false; }

private:
    int m_rows;
};

TEST(ResultGridFill, TheGridNeverHoldsMoreRowsThanItShows)
{
    ServerSession session(std::make_unique<AnsweringConnection>(5000), ServerSettings{});
    // With a limit of "10", the grid holds the heading row plus fetched rows 1 to 10, so row(10)
    // is the tenth fetched row, numbered "10".
    session.rowLimitText = QStringLiteral("10");
    int most = 0;
    session.grid.changed = [&] { most = std::max(most, session.grid.rowCount()); };
    session.execute_query(QStringLiteral("SELECT c0,c1,c2 FROM Logs"));

    EXPECT_LE(most, 11) << "the heading row and the ten rows shown, at every step";
    ASSERT_EQ(session.grid.rowCount(), 11);
    EXPECT_EQ(session.grid.columnCount(), 3);
    EXPECT_EQ(session.grid.row(0), (QStringList{"c0", "c1", "c2"}));
    EXPECT_EQ(session.grid.row(10), (QStringList{"10", "b", "c"}));
    EXPECT_TRUE(session.grid.isVisible());
}

} // namespace
} // namespace zaf::server
