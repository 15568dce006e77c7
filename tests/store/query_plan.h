#pragma once

#include "store/engine/table.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace zaf::test {

/// How SQLite answers a statement on a file ("SEARCH records USING INDEX pk (…);…"), read
/// through a connection of its own.
inline QString queryPlan(const QString& fileName, const QByteArray& sql)
{
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(fileName.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    const QByteArray explain = QByteArray("EXPLAIN QUERY PLAN ") + sql;
    EXPECT_EQ(sqlite3_prepare_v2(db, explain.constData(), -1, &stmt, nullptr), SQLITE_OK) << sql.constData();
    QString detail;
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW)
        detail += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3))) + QLatin1Char(';');
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return detail;
}

/// Every statement a cursor steps with must seek in an index and never sort: a scan from the
/// start makes a walk over a long log quadratic, a sort reads the whole table per step.
/// `endsFromIndex`: the first and the last record are found in an index and picked from what
/// it found (a sort of the few records the filter leaves, once, not per step).
inline void expectSeeksWithoutSorting(const store::Table::Navigation& nav, const QString& file,
                                      bool endsFromIndex = false)
{
    const std::pair<const char*, QByteArray> steps[] = {
        {"first", nav.first},     {"last", nav.last},       {"next", nav.next},       {"prior", nav.prior},
        {"firstAt", nav.firstAt}, {"lastAt", nav.lastAt},   {"nextAt", nav.nextAt},   {"priorAt", nav.priorAt},
        {"walk", nav.walk},
    };
    for (const auto& [name, sql] : steps) {
        const QString plan = queryPlan(file, sql);
        if (endsFromIndex && (sql == nav.first || sql == nav.last)) {
            EXPECT_TRUE(plan.contains(QStringLiteral("SEARCH records USING INDEX"))) << name << ": " << plan.toStdString();
            continue;
        }
        EXPECT_FALSE(plan.contains(QStringLiteral("TEMP B-TREE"))) << name << ": " << plan.toStdString();
        if (sql.contains("> (") || sql.contains("< (")) {
            EXPECT_TRUE(plan.contains(QStringLiteral("SEARCH"))) << name << ": " << plan.toStdString();
        }
    }
}

} // namespace zaf::test
