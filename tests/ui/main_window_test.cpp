/*
 * Drives the main window through UiFixture: each test calls start() to build the window on a fresh
 * home directory, then checks the frame, the shutdown path, the watchdog, the cancellable pause,
 * the network gating, the first display and the help links. ScriptedUi collects every message and
 * status text in ui.messages and ui.statuses, so assertions read what the diver would have seen
 * without real dialogs. Settings the window reads while it is built go into appState() or config()
 * before start(). Settings the first display reads are set after start() and before show(). The
 * fixture counters terminations and destructions are compared after closing and after watchdog
 * ticks.
 */
#include "ui_fixture.h"

#include "store/engine/schema.h"
#include "ui/dialogs/contact.h"
#include "ui/dialogs/help_topics.h"
#include "ui/dialogs/help_window.h"
#include "ui/main_window/shutdown_watchdog.h"

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

namespace zaf::test {
namespace {

using MainWindowTest = UiFixture;

// Checks the frame before any interaction: the page captions, ZAF Main as the opening page, and
// which commands start enabled. The Quick Synchronization caption is compared exactly, trailing
// space included.
TEST_F(MainWindowTest, FrameHasTheTitleThirteenPagesAndOnlyThisWindowsCommandsEnabled)
{
    start();
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Zafaro - Beta 0.67 - by Quorvane"));
    auto* pages = widget<QTabWidget>(main.get(), "PageControl1");
    ASSERT_NE(pages, nullptr);
    QStringList captions;
    // Captions are collected by index, so the expected list also fixes the tab order.
    for (int i = 0; i < pages->count(); ++i)
        captions << pages->tabText(i);
    EXPECT_EQ(captions, (QStringList{"Dive Log", "Divers", "Dive Site", "Dive Resources", "Trip Report", "Equipment",
                                     "Dive Computer", "Others' Logs", "Pictures", "Search", "Statistics",
                                     "Message Board", "ZAF Main"}));
    EXPECT_EQ(main->currentPage(), Page::ZafMain);

    // Each action name is streamed into the failure output, so a failing expectation says which
    // command was wrong.
    for (const char* name : {"ConfigureItem", "LoginAsNewDiverItem", "SaveChangesItem", "BackupDataItem",
                             "RestoreDataItem", "ExitItem", "ExportItem", "FindItem", "PrintDiveLogsItem"})
        EXPECT_TRUE(widget<QAction>(main.get(), name)->isEnabled()) << name;
    for (const char* name : {"QuickSynchronizationItem"})
        EXPECT_FALSE(widget<QAction>(main.get(), name)->isEnabled()) << name;
    EXPECT_EQ(widget<QAction>(main.get(), "QuickSynchronizationItem")->text(),
              QStringLiteral("&Quick Synchronization with Server "));
    EXPECT_FALSE(widget<QMenu>(main.get(), "DebugMenu")->menuAction()->isVisible());
    // isVisibleTo(main) reads the button's own visibility relative to the window, which works
    // although the window itself is never shown here.
    EXPECT_FALSE(widget<QWidget>(main.get(), "CancelButton")->isVisibleTo(main.get()));
}

// Both switches are set before start(), because the Debug menu's visibility is decided while the
// window is built.
TEST_F(MainWindowTest, DebugMenuShowsOnlyWithTheAdministratorSwitch)
{
    appState().debugMode = true;
    appState().adminDebug = true;
    start();
    EXPECT_TRUE(widget<QMenu>(main.get(), "DebugMenu")->menuAction()->isVisible());
}

// Leaves a Divers record in edit state whose owner fields match the configured user, then closes
// the window. The close itself has to post that record, save the files, write the ini entries and
// start the watchdog.
TEST_F(MainWindowTest, CloseRunsTheShutdownSteps)
{
    start();
    config().userName = QStringLiteral("Ann Diver");
    config().userEmail = QStringLiteral("ann@example.org");
    store::Table& divers = data->Divers_Table;
    divers.append();
    divers[fld::DiverName].setAsString(QStringLiteral("Ann Diver"));
    divers[fld::OwnerName].setAsString(QStringLiteral("Ann Diver"));
    divers[fld::OwnerEmail].setAsString(QStringLiteral("ann@example.org"));
    // The record must still be unposted here, or the check below would not prove that close()
    // posted it.
    ASSERT_TRUE(divers.isEditing());

    main->close();
    // Any message joined with '|' is printed, so an unexpected dialog text shows in the failure.
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('|')).toStdString();

    // The pending edit reached the file before the table was closed.
    for (store::Table* t : data->savedTables())
        EXPECT_FALSE(t->isOpen()) << t->objectName().toStdString();
    // A separate table opened on the Divers file after the close reads only what reached the disk,
    // not the in-memory record.
    store::Table check;
    check.setDefinition(store::schema::divers());
    check.setPath(home.filePath(QStringLiteral("data/Divers")));
    check.open();
    EXPECT_TRUE(check.locate({QStringLiteral("DiverName")}, {QStringLiteral("Ann Diver")}));

    // The diver's file and config.zaf are compared by size only, and both are expected to have the
    // same size.
    EXPECT_EQ(QFileInfo(home.filePath(QStringLiteral("Ann Diver.zaf"))).size(), 832);
    EXPECT_EQ(QFileInfo(home.filePath(QStringLiteral("config.zaf"))).size(), 832);
    IniFile ini(quorvaneIniPath());
    ASSERT_TRUE(ini.load());
    // The ini file records the program's version string and the directory it runs from.
    EXPECT_EQ(ini.value(QStringLiteral("Application.Zafaro"), QStringLiteral("Version")), QStringLiteral("Beta 0.67"));
    EXPECT_EQ(ini.value(QStringLiteral("Application.Zafaro"), QStringLiteral("Program Path")), programDirectory());

    // Exactly three shutdown statuses are expected across the steps, not one per close.
    EXPECT_EQ(ui.statuses.count(QStringLiteral("ZAF is Shutting Down...")), 3);
    EXPECT_TRUE(cancelRequested());
    EXPECT_TRUE(main->watchdogRunning());
    EXPECT_FALSE(widget<QTimer>(main.get(), "Timer6")->isActive());
    // At least one termination request; the exact count depends on what else has run.
    EXPECT_GE(terminations, 1);
}

// Only optional fields are filled, so posting each record fails on its required fields. The close
// must report both failures and still write the diver's file and close both tables.
TEST_F(MainWindowTest, RecordThatCannotBePostedDoesNotStopTheShutdown)
{
    start();
    config().userName = QStringLiteral("Ann Diver");
    // Something typed, but the required fields stay empty.
    data->Divers_Table.append();
    data->Divers_Table[fld::City].setAsString(QStringLiteral("Cairns"));
    data->DiveSite_Table.append();
    data->DiveSite_Table[fld::Location].setAsString(QStringLiteral("Reef Bay"));
    main->close();

    // One message per table whose post failed.
    ASSERT_EQ(ui.messages.size(), 2) << "each failed post is reported";
    for (const QString& message : ui.messages)
        EXPECT_TRUE(message.endsWith(QStringLiteral("\rPlease report this error and what caused the error to ZAF Support.")));
    EXPECT_TRUE(homeFileExists(QStringLiteral("Ann Diver.zaf")));
    EXPECT_FALSE(data->Divers_Table.isOpen());
    EXPECT_FALSE(data->DiveSite_Table.isOpen());
}

// With the store closed before close(), nothing is saved: no config.zaf and no ini file. The
// process is still asked to end exactly once.
TEST_F(MainWindowTest, CloseWithoutAnOpenStoreSavesNothing)
{
    start();
    config().userName = QStringLiteral("Ann Diver");
    data->ZAF_Database.close();
    main->close();
    EXPECT_FALSE(homeFileExists(QStringLiteral("config.zaf")));
    EXPECT_FALSE(QFileInfo::exists(quorvaneIniPath()));
    EXPECT_EQ(terminations, 1);
}

// Each Timer7Timer call is one watchdog tick. Trace: tick 1 asks to terminate (terminations 1),
// tick 2 asks again (2), and ticks 3 and 4 destroy (destructions 1, then 2) while terminations
// stay at 2.
TEST_F(MainWindowTest, WatchdogAsksTwiceThenDestroys)
{
    start();
    struct Tick {
        const char* status;
        int terminations;
        int destructions;
    };
    const Tick ticks[] = {
        {"Attempting to terminate...", 1, 0},
        {"Terminating ZAF...", 2, 0},
        {"Destroying ZAF...", 2, 1},
        {"Destroying ZAF...", 2, 2},
    };
    // Resetting the tick count makes the sequence start at its first step, whatever start() left
    // behind.
    appState().shutdownTicks = 0;
    for (const Tick& t : ticks) {
        main->Timer7Timer();
        EXPECT_EQ(ui.statuses.last(), QLatin1String(t.status));
        EXPECT_EQ(terminations, t.terminations) << t.status;
        EXPECT_EQ(destructions, t.destructions) << t.status;
    }
}

TEST_F(MainWindowTest, CancelEndsAPauseEarly)
{
    start();
    auto* pause = main->findChild<QTimer*>(QStringLiteral("Timer6"));
    ASSERT_NE(pause, nullptr);
    // Cancel is clicked as soon as the pause lets events run. Should the pause not end on
    // it, a guard ends it by stopping its timer, and the test fails on that.
    bool guardEndedIt = false;
    // A zero-delay single shot runs as soon as wait() begins processing events, acting as the
    // diver's click.
    QTimer::singleShot(0, main.get(), [this] { main->CancelButtonClick(); });
    // The guard fires after 60 seconds, far short of the hour asked of wait(). It ends the pause
    // by stopping Timer6 and marks guardEndedIt, so a broken Cancel fails the test instead of
    // hanging it.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        guardEndedIt = true;
        pause->stop();
    });
    guard.start(60000);
    // 3600000 ms is one hour; only Cancel or the guard can end it within the test.
    main->wait(3600000);

    EXPECT_FALSE(guardEndedIt) << "the pause did not end on Cancel";
    EXPECT_TRUE(cancelRequested());
    EXPECT_FALSE(pause->isActive());
    // The pause ended before running out: its own closing text never came.
    EXPECT_EQ(ui.statuses, QStringList{QStringLiteral("Cancelling Transfer.")});
    // The busy flag is cleared even when the pause ends through Cancel.
    EXPECT_FALSE(ui.busy);
}

// A 20 ms pause runs out on its own and leaves the closing help status, with the busy flag
// cleared.
TEST_F(MainWindowTest, PauseThatRunsOutSaysPressF1)
{
    start();
    main->wait(20);
    EXPECT_EQ(ui.statuses.last(), QStringLiteral("Press F1 for help"));
    EXPECT_FALSE(ui.busy);
}

TEST_F(MainWindowTest, WithoutNetworkFunctionsSearchAndMessageBoardStayClosed)
{
    start();
    // Network functions are hidden after start(), so both the Server menu and the page gating are
    // tested on a built window.
    main->setNetworkFunctionsVisible(false);
    EXPECT_FALSE(widget<QMenu>(main.get(), "ServerMenu")->menuAction()->isVisible());
    auto* picker = widget<QComboBox>(main.get(), "PagePicker");
    // Setting the index and emitting activated acts as a diver's pick. The window must refuse
    // Search and put the picker back on ZAF Main.
    picker->setCurrentIndex(int(Page::Search));
    Q_EMIT picker->activated(int(Page::Search));
    EXPECT_EQ(main->currentPage(), Page::ZafMain);
    EXPECT_EQ(picker->currentIndex(), int(Page::ZafMain));
    // The Message Board command explains why it refuses and leaves the current page alone.
    widget<QAction>(main.get(), "MessageBoardButton")->trigger();
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("You must connect to the internet for this feature to function.")});
    EXPECT_EQ(main->currentPage(), Page::ZafMain);
    // A page that needs no network still opens, and the picker follows it by caption.
    widget<QAction>(main.get(), "DiversButton")->trigger();
    EXPECT_EQ(main->currentPage(), Page::Divers);
    EXPECT_EQ(picker->currentText(), QStringLiteral("Divers"));
}

TEST_F(MainWindowTest, FirstDisplayShowsLogosWithBothFilesAndFillsTheComputerSelector)
{
    auto writeText = [this](const char* name, const QByteArray& text) {
        QFile file(home.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    // logo1.zaf gives two lines, and the first becomes the tooltip. With logo1.jpg beside it,
    // Logo1 shows. logo2.zaf has no picture beside it, so Logo2 stays hidden.
    writeText("logo1.zaf", "Our dive shop\nhttps://shop.example.org\n"); // lines 3 to 6 missing
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(home.filePath(QStringLiteral("logo1.jpg")), "JPG"));
    writeText("logo2.zaf", "No picture beside me\n");
    start();
    // These are set after start() and before show(), because the first display reads them.
    appState().otherInstance = false;
    config().diveComputerModel = 2;
    main->show();

    auto* logo1 = widget<QLabel>(main.get(), "Logo1");
    EXPECT_TRUE(logo1->isVisibleTo(main.get()));
    EXPECT_EQ(logo1->toolTip(), QStringLiteral("Our dive shop"));
    EXPECT_FALSE(widget<QLabel>(main.get(), "Logo2")->isVisibleTo(main.get()));

    auto* computers = widget<QComboBox>(main.get(), "ComboBox14");
    EXPECT_EQ(computers->currentText(), QStringLiteral("Suunto Cobra"));
    // The list ends with " None", with its leading space. No "Reserved" entry appears among the
    // models.
    EXPECT_EQ(computers->itemText(computers->count() - 1), QStringLiteral(" None"));
    EXPECT_EQ(computers->findText(QStringLiteral("Reserved")), -1);
    EXPECT_EQ(ui.statuses.last(), QStringLiteral("Press F1 for help"));
}

// The manual and the release notes are the help the program ships: nothing on the web.
TEST_F(MainWindowTest, TheManualAndTheReleaseNotesOpenTheShippedHelp)
{
    start();
    QList<QUrl> handed;
    // The system URL opener is replaced so the test records every address handed out instead of
    // opening it.
    main->system.openUrl = [&](const QUrl& url) {
        handed << url;
        return true;
    };
    // The build gives the shipped help database's path. chop(3) drops its last three characters
    // before setPath receives it.
    QString shipped = QStringLiteral(ZAF_SHIPPED_HELP_DB);
    shipped.chop(3);
    store::Table table(QStringLiteral("ZAFHelp"));
    table.setPath(shipped);
    table.setDefinition(store::schema::zafHelp());
    gui::HelpWindow help(table);
    // Registers the local help window for the commands to use. It is reset to nullptr before the
    // local is destroyed at scope exit.
    gui::setHelpWindow(&help);
    widget<QAction>(main.get(), "OnlineManualItem")->trigger();
    EXPECT_TRUE(help.isVisible());
    EXPECT_EQ(help.currentTopic(), gui::help_topic::MainWindow);
    widget<QAction>(main.get(), "ReleaseNotesItem")->trigger();
    EXPECT_EQ(help.currentTopic(), gui::help_topic::ReleaseNotes);
    EXPECT_EQ(help.findChild<QLabel*>(QStringLiteral("Help_Caption"))->text(), QStringLiteral("Release Notes"));
    gui::setHelpWindow(nullptr);
    // Neither help command went through openUrl.
    EXPECT_TRUE(handed.isEmpty()) << "no web address";
    EXPECT_TRUE(ui.messages.isEmpty());
}

// A computer without a browser or mail program still tells the diver where the link leads.
TEST_F(MainWindowTest, AHelpLinkThatNothingOpensSaysSoAndNamesTheAddress)
{
    start();
    QList<QUrl> handed;
    bool opens = false;
    // The opener returns whatever opens holds: false for the first command, so it reports failure,
    // then true.
    main->system.openUrl = [&](const QUrl& url) {
        handed << url;
        return opens;
    };
    const QString site = gui::vendorWebSite();
    widget<QAction>(main.get(), "VendorWebSiteItem")->trigger();
    // The vendor site goes out once, converted by QUrl::fromUserInput. The single message must
    // contain the address itself.
    ASSERT_EQ(handed, QList<QUrl>{QUrl::fromUserInput(site)});
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].contains(site)) << ui.messages[0].toStdString();

    opens = true;
    ui.messages.clear();
    widget<QAction>(main.get(), "EmailSupportItem")->trigger();
    // The support command builds a mailto: URL from the support address.
    EXPECT_EQ(handed.last(), QUrl(QStringLiteral("mailto:") + gui::supportMailAddress()));
    EXPECT_TRUE(ui.messages.isEmpty()) << "an address that opened needs no word";
}

TEST_F(MainWindowTest, ComputerSelectorShowsNoneWhenNoModelIsConfigured)
{
    start();
    appState().otherInstance = false;
    // Model 0 means none is configured, and the selector shows the " None" entry.
    config().diveComputerModel = 0;
    main->show();
    EXPECT_EQ(widget<QComboBox>(main.get(), "ComboBox14")->currentText(), QStringLiteral(" None"));
}

} // namespace
} // namespace zaf::test
