/*
 * Tests the modal wait TZAFPrompt::MsgDlg. Single-shot timers parented to the prompt fire inside
 * the wait's event loop and click buttons, close the window or raise the cancel flag. The tests
 * check the answer returned, whether the prompt is still shown, the help topics asked for and the
 * cursors during and after the wait.
 */
#include "core/cancel_flag.h"
#include "ui/dialogs/help_topics.h"
#include "support/process_state.h"
#include "ui/dialogs/zaf_prompt.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace zaf::test {
namespace {

using gui::TZAFPrompt;

class PromptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Help requests are recorded by topic number instead of opening any help.
        prompt.showHelp = [this](int topic) { helpShown.push_back(topic); };
        // A prompt that never returns would hang the run; the guard turns that into a
        // failed answer instead.
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { setCancel(true); });
        // Five seconds is far beyond the few tens of milliseconds the scheduled clicks use.
        guard.start(5000);
    }
    /// Clicks a button of the prompt once the wait has begun.
    void clickLater(const char* name, int delayMs = 0)
    {
        // Parented to the prompt, the timer runs in whichever event loop is active when it fires,
        // which here is the one MsgDlg waits in.
        QTimer::singleShot(delayMs, &prompt, [this, name] {
            auto* button = prompt.findChild<QPushButton*>(QLatin1String(name));
            ASSERT_NE(button, nullptr) << name;
            // Checks that the click lands while the prompt is shown, not before or after the wait.
            ASSERT_TRUE(prompt.isVisible());
            button->click();
        });
    }

    ProcessState state; // the cancel flag the guard may set is cleared after every test
    QWidget mainWindow;
    TZAFPrompt prompt{&mainWindow};
    std::vector<int> helpShown;
    QTimer guard;
};

TEST_F(PromptTest, EachButtonGivesItsAnswer)
{
    // Each button's object name, its caption and the number MsgDlg returns for it.
    const struct {
        const char* button;
        const char* caption;
        int answer;
    } cases[] = {
        {"Button1", "Delete from Server", 1}, {"Button2", "Delete All from Server", 2},
        {"Button3", "Copy it Local", 3},      {"Button4", "Copy All Local", 4},
        {"Button5", "Skip", 5},
    };
    // The same prompt is reused, so each pass also shows that a finished wait leaves it ready for
    // the next.
    for (const auto& c : cases) {
        EXPECT_EQ(prompt.findChild<QPushButton*>(QLatin1String(c.button))->text(), QLatin1String(c.caption));
        clickLater(c.button);
        EXPECT_EQ(prompt.MsgDlg(QStringLiteral("Dive 12 is on the server but not local.")), c.answer) << c.button;
        EXPECT_FALSE(prompt.isVisible()) << c.button;
    }
    EXPECT_TRUE(helpShown.empty());
}

TEST_F(PromptTest, ClosingTheWindowSkips)
{
    // Closing rather than clicking still ends the wait, with the Skip answer.
    QTimer::singleShot(0, &prompt, [this] { prompt.close(); });
    EXPECT_EQ(prompt.MsgDlg(QStringLiteral("question")), TZAFPrompt::Skip);
}

TEST_F(PromptTest, HelpShowsTheTopicAndKeepsWaiting)
{
    auto* help = prompt.findChild<QPushButton*>(QStringLiteral("Button6"));
    ASSERT_NE(help, nullptr);
    // The Help button is the dialog's default button.
    EXPECT_TRUE(help->isDefault());
    bool stillWaiting = false;
    // Help is clicked at once, visibility is sampled at 20 ms and Button3 is clicked at 40 ms.
    // Help must therefore not end the wait, and the answer must come from Button3.
    clickLater("Button6");
    QTimer::singleShot(20, &prompt, [&] { stillWaiting = prompt.isVisible(); });
    clickLater("Button3", 40);
    EXPECT_EQ(prompt.MsgDlg(QStringLiteral("question")), TZAFPrompt::CopyLocal);
    EXPECT_TRUE(stillWaiting);
    EXPECT_EQ(helpShown, std::vector<int>{gui::help_topic::SyncPrompt});
}

TEST_F(PromptTest, CancelFlagEndsTheWaitWithNoAnswer)
{
    // The cancel flag raised at 10 ms ends the wait with None and hides the prompt.
    QTimer::singleShot(10, &prompt, [] { setCancel(true); });
    EXPECT_EQ(prompt.MsgDlg(QStringLiteral("question")), TZAFPrompt::None);
    EXPECT_FALSE(prompt.isVisible());
}

TEST_F(PromptTest, ArrowWhileWaitingThenTheCursorsOfBefore)
{
    // The hourglass of a long operation, both as the window's cursor and as the
    // application's override cursor.
    mainWindow.setCursor(Qt::WaitCursor);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // BlankCursor starts both samples at a value neither expectation has, so a sampler that never
    // ran fails.
    Qt::CursorShape windowDuring = Qt::BlankCursor;
    Qt::CursorShape overrideDuring = Qt::BlankCursor;
    QTimer::singleShot(0, &prompt, [&] {
        windowDuring = mainWindow.cursor().shape();
        overrideDuring = QGuiApplication::overrideCursor()->shape();
    });
    // Skip at 10 ms ends the wait after the 0 ms timer has sampled the cursors.
    clickLater("Button5", 10);
    prompt.MsgDlg(QStringLiteral("question"));
    EXPECT_EQ(windowDuring, Qt::ArrowCursor);
    EXPECT_EQ(overrideDuring, Qt::ArrowCursor);
    // After the wait, the window cursor and the override cursor set before it are back.
    EXPECT_EQ(mainWindow.cursor().shape(), Qt::WaitCursor);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Pops the override pushed at the start; the stack must then be empty, which shows MsgDlg left
    // it balanced.
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace zaf::test
