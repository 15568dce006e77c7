/*
 * Tests the debug-password prompt and the about box that opens it. The fixture builds a fresh
 * process state and data store and counts calls to the two debug hooks. Each password case resets
 * the global app state, commits the store back to one without a trace table, and queues typed
 * replies into the ScriptedUi. It then compares what askDebugPassword returns with the prompts
 * asked, the debug flag, the trace table file on disk, the status line and the hook counts. The
 * about box case sends a double-click to the program picture and expects the same prompt.
 */
#include "core/app_state.h"
#include "core/os_description.h"
#include "core/program_dir.h"
#include "store/rules/data_form.h"
#include "support/process_state.h"
#include "support/scripted_ui.h"
#include "ui/dialogs/about_box.h"
#include "ui/dialogs/debug_password.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zaf::test {
namespace {

class DebugPasswordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stops the test when the temporary home could not be made, so nothing below writes into a
        // missing folder.
        ASSERT_TRUE(state.isValid());
        data.DataCreate();
        // The hooks only count their calls; the cases read the counts to tell whether the
        // administrator-level actions ran.
        hooks.showDebugMenu = [this] { ++debugMenuShown; };
        hooks.traceFileTransfers = [this] { ++transfersTraced; };
    }
    bool traceTableExists() const
    {
        // The trace table is a file under the home's data folder, so its existence shows whether
        // turning on debug mode created it.
        return QFileInfo::exists(home.path() + QStringLiteral("/data/ZAF_Debug.DB"));
    }

    ProcessState state;
    QTemporaryDir& home = state.home;
    ScriptedUi ui;
    store::TData_Form data;
    gui::DebugModeHooks hooks;
    int debugMenuShown = 0;
    int transfersTraced = 0;
};

TEST_F(DebugPasswordTest, PasswordsAndWhatTheySwitchOn)
{
    // The cases show that the debug password counts only at the first prompt and the administrator
    // password only at the second, and that two cancels end after two prompts with nothing
    // switched on.
    const struct {
        const char* label;
        QStringList answers; ///< an answer missing from the list is a cancelled box
        int questions;
        bool debug;
        bool menu;
    } cases[] = {
        {"debug password first", {"/Tzolk"}, 1, true, false},
        {"administrator password second", {"wrong", "/Tzolk_Varnu"}, 2, true, true},
        {"administrator password first is refused", {"/Tzolk_Varnu", "nothing"}, 2, false, false},
        {"debug password second is refused", {"x", "/Tzolk"}, 2, false, false},
        {"cancelled twice", {}, 2, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Debug mode is global; without this reset, every case after a success would be refused
        // with no prompt, as the next test shows.
        appState() = AppState();
        data.Commit_Changes(); // back to a store without a trace table
        ui.prompts.clear();
        ui.statuses.clear();
        debugMenuShown = transfersTraced = 0;
        // An empty list leaves the queue empty, which ScriptedUi answers as a cancelled box.
        ui.inputs.assign(c.answers.begin(), c.answers.end());

        EXPECT_EQ(gui::askDebugPassword(data, hooks), c.debug);
        EXPECT_EQ(ui.prompts.size(), c.questions);
        // value(0) is an empty string when nothing was asked, so this also fails when no prompt
        // appeared at all.
        EXPECT_EQ(ui.prompts.value(0), QStringLiteral("Enter Debug Password"));
        EXPECT_EQ(appState().debugMode, c.debug);
        EXPECT_EQ(traceTableExists(), c.debug);
        EXPECT_EQ(ui.statuses.contains(QStringLiteral("Debugging Mode enabled.")), c.debug);
        EXPECT_EQ(debugMenuShown, c.menu ? 1 : 0);
        EXPECT_EQ(transfersTraced, c.menu ? 1 : 0);
    }
}

TEST_F(DebugPasswordTest, NothingIsAskedWhileDebugModeIsOn)
{
    appState().debugMode = true;
    EXPECT_FALSE(gui::askDebugPassword(data, hooks));
    EXPECT_TRUE(ui.prompts.isEmpty());
}

TEST_F(DebugPasswordTest, AboutBoxShowsTheProgramAndAsksOnADoubleClickOfItsPicture)
{
    gui::TAboutBox box(&data, hooks);
    EXPECT_EQ(box.windowTitle(), QStringLiteral("About ZAF"));
    EXPECT_TRUE(box.windowFlags() & Qt::WindowStaysOnTopHint);
    const auto text = [&](const char* name) { return box.findChild<QLabel*>(QLatin1String(name))->text(); };
    EXPECT_EQ(text("ProductName"), QStringLiteral("Zafaro"));
    EXPECT_EQ(text("Version"), QStringLiteral("Version: Beta 0.67"));
    EXPECT_EQ(text("Built"), QStringLiteral("Built: May 19 12:00"));
    EXPECT_EQ(text("OSVersion"), osDescription());

    ui.inputs = {QStringLiteral("/Tzolk")};
    QLabel* icon = box.findChild<QLabel*>(QStringLiteral("ProgramIcon"));
    // Delivered straight to the label with sendEvent, so the password handler runs before the
    // checks, without a shown window or an event loop.
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(5, 5), icon->mapToGlobal(QPointF(5, 5)),
                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(icon, &doubleClick);
    EXPECT_TRUE(appState().debugMode);
    EXPECT_EQ(ui.prompts, QStringList{QStringLiteral("Enter Debug Password")});
}

} // namespace
} // namespace zaf::test
