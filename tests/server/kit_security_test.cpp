// What the sharing server kit lets through besides the shared account: its database
// administrator and its files, seen from another local user or from the network.
#include "qstring_printer.h"

#include "server/sql_connection.h"
#include "support/ftp_kit.h"
#include "support/test_kit.h"

#include <QFile>
#include <QProcess>
#include <algorithm>
#include <cstring>
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace zaf;
using namespace zaf::server;
using zaf::test::TestKit;

namespace {

int modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

class KitDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::optional<ServerSettings> kit = TestKit::settings();
        if (!kit) {
            if (TestKit::required())
                FAIL() << "ZAF_TEST_KIT_DIR names no running sharing server kit";
            GTEST_SKIP() << "no sharing server kit: set ZAF_TEST_KIT_DIR to a running kit or run scripts/test.sh";
        }
        settings = *kit;
        base = TestKit::dir() + QStringLiteral("/database");
    }
    /// The exit code of the command-line client run on the kit's socket with `options`.
    int client(const QStringList& options) const
    {
        return QProcess::execute(QStringLiteral("mariadb"),
                                 options + QStringList{QStringLiteral("--socket=") + base + QStringLiteral("/mariadb.sock"),
                                                       QStringLiteral("-e"), QStringLiteral("DO 1")});
    }

    ServerSettings settings;
    QString base;
};

TEST_F(KitDatabase, TheAdministratorWithoutItsPasswordIsRefused)
{
    // Over the network, through the program's own client, on every database it could pick.
    for (const char* database : {"zaf", "mysql", ""}) {
        ServerSettings root = settings;
        root.user = QStringLiteral("root");
        root.password.clear();
        root.database = QLatin1String(database);
        std::unique_ptr<SqlConnection> connection = makeMariaDbConnection();
        EXPECT_FALSE(connection->connect(root)) << "root logged on to \"" << database << "\" with an empty password";
        connection->close();
    }
    // On the socket, as this system user, without a password.
    EXPECT_EQ(client({QStringLiteral("--no-defaults"), QStringLiteral("-uroot")}), 1);
    // The kit itself still gets in with the password it keeps.
    EXPECT_EQ(client({QStringLiteral("--defaults-file=") + base + QStringLiteral("/admin.cnf")}), 0);
}

TEST_F(KitDatabase, ItsPasswordAndSocketAreItsOwnersAlone)
{
    const QString admin = base + QStringLiteral("/admin.cnf");
    EXPECT_EQ(modeOf(admin), 0600);
    // The socket itself is open to all; the folder holding it (and the data, the password
    // and the logs) lets nobody else reach it.
    EXPECT_EQ(modeOf(base) & 077, 0) << "database folder mode " << std::oct << modeOf(base);
    EXPECT_TRUE(QFile::exists(base + QStringLiteral("/mariadb.sock")));

    QFile file(admin);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray password;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith("password="))
            password = line.mid(9).trimmed();
    EXPECT_GE(password.size(), 32) << "a password nobody guesses";
}

// Sends `bytes` with FTP's APPE to the file area's `remotePath`, logged on with the
// shared account; libcurl's answer.
CURLcode appendOverFtp(const ServerSettings& s, const QString& remotePath, QByteArray bytes)
{
    CURL* curl = curl_easy_init();
    if (!curl)
        return CURLE_FAILED_INIT;
    const QByteArray url = QStringLiteral("ftp://%1:%2%3").arg(s.host).arg(s.ftpPort).arg(remotePath).toUtf8();
    const QByteArray account = (s.user + QLatin1Char(':') + s.password).toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_USERPWD, account.constData());
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_APPEND, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
    curl_easy_setopt(curl, CURLOPT_READDATA, &bytes);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, +[](char* buffer, size_t size, size_t count, void* data) -> size_t {
        auto* rest = static_cast<QByteArray*>(data);
        const size_t n = std::min(size * count, size_t(rest->size()));
        std::memcpy(buffer, rest->constData(), n);
        rest->remove(0, qsizetype(n));
        return n;
    });
    const CURLcode result = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    return result;
}

TEST(KitFileArea, AppendingToAnotherDiversPictureIsRefused)
{
    test::FtpKit& kit = test::sharedFtpKit();
    ZAF_REQUIRE_FTP_KIT(kit);
    const QString picture = QStringLiteral("/home/zaf/user_data/An/An_an@example.org/reef.jpg");
    kit.putFile(picture, "An's picture");
    // A file that is not there yet cannot be made by appending either.
    const QString fresh = QStringLiteral("/home/zaf/user_data/An/An_an@example.org/new.jpg");
    QFile::remove(kit.localPath(fresh));

    EXPECT_NE(appendOverFtp(test::kitSettings(kit), picture, "appended by Bo"), CURLE_OK);
    EXPECT_NE(appendOverFtp(test::kitSettings(kit), fresh, "appended by Bo"), CURLE_OK);

    QFile file(kit.localPath(picture));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("An's picture"));
    EXPECT_FALSE(QFile::exists(kit.localPath(fresh)));
}

} // namespace
