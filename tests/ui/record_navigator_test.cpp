/*
 * Tests the record navigator bound to the dive-site data source. Each test starts with three
 * posted sites, the table on the first one, and a navigator in the fixture's window with all six
 * buttons shown. Tests press buttons either by clicking the tool buttons or through click(), then
 * read the current site's name to see where the cursor went. They also check the before and after
 * action steps, that buttons are enabled only while the table is open, the delete confirmation,
 * and how failures reach the scripted Ui.
 */
#include "record_widgets_fixture.h"

#include "store/engine/errors.h"
#include "store/engine/table.h"
#include "ui/widgets/record_navigator.h"

#include <QToolButton>

namespace zaf::test {
namespace {

// Bitwise OR of all six button flags; SetUp shows every button, so each test starts with all of
// them clickable.
constexpr unsigned kAll = NavFirst | NavPrior | NavNext | NavLast | NavInsert | NavDelete;

class RecordNavigatorTest : public RecordWidgetsTest {
protected:
    void SetUp() override
    {
        RecordWidgetsTest::SetUp();
        for (const char* name : {"Angel Reef", "Blue Hole", "Coral Garden"})
            addSite(QString::fromUtf8(name));
        // The table is put on the first record before the navigator is made, so every test starts
        // from the first site.
        sites().first();
        // add() puts the navigator into the fixture's layout, and so into the window. The name
        // given here becomes the prefix of each button's object name, as the first test checks.
        navigator = add(new gui::RecordNavigator(data->DiveSite_DataSource, QStringLiteral("DiveSiteNavigator")));
        navigator->setVisibleButtons(kAll);
    }
    store::Table& sites() { return data->DiveSite_Table; }
    // Name of the site the table's cursor is on; tests compare it after each button to see where
    // the cursor moved.
    QString shown() { return sites()[fld::DiveSite].asString(); }

    gui::RecordNavigator* navigator = nullptr;
};

TEST_F(RecordNavigatorTest, ButtonsAreNamedAfterTheNavigatorAndOnlyTheChosenOnesShow)
{
    const QPair<NavigatorButton, const char*> buttons[] = {
        {NavFirst, "DiveSiteNavigator_First"}, {NavPrior, "DiveSiteNavigator_Prior"},
        {NavNext, "DiveSiteNavigator_Next"},   {NavLast, "DiveSiteNavigator_Last"},
        {NavInsert, "DiveSiteNavigator_Insert"}, {NavDelete, "DiveSiteNavigator_Delete"},
    };
    // Only First and Next are chosen. The loop then checks that all six buttons still exist as
    // named children with a tooltip, and that only those two are visible.
    navigator->setVisibleButtons(NavFirst | NavNext);
    for (const auto& [which, name] : buttons) {
        QToolButton* b = navigator->findChild<QToolButton*>(QLatin1String(name));
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(navigator->button(which), b);
        EXPECT_FALSE(b->toolTip().isEmpty()) << name;
        // isVisibleTo is used because the window is never shown here, so isVisible would be false
        // for every button.
        EXPECT_EQ(b->isVisibleTo(navigator), which == NavFirst || which == NavNext) << name;
    }
    EXPECT_EQ(navigator->visibleButtons(), unsigned(NavFirst | NavNext));

    navigator->click(NavLast); // hidden: nothing happens
    EXPECT_EQ(shown(), QStringLiteral("Angel Reef"));
}

TEST_F(RecordNavigatorTest, MovesThroughTheTableAndRunsTheStepsAroundEachActionInTheOrderAdded)
{
    QStringList hooks;
    // Two before-steps and one after-step record the button number and the site current at that
    // moment. This lets the test check their order and whether each step sees the old record or
    // the new one.
    navigator->addBeforeAction([&](NavigatorButton b) { hooks << QStringLiteral("frame %1 at ").arg(b) + shown(); });
    navigator->addBeforeAction([&](NavigatorButton b) { hooks << QStringLiteral("page %1 at ").arg(b) + shown(); });
    navigator->addAfterAction([&](NavigatorButton b) { hooks << QStringLiteral("after %1 at ").arg(b) + shown(); });
    const QPair<NavigatorButton, const char*> steps[] = {
        {NavNext, "Blue Hole"}, {NavLast, "Coral Garden"}, {NavPrior, "Blue Hole"}, {NavFirst, "Angel Reef"}};
    for (const auto& [which, expected] : steps) {
        navigator->button(which)->click();
        EXPECT_EQ(shown(), QString::fromUtf8(expected)) << which;
    }
    // Four clicks times three steps each give twelve entries.
    ASSERT_EQ(hooks.size(), 12);
    // The first click is Next from the first site. Both before-steps run in the order they were
    // added and still see the first site; the after-step already sees the second.
    EXPECT_EQ(hooks.mid(0, 3), (QStringList{QStringLiteral("frame %1 at Angel Reef").arg(NavNext),
                                            QStringLiteral("page %1 at Angel Reef").arg(NavNext),
                                            QStringLiteral("after %1 at Blue Hole").arg(NavNext)}));
}

TEST_F(RecordNavigatorTest, ButtonsAreOffWhileTheTableIsClosedAndTheNavigatorLeavesItsSourceWhenDestroyed)
{
    // The link count is taken before anything changes, so that deleting the navigator can be
    // checked as exactly one link fewer.
    const int links = data->DiveSite_DataSource.linkCount();
    // Closing the table disables all six buttons, Insert and Delete included; reopening enables
    // them again.
    sites().close();
    for (NavigatorButton b : {NavFirst, NavPrior, NavNext, NavLast, NavInsert, NavDelete})
        EXPECT_FALSE(navigator->button(b)->isEnabled()) << b;
    sites().open();
    EXPECT_TRUE(navigator->button(NavNext)->isEnabled());

    delete navigator;
    navigator = nullptr;
    EXPECT_EQ(data->DiveSite_DataSource.linkCount(), links - 1);
    sites().close(); // tells nobody that is gone
    sites().open();
}

TEST_F(RecordNavigatorTest, InsertStartsANewRecord)
{
    navigator->click(NavInsert);
    EXPECT_EQ(sites().state(), store::Table::State::Insert);
}

TEST_F(RecordNavigatorTest, DeleteAsksFirstAndDeletesOnlyOnYes)
{
    // Answers are consumed in order: the first delete gets No and keeps three records, the second
    // gets Yes and leaves two.
    ui.answers = {Answer::No, Answer::Yes};
    navigator->click(NavDelete);
    EXPECT_EQ(sites().recordCount(), 3);
    navigator->click(NavDelete);
    EXPECT_EQ(sites().recordCount(), 2);
    EXPECT_EQ(ui.questions, (QStringList{"Delete record?", "Delete record?"}));

    // With confirmation off, the third delete goes ahead without asking, so the question count
    // stays at two.
    navigator->confirmDelete = false;
    navigator->click(NavDelete);
    EXPECT_EQ(sites().recordCount(), 1);
    EXPECT_EQ(ui.questions.size(), 2);
}

TEST_F(RecordNavigatorTest, AFailingActionIsReportedAndStopsThere)
{
    bool after = false;
    // The before-step throws a database error. The click must show its text in a message, leave
    // the cursor on the first site and skip the after-step.
    navigator->addBeforeAction([](NavigatorButton) { throw store::DatabaseError(QStringLiteral("Table is busy")); });
    navigator->addAfterAction([&](NavigatorButton) { after = true; });
    navigator->button(NavNext)->click();
    EXPECT_EQ(shown(), QStringLiteral("Angel Reef"));
    EXPECT_FALSE(after);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].startsWith(QStringLiteral("Table is busy")));
}

TEST_F(RecordNavigatorTest, AFailingPostIsReportedAndTheRecordStays)
{
    // A new record without its required name cannot be stored.
    navigator->click(NavInsert);
    // Only the location is set and the site name stays empty, so moving to the first record forces
    // a post that fails.
    sites()[fld::Location].setAsString(QStringLiteral("Bonaire"));
    navigator->click(NavFirst);
    ASSERT_EQ(ui.messages.size(), 1);
    // The message must mention DiveSite, and the table stays in insert state, so the typed
    // location is not lost.
    EXPECT_TRUE(ui.messages[0].contains(QStringLiteral("DiveSite"))) << ui.messages[0].toStdString();
    EXPECT_EQ(sites().state(), store::Table::State::Insert);
}

} // namespace
} // namespace zaf::test
