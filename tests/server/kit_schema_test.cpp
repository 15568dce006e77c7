#include "server/server_schema.h"
#include "server/server_settings.h"
#include "store/engine/schema.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace zaf::server;

// The kit creates its database from the committed schema.sql; it must be what the table
// definitions give today, or a server made by the kit would lack or misplace columns.
TEST(KitSchema, TheCommittedSchemaIsTheGeneratedOne)
{
    QFile file(QStringLiteral(ZAF_SOURCE_DIR "/tools/server_kit/database/schema.sql"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const ServerSettings kit = ServerSettings::defaults();
    EXPECT_EQ(QString::fromUtf8(file.readAll()), serverSchemaSql(kit.database, kit.user, kit.password))
        << "run build/tools/server_kit/make_schema/zaf_make_server_schema > tools/server_kit/database/schema.sql";
}

TEST(KitSchema, SharedTablesFollowTheLocalFieldOrder)
{
    const QVector<ServerTable>& tables = sharedServerTables();
    ASSERT_EQ(tables.size(), 9);
    EXPECT_EQ(tables.first().name, QStringLiteral("Divers"));
    EXPECT_EQ(tables.last().name, QStringLiteral("MenuItems"));
    const ServerTable* log = sharedServerTable(QStringLiteral("DiveLog"));
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->columns.size(), 100);
    EXPECT_TRUE(log->columns.contains(QStringLiteral("Divebuddy4")));
    for (const ServerTable& t : tables) {
        const auto* def = zaf::store::schema::byName(t.name);
        ASSERT_NE(def, nullptr) << t.name.toStdString();
        for (const QString& id : t.identity)
            EXPECT_TRUE(t.columns.contains(id)) << t.name.toStdString() << " " << id.toStdString();
    }
}
