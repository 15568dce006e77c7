#pragma once

#include "server/server_settings.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <optional>

namespace zaf::test {

/// The sharing server kit the tests run against: the one named by ZAF_TEST_KIT_DIR (the
/// tests empty its tables), listening where its kit.env says. scripts/test.sh starts one
/// of its own and sets ZAF_TEST_KIT_REQUIRED, which turns a missing kit into a failure.
struct TestKit {
    static QString dir() { return qEnvironmentVariable("ZAF_TEST_KIT_DIR"); }
    static bool required() { return !qEnvironmentVariable("ZAF_TEST_KIT_REQUIRED").isEmpty(); }
    static std::optional<server::ServerSettings> settings()
    {
        if (dir().isEmpty())
            return std::nullopt;
        QFile env(dir() + QStringLiteral("/kit.env"));
        if (!env.open(QIODevice::ReadOnly))
            return std::nullopt;
        server::ServerSettings s = server::ServerSettings::defaults();
        for (const QByteArray& line : env.readAll().split('\n')) {
            const QList<QByteArray> kv = line.trimmed().split('=');
            if (kv.size() != 2)
                continue;
            if (kv[0] == "ZAF_KIT_DB_PORT")
                s.databasePort = kv[1].toInt();
            else if (kv[0] == "ZAF_KIT_FTP_PORT")
                s.ftpPort = kv[1].toInt();
            else if (kv[0] == "ZAF_KIT_WEB_PORT")
                s.webPort = kv[1].toInt();
        }
        return s;
    }
#ifdef ZAF_SOURCE_DIR
    /// Runs one of the kit's own scripts (database/stop.sh, database/start.sh) on it.
    static int run(const QString& script, const QStringList& args)
    {
        return QProcess::execute(QStringLiteral(ZAF_SOURCE_DIR "/tools/server_kit/") + script, QStringList{dir()} + args);
    }
#endif
};

} // namespace zaf::test
