// The order a bulk write follows the diver's latest dive by must be the file's own: SQLite
// orders texts by their UTF-8 bytes (not by UTF-16 units, as QString does) and the empty-key
// values of numbers before every number.
#include "store/engine/table_file.h"

#include <QVariant>
#include <gtest/gtest.h>
#include <limits>
#include <sqlite3.h>

namespace {

using zaf::store::table_file::compareStored;

/// The order SQLite gives the two values: -1, 0 or 1.
int sqliteOrder(sqlite3* db, const QVariant& a, const QVariant& b)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT (?1 > ?2) - (?1 < ?2)", -1, &stmt, nullptr);
    const QVariant values[] = {a, b};
    for (int i = 0; i < 2; ++i) {
        const QVariant& v = values[i];
        if (v.typeId() == QMetaType::QString) {
            const QByteArray text = v.toString().toUtf8();
            sqlite3_bind_text(stmt, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        } else if (v.typeId() == QMetaType::Double) {
            sqlite3_bind_double(stmt, i + 1, v.toDouble());
        } else {
            sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
        }
    }
    sqlite3_step(stmt);
    const int order = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return order;
}

int sign(int v)
{
    return (v > 0) - (v < 0);
}

TEST(StoredOrder, KeysCompareAsTheFileOrdersThem)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    const qint64 emptyInt = std::numeric_limits<qint64>::min();
    const double emptyDouble = -std::numeric_limits<double>::infinity();
    const struct {
        QVariant a, b;
    } cases[] = {
        {QStringLiteral("Jo"), QStringLiteral("Jo")},
        {QStringLiteral("Jo"), QStringLiteral("jo")},
        {QStringLiteral("Jo"), QStringLiteral("Jon")},
        {QString(), QStringLiteral("A")},
        {QStringLiteral("\uFF61"), QStringLiteral("\U0001F600")}, // UTF-16 and UTF-8 disagree here
        {QStringLiteral("Zoë"), QStringLiteral("Zoe")},
        {QVariant::fromValue(qint64(7)), QVariant::fromValue(qint64(12))},
        {QVariant::fromValue(emptyInt), QVariant::fromValue(qint64(-5))},
        {45000.25, 45000.5},
        {emptyDouble, -1e300},
        {-0.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a.toString().toStdString() + " / " + c.b.toString().toStdString());
        EXPECT_EQ(sign(compareStored({c.a}, {c.b})), sqliteOrder(db, c.a, c.b));
        EXPECT_EQ(sign(compareStored({c.b}, {c.a})), sqliteOrder(db, c.b, c.a));
    }
    // Column by column: the first that differs decides.
    EXPECT_LT(compareStored({QStringLiteral("Jo"), QVariant::fromValue(qint64(3))},
                            {QStringLiteral("Jo"), QVariant::fromValue(qint64(10))}),
              0);
    EXPECT_GT(compareStored({QStringLiteral("Kim"), QVariant::fromValue(qint64(1))},
                            {QStringLiteral("Jo"), QVariant::fromValue(qint64(10))}),
              0);
    sqlite3_close(db);
}

} // namespace
