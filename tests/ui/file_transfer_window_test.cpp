/*
 * Tests the file transfer form built on the main window and data module. The tests cover which of
 * the main window's timers it uses, how packet progress reaches the shared progress bar, the
 * update check, and the debug trace upload started by a double click on the left panel. SetUp
 * points the session at the shared FTP kit only when the kit is running. Tests that need a server
 * begin with ZAF_REQUIRE_FTP_KIT, and the others run without one.
 */
#include "core/trace.h"
#include "support/ftp_kit.h"
#include "ui/dialogs/help_window.h"
#include "ui/server/file_transfer_window.h"
#include "ui_fixture.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

using namespace zaf;
using namespace zaf::test;

namespace {

class FileTransferWindow : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        start();
        logInJo();
        // The form is built over the main window and data module passed by reference, which is why
        // TearDown resets it before the base fixture takes them down.
        transfer = std::make_unique<gui::TFTP_Form>(*main, *data);
        if (sharedFtpKit().running())
            transfer->session().setSettings(kitSettings(sharedFtpKit()));
    }
    void TearDown() override
    {
        // The form must go first; it must not outlive the main window and data it refers to.
        transfer.reset();
        UiFixture::TearDown();
    }

    std::unique_ptr<gui::TFTP_Form> transfer;
};

TEST_F(FileTransferWindow, TheMainWindowsTimersDriveTheTransfers)
{
    auto* timer2 = main->findChild<QTimer*>(QStringLiteral("Timer2"), Qt::FindDirectChildrenOnly);
    ASSERT_NE(timer2, nullptr);
    // The session runs on the main window's own Timer2 rather than one of its own. Its interval of
    // 120000 ms is two minutes.
    EXPECT_EQ(&transfer->session().timer2(), timer2);
    EXPECT_EQ(timer2->interval(), 120000);
    EXPECT_EQ(&transfer->updates().timer4(), main->findChild<QTimer*>(QStringLiteral("Timer4")));
    EXPECT_EQ(&transfer->updates().timer5(), main->findChild<QTimer*>(QStringLiteral("Timer5")));
    // Exactly one Timer2 exists, so building the form added no second timer of that name.
    EXPECT_EQ(main->findChildren<QTimer*>(QStringLiteral("Timer2")).size(), 1);
}

TEST_F(FileTransferWindow, PacketsDrawTheProgressBarOutsideASynchronization)
{
    auto* quick = main->findChild<QAction*>(QStringLiteral("QuickSynchronizationItem"));
    ASSERT_NE(quick, nullptr);
    quick->setEnabled(true);
    auto* bar = widget<QProgressBar>(main.get(), "ProgressBar1");
    // Outside a synchronization a packet of 50 out of 200 sets the bar to maximum 200 and value
    // 50, and the status shows the same two numbers.
    transfer->session().FTP1Packet(50, 200, false);
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->maximum(), 200);
    EXPECT_EQ(bar->value(), 50);
    EXPECT_EQ(ui.statuses.last(), QStringLiteral("Receiving 50 out of 200"));
    // The end of a transfer hides the bar when no synchronization is running.
    transfer->session().FTP1TransactionStop();
    EXPECT_TRUE(bar->isHidden());

    // Inside a synchronization the bar keeps the synchronization's record count.
    {
        // While this LongOperation lives, the bar shows its count of 3 of 7. The packet below
        // leaves that count in place, and the bar hides only when the object leaves the scope.
        gui::LongOperation synchronization(*main);
        synchronization.setCount(3, 7);
        transfer->session().FTP1Packet(10, 20, true);
        EXPECT_EQ(bar->maximum(), 7);
        EXPECT_EQ(bar->value(), 3);
        transfer->session().FTP1TransactionStop();
        EXPECT_FALSE(bar->isHidden()) << "the synchronization still runs";
    }
    EXPECT_TRUE(bar->isHidden());
}

TEST_F(FileTransferWindow, CheckForUpdatesIsWiredToTheServersList)
{
    ZAF_REQUIRE_FTP_KIT(sharedFtpKit());
    auto* check = main->findChild<QAction*>(QStringLiteral("CheckForUpdatesItem"));
    ASSERT_NE(check, nullptr);
    ASSERT_TRUE(check->isEnabled());
    check->trigger();
    // The kit offers the versions this program was shipped with.
    EXPECT_TRUE(ui.statuses.contains(QStringLiteral("You have the latest version.")));
    // After the check the server and web menus are enabled and Timer2 is running again.
    EXPECT_TRUE(main->findChild<QMenu*>(QStringLiteral("ServerMenu"))->isEnabled());
    EXPECT_TRUE(main->findChild<QMenu*>(QStringLiteral("WebMenu"))->isEnabled());
    EXPECT_TRUE(transfer->session().timer2().isActive());
}

TEST_F(FileTransferWindow, ADoubleClickOnTheLeftImageSendsTheTraceAndEndsDebugMode)
{
    ZAF_REQUIRE_FTP_KIT(sharedFtpKit());
    appState().debugMode = true;
    data->Commit_Changes(); // reopening creates the trace table
    write_debug_message(QStringLiteral("TMain.test"), QStringLiteral("a line to send"));
    int feedback = 0;
    // Counts how often the feedback hook runs; the double click must run it exactly once.
    transfer->debugFeedbackHook = [&feedback] { ++feedback; };
    // The internet is switched off first, so the test can show the double click switching it back
    // on.
    config().enableInternet = false;

    QWidget* left = main->findChild<QWidget*>(QStringLiteral("LeftPanel"));
    ASSERT_NE(left, nullptr);
    // The same point is given as local and window position, with the left button as both the cause
    // and the only button down.
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(left, &click);

    EXPECT_TRUE(config().enableInternet);
    EXPECT_TRUE(main->networkFunctionsVisible());
    EXPECT_FALSE(appState().debugMode);
    EXPECT_EQ(feedback, 1);
    EXPECT_TRUE(ui.statuses.contains(QStringLiteral("Sending Debug data to the ZAF server.")));
    EXPECT_TRUE(ui.statuses.contains(QStringLiteral("Transfer Complete.")));
    EXPECT_EQ(ui.statuses.last(), QStringLiteral("Debugging Mode disabled."));
    // The temporary trace file is deleted once it has been sent.
    EXPECT_FALSE(QFile::exists(dataDirectory() + QStringLiteral("ZAF_Debug.tmp")));
    const QDir sent(sharedFtpKit().localPath(QStringLiteral("/home/zaf/user_data/Jo/Jo_jo@example.org")));
    // Exactly one ZAF_Debug*.DB file arrives in the diver's folder on the kit, and it is not
    // empty.
    const QStringList copies = sent.entryList({QStringLiteral("ZAF_Debug*.DB")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_GT(QFileInfo(sent.filePath(copies.first())).size(), 0);
}

TEST_F(FileTransferWindow, WithoutDebugModeTheDoubleClickOnlyTurnsTheInternetOn)
{
    appState().debugMode = false;
    config().enableInternet = false;
    // Without debug mode this call only turns the internet on: it shows no sending status and
    // leaves the session unconnected.
    transfer->sendDebugData();
    EXPECT_TRUE(config().enableInternet);
    EXPECT_FALSE(ui.statuses.contains(QStringLiteral("Sending Debug data to the ZAF server.")));
    EXPECT_FALSE(transfer->session().connected());
}

} // namespace

TEST_F(FileTransferWindow, ThePagesDownloadButtonsReachTheTransfers)
{
    // With picture sharing off every single-picture download stops at the same message: it
    // shows that the page's button is the one the transfers answer.
    config().enablePictureSharing = false;
    // Each of the three buttons must raise exactly this one message and nothing else.
    for (const char* name : {"Button26", "Button38", "Button47"}) {
        SCOPED_TRACE(name);
        auto* button = main->findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr);
        // Messages are cleared before each button so every button is checked on its own.
        ui.messages.clear();
        button->setEnabled(true);
        button->click();
        EXPECT_EQ(ui.messages, QStringList{QStringLiteral("You must enable Picture Sharing to do a network download.")});
    }
    // "Download Pictures" of the dive log and of the others' log: a press puts both away.
    const QList<QPushButton*> perDive = main->findChildren<QPushButton*>(QStringLiteral("Button32"));
    // Two buttons share the name Button32, one on each log page.
    ASSERT_EQ(perDive.size(), 2);
    for (QPushButton* button : perDive)
        button->setVisible(true);
    // A click on the first button hides both buttons, not only the one clicked.
    perDive.first()->click();
    for (QPushButton* button : perDive)
        EXPECT_TRUE(button->isHidden());
}

// The update check waits for the configuration window, and for the help window only while it
// shows the help on the sample data: other help leaves the check to run.
TEST_F(FileTransferWindow, TheUpdateCheckWaitsForTheSampleDataHelpOnly)
{
    gui::HelpWindow help(data->ZAFHelp_Table, main.get());
    help.show();
    // A visible help window alone does not hold the check back. The wait starts only once sample
    // data has been requested, and it ends when the help window is hidden.
    EXPECT_FALSE(transfer->updateCheckMustWait());
    appState().sampleDataRequested = true;
    EXPECT_TRUE(transfer->updateCheckMustWait());
    help.hide();
    EXPECT_FALSE(transfer->updateCheckMustWait());
}
