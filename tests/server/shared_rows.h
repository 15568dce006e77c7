#pragma once

#include "server_fixture.h"
#include "server/server_schema.h"
#include "server/sql_connection.h"
#include "server/server_statements.h"

#include <QHash>
#include <gtest/gtest.h>

namespace zaf::test {

/// The kit's server with the local diver sharing his records.
class SharingKitTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        config().enableRecordSharing = true;
        afterSetUp();
    }
    /// What a fixture adds once the kit is there.
    virtual void afterSetUp() {}
};

/// Puts a row into a shared table of the server as another installation's synchronization
/// would: every column of the table, the given ones with their values, the rest empty.
inline void putServerRow(server::SqlConnection& raw, const QString& table, const QHash<QString, QString>& values)
{
    const server::ServerTable* t = server::sharedServerTable(table);
    ASSERT_NE(t, nullptr);
    QStringList row;
    for (const QString& column : t->columns)
        row << values.value(column);
    const QString sql = server::insertInto(table, t->columns, row, [&](const QString& v) { return raw.escape(v); });
    ASSERT_TRUE(raw.query(sql)) << raw.errorText().toStdString();
}

/// Changes the server rows that `where` selects as another installation's send would: the
/// shared account may only delete and insert, so each is deleted and inserted changed.
inline void changeServerRows(server::SqlConnection& raw, const QString& table, const QString& where,
                             const QHash<QString, QString>& changes)
{
    ASSERT_TRUE(raw.query(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + where))
        << raw.errorText().toStdString();
    QVector<QHash<QString, QString>> rows;
    if (auto result = raw.storeResult()) {
        while (auto row = result->fetchRow()) {
            QHash<QString, QString> values;
            for (int i = 0; i < result->fieldCount(); ++i)
                values.insert(result->fieldName(i), row->value(i));
            for (auto it = changes.begin(); it != changes.end(); ++it)
                values.insert(it.key(), it.value());
            rows << values;
        }
    }
    ASSERT_FALSE(rows.isEmpty()) << "no row " << where.toStdString();
    ASSERT_TRUE(raw.query(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + where));
    for (const auto& values : rows)
        putServerRow(raw, table, values);
}

/// Ann's columns of a row she shares: owner, sharing and the stamp of her last change.
inline QHash<QString, QString> annsRow(QHash<QString, QString> values,
                                       const QString& stamp = QStringLiteral("2024-03-01 12:00:00"))
{
    values.insert(QStringLiteral("OwnerName"), QStringLiteral("Ann"));
    values.insert(QStringLiteral("OwnerEmail"), QStringLiteral("ann@example.org"));
    if (!values.contains(QStringLiteral("Shared")))
        values.insert(QStringLiteral("Shared"), QStringLiteral("1"));
    values.insert(QStringLiteral("CopyOnServer"), QStringLiteral("0"));
    values.insert(QStringLiteral("LastModified"), stamp);
    return values;
}

} // namespace zaf::test
