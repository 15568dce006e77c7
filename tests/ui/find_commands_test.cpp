/*
 * Runs Find, Search, the Go To menu and the dive renumbering sort through the main window's
 * actions, with Jo logged in and dives added raw to the data module. Answers to prompts are queued
 * in ui.inputs before an action is triggered. What the window then asks and says is collected in
 * ui.prompts and ui.messages. ownNumbers() reads DiveNumber through a query over the dive log's
 * current filter, so the sort's results are read back as the log itself shows them.
 */
#include "store/engine/record_query.h"
#include "store/engine/table.h"
#include "store/field_names.h"
#include "raw_dive.h"
#include "ui_fixture.h"

#include <QAction>
#include <QMenu>

namespace zaf::test {
namespace {

/// Find, the Go To menu and the sort as the diver reaches them in the window.
class FindCommandsTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        start();
        logInJo();
    }

    /// A dive whose day in March is its number.
    void addDive(int number, const QString& location, const QString& owner = QStringLiteral("Jo"))
    {
        // Only the location is set explicitly; the owner decides whether the dive shows in the
        // diver's own log or in the others' logs.
        addRawDive(*data, number, {{"Location", location}}, owner);
    }

    // The action is looked up by object name on each call.
    void run(const char* item) { widget<QAction>(main.get(), item)->trigger(); }

    QStringList ownNumbers()
    {
        QStringList numbers;
        store::Table& log = data->DiveLog_Table;
        // The query keeps the log's current filter, so only the rows that filter lets through are
        // read.
        store::RecordQuery query(log, log.filter());
        for (auto rows = query.rows({QStringLiteral("DiveNumber")}); rows.next();)
            numbers << rows.value(0).toString();
        return numbers;
    }
};

TEST_F(FindCommandsTest, AMatchShowsThePageOfItsRecord)
{
    addDive(1, QStringLiteral("Blue Hole"));
    addDive(2, QStringLiteral("Red Sea"), QStringLiteral("Ann"));
    const struct {
        const char* text;
        Page page;
        const char* location;
    } cases[] = {{"blue", Page::DiveLog, "Blue Hole"}, {"red", Page::OthersLogs, "Red Sea"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ui.inputs.push_back(QString::fromLatin1(c.text));
        run("FindItem");
        EXPECT_EQ(main->currentPage(), c.page);
        store::Table& table = c.page == Page::DiveLog ? data->DiveLog_Table : data->OthersLog_Table;
        EXPECT_EQ(table[fld::Location].asString(), QLatin1String(c.location));
    }
    ui.inputs.push_back(QStringLiteral("kelp"));
    run("FindItem");
    // A miss quotes the search text in the message.
    EXPECT_EQ(ui.messages.last(), QStringLiteral("\"kelp\" not found"));
}

TEST_F(FindCommandsTest, TheSearchButtonFindsWhileTheNetworkIsOff)
{
    addDive(1, QStringLiteral("Blue Hole"));
    // Network functions are hidden, yet the Search button still prompts and finds the dive.
    main->setNetworkFunctionsVisible(false);
    ui.inputs.push_back(QStringLiteral("hole"));
    widget<QAction>(main.get(), "SearchButton")->trigger();
    EXPECT_EQ(ui.prompts, QStringList{QStringLiteral("Enter search text")});
    EXPECT_EQ(main->currentPage(), Page::DiveLog);
}

TEST_F(FindCommandsTest, TheGoToMenuHoldsTheJumpsAndTheSearches)
{
    auto* menu = widget<QMenu>(main.get(), "GoToMenu");
    ASSERT_NE(menu, nullptr);
    QStringList captions;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            captions << action->text() + (action->shortcut().isEmpty() ? QString() : QLatin1Char(' ') + action->shortcut().toString());
    EXPECT_EQ(captions, (QStringList{"Your Diver Record", "Your First Dive", "Your Last Dive", "Your First Trip Report",
                                     "Your Last Trip Report", "&Find F2", "Find &Next F3"}));
    for (QAction* action : menu->actions())
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
    EXPECT_TRUE(widget<QWidget>(main.get(), "GoToButton")->isEnabled());
}

TEST_F(FindCommandsTest, YourFirstAndLastDive)
{
    // The dives are added as 4, 9, 6, so the checks below show that first and last follow the dive
    // number, not the order of adding.
    for (int n : {4, 9, 6})
        addDive(n, QStringLiteral("Dive %1").arg(n));
    run("YourLastDiveItem");
    EXPECT_EQ(main->currentPage(), Page::DiveLog);
    EXPECT_EQ(data->DiveLog_Table[fld::DiveNumber].asInteger(), 9);
    run("YourFirstDiveItem");
    EXPECT_EQ(data->DiveLog_Table[fld::DiveNumber].asInteger(), 4);
}

TEST_F(FindCommandsTest, SortAsksForTheFirstNumber)
{
    // Each dive has its own start time, so none of them is a duplicate.
    addRawDive(*data, 5, {{"Location", "Reef"}, {"StartTime", 45000.5}});
    addRawDive(*data, 9, {{"Location", "Wall"}, {"StartTime", 45000.4}});
    addRawDive(*data, 2, {{"Location", "Reef"}, {"StartTime", 45000.6}});
    const struct {
        const char* answer;
        QStringList numbers;
        QString message;
    } cases[] = {
        {"abc", {"2", "5", "9"}, {}},                 // not a number: nothing happens
        {"", {"2", "5", "9"}, {}},
        {"0", {"2", "5", "9"}, "The first dive number must be a whole number from 1 to 1000000."},
        {" 10 ", {"10", "11", "12"}, {}},
    };
    // The cases run in turn on the same three dives: a non-number or an empty answer leaves them
    // alone, 0 is refused with the range message, and " 10 " is trimmed and numbers the dives 10,
    // 11 and 12.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        ui.messages.clear();
        ui.inputs.push_back(QString::fromLatin1(c.answer));
        run("SortAllDivesItem");
        EXPECT_EQ(ownNumbers(), c.numbers);
        EXPECT_EQ(ui.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
    EXPECT_EQ(main->currentPage(), Page::DiveLog);
    // Every run asks the same prompt.
    EXPECT_EQ(ui.prompts.last(), QStringLiteral("Enter the first dive number."));
}

TEST_F(FindCommandsTest, SortTellsOfDuplicates)
{
    addRawDive(*data, 5, {{"Location", "Reef"}, {"StartTime", 45000.5}});
    // Same location and start time as dive 5, so the sort treats these two dives as duplicates.
    addRawDive(*data, 9, {{"Location", "Reef"}, {"StartTime", 45000.5}});
    ui.inputs.push_back(QStringLiteral("1"));
    run("SortAllDivesItem");
    // One record of the pair is set to -1 and the other gets the first number, 1.
    EXPECT_EQ(ownNumbers(), (QStringList{"-1", "1"}));
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("You have duplicate dive records in your log.  Please correct them "
                                                      "and run the Sort again.  The duplicate records have been set to "
                                                      "have a Dive Number of \"-1\"")});
}

} // namespace
} // namespace zaf::test
