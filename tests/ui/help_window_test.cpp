/*
 * Tests the help window over a temporary ZAFHelp table. The tests cover lookup with a fall back to
 * topic 0, the hidden topic number label, stepping with Prior and Next, closing with Escape, a
 * missing table, the placement rule of leftFor() and the F1 filter that looks up a help context.
 * SetUp writes the table and closes it, so show_help has to open it itself. ScriptedUi collects
 * the messages and questions the window raises, and the tests check them there.
 */
#include "store/engine/schema.h"
#include "store/engine/table.h"
#include "store/engine/table_file.h"
#include "support/scripted_ui.h"
#include "ui/dialogs/help_keys.h"
#include "ui/dialogs/help_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace zaf::test {
namespace {

using gui::HelpWindow;

/// A help table of four topics, written out of number order so the window's order is the
/// table's and not the order of writing.
class HelpWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.path() + QStringLiteral("/ZAFHelp");
        store::table_file::create(path, store::schema::zafHelp());
        table.setPath(path);
        table.setDefinition(store::schema::zafHelp());
        table.open();
        // Records are id, caption, text, written in the order 21, 0, 9100, 5.
        for (int id : {21, 0, 9100, 5})
            ASSERT_TRUE(table.appendRecord({id, QStringLiteral("Topic %1").arg(id), QStringLiteral("Text of %1").arg(id)}));
        // Closing here lets the Escape test see that show_help reopened the table.
        table.close();
    }

    QString caption() const { return window.findChild<QLabel*>(QStringLiteral("Help_Caption"))->text(); }
    QLabel* number() const { return window.findChild<QLabel*>(QStringLiteral("HelpNumber")); }
    QPushButton* button(const char* name) const { return window.findChild<QPushButton*>(QLatin1String(name)); }
    void press(int key, const QString& text = {})
    {
        // Keys go to the Help_Text widget; printable keys carry their text, because the number
        // label reacts to it.
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(window.findChild<QTextEdit*>(QStringLiteral("Help_Text")), &event);
    }

    QTemporaryDir dir;
    store::Table table{QStringLiteral("ZAFHelp")};
    ScriptedUi ui;
    // Declared after the table and ScriptedUi, so the window is constructed after them and
    // destroyed before them.
    HelpWindow window{table};
};

TEST_F(HelpWindowTest, MissingTopicShowsTopicZeroAndKeepsTheAskedNumber)
{
    // Topic 12345 does not exist, but show_help still returns true and shows topic 0.
    ASSERT_TRUE(window.show_help(12345));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("ZAF Help System"));
    EXPECT_EQ(caption(), QStringLiteral("Topic 0"));
    EXPECT_EQ(window.findChild<QTextEdit*>(QStringLiteral("Help_Text"))->toPlainText(), QStringLiteral("Text of 0"));
    EXPECT_TRUE(window.findChild<QTextEdit*>(QStringLiteral("Help_Text"))->isReadOnly());
    EXPECT_FALSE(number()->isVisible());
    // A digit key brings up the label, and it shows the number that was asked for, 12345, not the
    // 0 on show.
    press(Qt::Key_1, QStringLiteral("1"));
    EXPECT_TRUE(number()->isVisible());
    EXPECT_EQ(number()->text(), QStringLiteral("12345"));
}

TEST_F(HelpWindowTest, GraveAccentShowsTheCurrentTopicNumber)
{
    window.show_help(12345);
    // Showing 21 replaces the remembered 12345, so the grave accent then shows 21.
    window.show_help(21); // a later topic hides the number label again
    EXPECT_FALSE(number()->isVisible());
    press(Qt::Key_QuoteLeft, QStringLiteral("`"));
    EXPECT_TRUE(number()->isVisible());
    EXPECT_EQ(number()->text(), QStringLiteral("21"));
}

TEST_F(HelpWindowTest, PriorAndNextWalkTheTopicsInNumberOrder)
{
    window.show_help(0);
    // Prior is disabled on topic 0, the lowest number in the table.
    EXPECT_FALSE(button("PriorButton")->isEnabled());
    QStringList seen{caption()};
    for (int i = 0; i < 3; ++i) {
        button("NextButton")->click();
        seen.append(caption());
    }
    // Ids 0, 5, 21, 9100 in ascending order, although they were written in a different order.
    EXPECT_EQ(seen, QStringList({"Topic 0", "Topic 5", "Topic 21", "Topic 9100"}));
    // Next on the last topic stays on 9100 and is disabled there.
    button("NextButton")->click();
    EXPECT_EQ(caption(), QStringLiteral("Topic 9100"));
    EXPECT_FALSE(button("NextButton")->isEnabled());
    button("PriorButton")->click();
    EXPECT_EQ(caption(), QStringLiteral("Topic 21"));
}

TEST_F(HelpWindowTest, EscapeClosesTheWindowAndTheHelpTable)
{
    window.show_help(5);
    EXPECT_TRUE(table.isOpen());
    // Escape both hides the window and closes the help table it had opened.
    press(Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(table.isOpen());
}

TEST_F(HelpWindowTest, WebButtonsArePresentButNotYetUsable)
{
    EXPECT_EQ(button("WebSiteButton")->text(), QStringLiteral("Quorvane web site"));
    EXPECT_EQ(button("ManualButton")->text(), QStringLiteral("ZAF On-Line Manual"));
    EXPECT_FALSE(button("WebSiteButton")->isEnabled());
    EXPECT_FALSE(button("ManualButton")->isEnabled());
}

TEST(HelpWindowFile, MissingHelpTableIsReportedAndNothingShows)
{
    QTemporaryDir dir;
    store::Table table(QStringLiteral("ZAFHelp"));
    // The path is set, but no file is ever created there.
    table.setPath(dir.path() + QStringLiteral("/ZAFHelp"));
    table.setDefinition(store::schema::zafHelp());
    ScriptedUi ui;
    HelpWindow window(table);
    EXPECT_FALSE(window.show_help(21));
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("ZAF Help file not found.")});
    EXPECT_FALSE(window.isVisible());
}

TEST(HelpWindowFile, AMissingHelpTableIsOfferedFromTheServer)
{
    const QString offer = QStringLiteral("In order for this function to operate ZAF needs to connect to the internet "
                                         "and download some updates.  Download them now?");
    // Each answer gets its own temporary directory, table and window, so the two runs share
    // nothing.
    for (const bool accept : {true, false}) {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/ZAFHelp");
        store::Table table(QStringLiteral("ZAFHelp"));
        table.setPath(path);
        table.setDefinition(store::schema::zafHelp());
        ScriptedUi ui;
        ui.answers = {accept ? Answer::Yes : Answer::No};
        HelpWindow window(table);
        int fetches = 0;
        // The fetch brings the table; the window opens it and shows the topic.
        window.fetchUpdatesHook = [&] {
            ++fetches;
            store::table_file::create(path, store::schema::zafHelp());
            return true;
        };
        EXPECT_EQ(window.show_help(21), accept);
        EXPECT_EQ(ui.questions, QStringList{offer});
        EXPECT_EQ(fetches, accept ? 1 : 0);
        // After an accepted offer no message is raised; after a refusal at least one is.
        EXPECT_EQ(ui.messages.isEmpty(), accept);
        window.close();
    }
}

TEST(HelpWindowPlacement, RightEdgeWhileTheMainWindowSitsLeft)
{
    const struct {
        // Cases pass main left, main width, screen width and the expected left edge for a 400 wide
        // help window. The help window goes to the right edge at 1920 - 400 = 1520 only when the
        // main window's centre is left of the screen's middle: 10 + 308 = 318 and 651 + 308 = 959
        // are left of 960. 652 + 308 = 960 is exactly the middle, and it gives 1 just as 1300
        // does.
        int mainLeft, mainWidth, screenWidth, expected;
    } cases[] = {
        {10, 616, 1920, 1920 - 400}, // main window near the left edge
        {1300, 616, 1920, 1},        // near the right edge
        {652, 616, 1920, 1},         // exactly centred: not closer to the left
        {651, 616, 1920, 1920 - 400},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HelpWindow::leftFor(c.mainLeft, c.mainWidth, c.screenWidth, 400), c.expected) << c.mainLeft;
}

TEST(HelpKey, F1ShowsTheTopicOfTheControlOrMenuCommandOrItsNearestParent)
{
    QWidget window;
    // Contexts are 21 on the window, 105 on the own field, 20 on the menu and 21 on Configure. The
    // plain field has none of its own, and the loose widget has no parent at all.
    gui::setHelpContext(&window, 21);
    auto* panel = new QWidget(&window);
    auto* plain = new QLineEdit(panel);
    auto* own = new QLineEdit(panel);
    gui::setHelpContext(own, 105);
    QWidget loose;
    auto* menu = new QMenu(&window);
    gui::setHelpContext(menu, 20);
    QAction* configure = menu->addAction(QStringLiteral("&Configure"));
    gui::setHelpContext(configure, 21);
    menu->addAction(QStringLiteral("E&xit"));
    // The menu is popped up so that setActiveAction has an open menu to act on.
    menu->popup(QPoint(0, 0));

    std::vector<int> shown;
    gui::HelpKeyFilter filter([&](int topic) { shown.push_back(topic); });
    // The filter is installed on the whole application and removed before the widgets go.
    qApp->installEventFilter(&filter);
    const auto pressF1 = [](QWidget* target) {
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(target, &f1);
    };
    for (QWidget* target : {static_cast<QWidget*>(plain), static_cast<QWidget*>(own), &loose})
        pressF1(target);
    menu->setActiveAction(configure);
    pressF1(menu);
    menu->setActiveAction(menu->actions().at(1));
    pressF1(menu);
    QKeyEvent other(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(own, &other);
    qApp->removeEventFilter(&filter);
    // The plain field gets the window's 21, the own field its own 105 and the loose widget 0.
    // Configure gets its own 21, Exit without one gets the menu's 20, and F2 adds nothing.
    EXPECT_EQ(shown, (std::vector<int>{21, 105, 0, 21, 20}));
}

} // namespace
} // namespace zaf::test
