// Writes the statements that create the sharing server's database and its shared account
// (tools/server_kit/database/schema.sql) from the program's own table definitions, so the
// server's columns always follow the local field order.
#include "server/server_schema.h"
#include "server/server_settings.h"

#include <cstdio>

int main()
{
    const zaf::server::ServerSettings kit = zaf::server::ServerSettings::defaults();
    const QByteArray sql = zaf::server::serverSchemaSql(kit.database, kit.user, kit.password).toUtf8();
    std::fwrite(sql.constData(), 1, size_t(sql.size()), stdout);
    return 0;
}
