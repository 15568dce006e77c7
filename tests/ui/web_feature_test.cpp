/*
 * Drives the Web menu of the real main window by triggering its actions by object name. The file
 * area is a fake client rooted under the test's home directory, and the browser is replaced by a
 * recorder of the addresses it would open. Each test adds a diver row, queues the scripted Ui's
 * answers and picks menu items. It then checks the messages, statuses, the local index page, the
 * opened addresses and the count of send callbacks.
 */
#include "core/config_record.h"
#include "core/shipped_assets.h"
#include "server/ftp_session.h"
#include "server/server_session.h"
#include "support/fake_ftp_client.h"
#include "ui/web/web_feature.h"
#include "ui_fixture.h"
#include "web/site_builder.h"
#include "web/site_paths.h"

#include <QAction>
#include <QMenu>
#include <QUrl>

namespace {

using namespace zaf;

/// The Web menu of the real window, with Jo Diver logged in, the shipped templates, a file
/// area in a local directory and a database session that is never used.
class WebMenuTest : public test::UiFixture {
protected:
    // start() must come before logInJo(), which sets its own short name. The two-word name written
    // after it is what the site directory and the published address are built from.
    void SetUp() override
    {
        UiFixture::SetUp();
        start();
        logInJo();
        config().userName = QStringLiteral("Jo Diver");
        config().enableRecordSharing = true;
        config().enablePictureSharing = true;
        // The site builder expands the shipped templates installed here.
        installShippedAssets();
        // The file session gets default server settings before the WebFeature is made from it.
        files.setSettings(server::ServerSettings::defaults());
        // The send callback only counts calls; the first test expects exactly one per site
        // creation.
        web = std::make_unique<gui::WebFeature>(
            *main, *data, gui::WebServer{files, session, [this] { ++sends; }, [] { return false; }});
        // Returning true reports the address as opened, so the feature carries on as if a browser
        // showed it.
        main->system.openUrl = [this](const QUrl& url) {
            opened << url;
            return true;
        };
    }
    void TearDown() override
    {
        // The feature is reset first, before the fixture releases the window and store it was made
        // from.
        web.reset();
        UiFixture::TearDown();
    }
    // Appends and posts one diver row whose fields are all fixed except the zip code. The second
    // test passes a two-character code, and the feature answers that with its incomplete-record
    // message.
    void addDiver(const QString& zipCode)
    {
        data->Divers_Table.append();
        const QList<QPair<QString, QString>> fields = {
            {"DiverName", "Jo Diver"}, {"Email", "jo@example.org"}, {"Phone_Home", "555 1234"},
            {"Address1", "1 Reef Road"}, {"City", "Kralendijk"}, {"State", "BO"}, {"Country", "NL"},
            {"ZipCode", zipCode},      {"OwnerName", "Jo Diver"},  {"OwnerEmail", "jo@example.org"}};
        for (const auto& [field, value] : fields)
            data->Divers_Table.field(field).setAsString(value);
        data->Divers_Table.post();
    }
    // Triggers the action with that object name under the main window, as choosing the menu item
    // would.
    void choose(const char* item) { widget<QAction>(main.get(), item)->trigger(); }
    bool webMenuEnabled() { return widget<QMenu>(main.get(), "WebMenu")->isEnabled(); }
    // The path where the created site's index page is expected, from the current user name and
    // email.
    QString index() const
    {
        return web::siteDirectory(config().userName, config().userEmail) + QStringLiteral("index.html");
    }

    // Built when the fixture is constructed, so the file area exists before SetUp hands the
    // session to the feature.
    server::FtpSession files{std::make_unique<test::FakeFtpClient>(state.home.path() + QStringLiteral("/ftproot"))};
    server::ServerSession session{server::makeMariaDbConnection(), server::ServerSettings::defaults()};
    std::unique_ptr<gui::WebFeature> web;
    QList<QUrl> opened;
    int sends = 0;
};

TEST_F(WebMenuTest, CreatingTheSiteOffersTheBrowserOnItsIndex)
{
    addDiver(QStringLiteral("1234"));
    ui.answers = {Answer::Yes, Answer::Yes};
    choose("CreateWebSiteItem");
    // On failure, every message is printed joined by '|'.
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QFileInfo::exists(index()));
    EXPECT_TRUE(ui.statuses.contains(QStringLiteral("Local web site created.  You may edit it before posting at: ") + index()));
    // Creating the site opens exactly one address: the local index as a file URL.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toLocalFile(), index());
    EXPECT_EQ(sends, 1);
    EXPECT_TRUE(webMenuEnabled());

    // Both views open an address: the local index, and the published one on the server.
    opened.clear();
    choose("ViewLocalWebSiteItem");
    choose("ViewZafWebSiteItem");
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].toLocalFile(), index());
    // The published address encodes the blank in the name as %20 and leaves the '@' as is.
    EXPECT_EQ(opened[1].toString(QUrl::FullyEncoded),
              QStringLiteral("http://127.0.0.1:8407/zaf/user_data/Jo/Jo%20Diver_jo@example.org/index.html"));
}

// With a two-character zip code, only one Yes is queued. The creation stops at the
// incomplete-record message, and no site is written.
TEST_F(WebMenuTest, AnIncompleteDiverRecordIsShownToBeFilledIn)
{
    addDiver(QStringLiteral("12"));
    ui.answers = {Answer::Yes};
    choose("CreateWebSiteItem");
    EXPECT_EQ(ui.messages, QStringList{web::kIncompleteMessage});
    EXPECT_FALSE(QFileInfo::exists(index()));
    // The diver row is left as it was, ready to be filled in.
    EXPECT_EQ(data->Divers_Table.field(QStringLiteral("DiverName")).asString(), QStringLiteral("Jo Diver"));
    EXPECT_TRUE(webMenuEnabled());
    EXPECT_TRUE(opened.isEmpty());

    // No site yet: viewing it says so instead of opening a page that is not there.
    ui.messages.clear();
    // Viewing with no index gives one message and opens nothing.
    choose("ViewLocalWebSiteItem");
    EXPECT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(opened.isEmpty());
}

} // namespace
