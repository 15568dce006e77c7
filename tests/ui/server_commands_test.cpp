/*
 * Runs the main window's server commands against a loopback port that nothing listens on, so every
 * connection attempt fails at once. SetUp logs a diver in, builds the file transfer window and the
 * configuration form, and registers a ServerCommands feature that is given both by reference. It
 * then gives the transfer session and the commands session the same unreachable settings. Each
 * test triggers a command through a button, menu action or logout and checks what the fixture's UI
 * recorded: messages, questions, statuses and opened URLs. TearDown drops the features before the
 * windows they were built with, and the last test swaps in a database that accepts but never
 * answers to check that Cancel ends the wait.
 */
#include "core/config_record.h"
#include "store/field_names.h"
#include "support/ftp_kit.h"
#include "support/silent_server.h"
#include "ui/dialogs/configuration_form.h"
#include "ui/dialogs/contact.h"
#include "ui/server/file_transfer_window.h"
#include "ui/server/server_commands.h"
#include "ui_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QUrl>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace zaf;
using namespace zaf::test;

namespace {

// A port on this computer that nothing listens on: one the system just handed out and took
// back.
int closedPort()
{
    // Binds a socket to port 0 on loopback so the system picks a free port, reads that port back
    // with getsockname, then closes the socket without ever listening on it.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    // If socket, bind or getsockname fails, port stays 0, which SetUp rejects.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

/// The main window's server commands over a server that does not answer: a port on this
/// computer that nothing listens on.
class ServerCommandsTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        start();
        logInJo();
        // Both the database port and the file transfer port get the same closed port, so either
        // kind of connection is refused.
        server::ServerSettings nowhere = server::ServerSettings::defaults();
        nowhere.databasePort = nowhere.ftpPort = closedPort();
        // A zero port means no port could be had from the system, so the test stops rather than
        // aim at port 0.
        ASSERT_NE(nowhere.ftpPort, 0);
        transfer = std::make_unique<gui::TFTP_Form>(*main, *data);
        transfer->session().setSettings(nowhere);
        configuration = std::make_unique<gui::TConfiguration_form>(main.get(), data.get());
        // add takes ownership of the new feature and hands back a reference to it; commands keeps
        // only a raw pointer, which is usable until features is reset in TearDown.
        commands = &features->add(std::make_unique<gui::ServerCommands>(*main, *data, *transfer, *login, *configuration));
        // The commands hold a session of their own, apart from the transfer window's, so each one
        // is given the unreachable settings.
        commands->session().setSettings(nowhere);
    }
    void TearDown() override
    {
        // The main window lets go of its features before they are destroyed.
        main->setFeatures(nullptr);
        features.reset(); // the server commands go before the windows they wire
        configuration.reset();
        transfer.reset();
        UiFixture::TearDown();
    }

    std::unique_ptr<gui::TFTP_Form> transfer;
    std::unique_ptr<gui::TConfiguration_form> configuration;
    gui::ServerCommands* commands = nullptr; ///< one of the features
};

TEST_F(ServerCommandsTest, TestConnectionNamesThePortsThatDidNotAnswer)
{
    // The button is found by its object name on the configuration form. click runs the connection
    // test to its end before returning, so its messages are already recorded when the checks below
    // run.
    auto* test = configuration->findChild<QPushButton*>(QStringLiteral("TestConnectionButton"));
    ASSERT_NE(test, nullptr);
    ASSERT_TRUE(test->isEnabled());
    test->click();
    ASSERT_GE(ui.messages.size(), 2);
    // The ports named are the ones this computer tried, not the standard ones.
    const QString hint = QStringLiteral("If you are not connected to the internet, connect and try again.  If you are "
                                        "behind a firewall you need to have your network administrator enable port %1.");
    const int port = commands->session().settings().databasePort;
    // The last two messages are the same firewall hint, each naming the port taken from the
    // commands' own settings.
    EXPECT_EQ(ui.messages.mid(ui.messages.size() - 2), (QStringList{hint.arg(port), hint.arg(port)}));
    // The closed port differs from this fixed number, so the equality above shows that the port
    // actually tried is the one named.
    EXPECT_NE(port, 3306);
}

TEST_F(ServerCommandsTest, WebLinksAskWhenTheServerCannotBeReached)
{
    QList<QUrl> opened;
    // The URL opener is replaced by a recorder that reports success, so no browser starts and
    // every URL asked for is kept.
    main->system.openUrl = [&](const QUrl& url) {
        opened << url;
        return true;
    };
    auto* site = widget<QAction>(main.get(), "VendorWebSiteItem");
    // The queued No answers the question the site link asks after its connection check fails; the
    // link then tells the diver to connect and opens nothing.
    ui.answers.push_back(Answer::No);
    site->trigger();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(ui.messages.last(), QStringLiteral("You must connect to the internet first."));
    EXPECT_EQ(ui.questions.last(), QStringLiteral("ZAF could not connect to the server.  Are you connected to the internet?"));

    // With Yes queued, the support mail link opens anyway, as a mailto URL built from the support
    // address.
    ui.answers.push_back(Answer::Yes);
    widget<QAction>(main.get(), "EmailSupportItem")->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("mailto:") + gui::supportMailAddress()));
}

TEST_F(ServerCommandsTest, ASharingSwitchReStampsTheDiversRecords)
{
    // Sharing starts off, so ticking the box below switches it from off to on.
    config().enableRecordSharing = false;
    store::Table& log = data->DiveLog_Table;
    log.append();
    log[fld::DiveNumber].setAsInteger(1);
    log.post();
    {
        // Marked sent as a synchronization marks it: past the record rules.
        store::Table sent;
        // A second cursor on the same table sets the sent flag directly, instead of going through
        // the log's own editing.
        store::openSecondCursor(sent, log);
        sent.first();
        sent.edit();
        sent[fld::CopyOnServer].setAsBoolean(true);
        sent.post();
    }
    // The log cursor still holds its earlier view of the record, so it is refreshed before the
    // starting state is checked: sent, and not shared.
    log.refresh();
    ASSERT_EQ(log[fld::CopyOnServer].asString(), QStringLiteral("True"));
    ASSERT_FALSE(log[fld::Shared].asBoolean());

    // Ticking the box re-stamps the dive: Shared becomes true and the sent flag is cleared. A
    // status line is shown while this runs and the help hint is put back afterwards.
    configuration->findChild<QCheckBox*>(QStringLiteral("RecordSharingCheckBox"))->setChecked(true);
    log.first();
    EXPECT_TRUE(log[fld::Shared].asBoolean());
    EXPECT_NE(log[fld::CopyOnServer].asString(), QStringLiteral("True")) << "queued for the next synchronization";
    EXPECT_EQ(ui.statuses.last(), QStringLiteral("Press F1 for help"));
    EXPECT_TRUE(ui.statuses.contains(QStringLiteral("Resetting sharing flag.")));
}

TEST_F(ServerCommandsTest, LoggingOutOffersTheSynchronizationWhenSharing)
{
    // With internet and sharing both on, logging out so a new diver can log in first asks about
    // synchronizing; the queued No declines it.
    config().enableInternet = true;
    config().enableRecordSharing = true;
    ui.answers.push_back(Answer::No);
    main->loginAsNewDiver();
    EXPECT_EQ(ui.questions, QStringList{"Before you logout would you like to Synchronize your local data with the server?"});

    // Without record sharing there is nothing to offer.
    ui.questions.clear();
    // The same logout with sharing off asks nothing.
    config().enableRecordSharing = false;
    main->loginAsNewDiver();
    EXPECT_TRUE(ui.questions.isEmpty());
}

TEST_F(ServerCommandsTest, CancelEndsAQuickSynchronizationWaitingOnASilentServer)
{
    ZAF_REQUIRE_FTP_KIT(sharedFtpKit());
    // The file area answers; the database takes the connection and never says a word.
    SilentServer silent;
    ASSERT_NE(silent.port(), 0);
    // The kit's settings give a file area that answers; only the database port is moved to the
    // silent server.
    server::ServerSettings silentDatabase = kitSettings(sharedFtpKit());
    silentDatabase.databasePort = silent.port();
    transfer->session().setSettings(silentDatabase);
    commands->session().setSettings(silentDatabase);
    // A diver with a name and an email, plus three dives, give the quick synchronization data to
    // work on.
    store::Table& divers = data->Divers_Table;
    divers.append();
    divers[fld::DiverName].setAsString(QStringLiteral("Jo"));
    divers[fld::Email].setAsString(QStringLiteral("jo@example.org"));
    divers.post();
    for (int n = 1; n <= 3; ++n) {
        data->DiveLog_Table.append();
        data->DiveLog_Table[fld::DiveNumber].setAsInteger(n);
        data->DiveLog_Table.post();
    }

    // The diver presses the window's Cancel a second into the wait.
    QElapsedTimer clock;
    qint64 cancelledAt = -1;
    // The fixture calls this hook whenever events are processed; once more than a second has
    // passed, it clicks Cancel a single time and records when.
    ui.onProcessEvents = [&] {
        if (cancelledAt < 0 && clock.elapsed() > 1000) {
            cancelledAt = clock.elapsed();
            click(main.get(), "CancelButton");
        }
    };
    auto* quick = widget<QAction>(main.get(), "QuickSynchronizationItem");
    clock.start();
    // trigger returns only when the synchronization has ended, so the time from Cancel until now
    // is how long it ran on after Cancel.
    quick->trigger();
    ASSERT_GE(cancelledAt, 0) << "Cancel was never pressed";
    // Cancel must land within 4 s, which shows events kept flowing during the wait, and the run
    // must end less than 3 s after it.
    EXPECT_LT(cancelledAt, 4000) << "the window's events did not run during the wait";
    EXPECT_LT(clock.elapsed() - cancelledAt, 3000) << "the synchronization went on after Cancel";
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('\n')).toStdString();
    // Once the run ends, the command can be used again and the Cancel button is hidden.
    EXPECT_TRUE(quick->isEnabled());
    EXPECT_TRUE(widget<QPushButton>(main.get(), "CancelButton")->isHidden()) << "the long operation ended";
}

} // namespace
