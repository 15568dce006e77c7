/*
 * Tests the text entry rules installed on line edits, memos, list fields and link fields.
 * Apostrophes typed or pasted become backquotes; Backspace over a selection cuts the text back by
 * a rule that differs for text and list fields; and list and link fields complete typed text to
 * the first entry it begins. textAfterSelectionBackspace is checked on its own first, then the
 * widget tests drive key presses through installTextEntryRules. Link fields draw their entries
 * from a NameLookup over a store table, which may be limited to given menu entries and must find
 * nothing, without messages, once that table is closed.
 */
#include "record_widgets_fixture.h"

#include "store/engine/table.h"
#include "ui/widgets/bound_widgets.h"
#include "ui/widgets/name_lookup.h"
#include "ui/widgets/text_entry_rules.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>

namespace zaf::test {
namespace {

using gui::LinkField;
using gui::ListField;
using gui::MemoField;
using gui::NameLookup;

// Sorted, with shared beginnings such as Cave, Cavern and Cenotes, so completion must pick the
// first entry that begins with the typed text.
const QStringList kDiveTypes = {"Beach", "Cave",  "Cavern", "Cenotes", "Ice",          "Lake", "Open Water", "Pond",
                                "Pool",  "Reef",  "River",  "Sandbar", "Swim Through", "Wall", "Wreck"};

TEST(TextAfterSelectionBackspace, TextFieldsLoseOneMoreCharacterListsKeepWhatStandsBefore)
{
    struct Case {
        const char* text;
        int selectionStart;
        bool list;
        const char* expected;
    };
    // Text fields drop the selection, everything after it and one more character before it: "Blue
    // Hole" from 5 leaves "Blue". Lists keep all before the selection: "Blue ". From 0 both give
    // "".
    const Case cases[] = {
        {"Blue Hole", 5, false, "Blue"},   // "Hole" selected: the blank goes too
        {"Blue Hole", 5, true, "Blue "},
        {"Blue Hole", 2, false, "B"},      // what stands after the selection goes as well
        {"Blue Hole", 0, false, ""},       // nothing before the selection
        {"Blue Hole", 0, true, ""},
        {"Pond", 1, true, "P"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gui::textAfterSelectionBackspace(c.text, c.selectionStart, c.list), QString(c.expected))
            << c.text << " from " << c.selectionStart << (c.list ? " (list)" : " (text)");
}

using TextEntryRulesTest = RecordWidgetsTest;

TEST_F(TextEntryRulesTest, TypedApostropheIsEnteredAsBackquoteInEveryKindOfField)
{
    auto* edit = add(new QLineEdit);
    auto* memo = add(new MemoField);
    auto* list = add(new ListField);
    gui::installTextEntryRules(edit, false);
    gui::installTextEntryRules(memo, false);
    gui::installTextEntryRules(list, true);

    type(edit, QStringLiteral("O'Brien"));
    type(memo, QStringLiteral("it's"));
    type(list, QStringLiteral("O'Neil"));

    EXPECT_EQ(edit->text(), QStringLiteral("O`Brien"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("it`s"));
    EXPECT_EQ(list->currentText(), QStringLiteral("O`Neil"));
}

// No rules are installed here, so the memo itself turns the pasted apostrophes into backquotes.
TEST_F(TextEntryRulesTest, MemoTurnsPastedApostrophesIntoBackquotes)
{
    auto* memo = add(new MemoField);
    QApplication::clipboard()->setText(QStringLiteral("Jo's dive, Ann's boat"));
    memo->paste();
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Jo`s dive, Ann`s boat"));
}

TEST_F(TextEntryRulesTest, BackspaceCutsTheTextBackByTheFieldsRule)
{
    struct Case {
        bool list;
        const char* text;
        int selectionStart; ///< -1: no selection, the caret at `caret`
        int selectionLength;
        int caret;
        const char* expected;
    };
    // With the selection at 4, a list keeps "Open"; a text field keeps "Blue" from a selection at
    // 5, losing the blank as well. A list with no selection moves the caret to the end first, so
    // "Pond" with the caret at 1 becomes "Pon".
    const Case cases[] = {
        {false, "Blue Hole", 5, 4, 0, "Blue"},
        {false, "Blue Hole", 2, 2, 0, "B"},
        {false, "Blue Hole", -1, 0, 4, "Blu Hole"}, // no selection: an ordinary Backspace
        {true, "Open Water", 4, 6, 0, "Open"},
        {true, "Open Water", 0, 4, 0, ""},
        {true, "Pond", -1, 0, 1, "Pon"},           // the caret goes to the end first
    };
    // Each case builds a fresh field and deletes it afterwards, so no selection or rule state
    // carries over to the next case.
    for (const Case& c : cases) {
        QWidget* field = nullptr;
        QLineEdit* line = nullptr;
        if (c.list) {
            auto* list = add(new ListField);
            line = list->lineEdit();
            field = list;
        } else {
            line = add(new QLineEdit);
            field = line;
        }
        gui::installTextEntryRules(field, c.list);
        line->setText(QString::fromUtf8(c.text));
        if (c.selectionStart >= 0)
            line->setSelection(c.selectionStart, c.selectionLength);
        else
            line->setCursorPosition(c.caret);
        press(field, Qt::Key_Backspace);
        EXPECT_EQ(line->text(), QString::fromUtf8(c.expected))
            << (c.list ? "list " : "text ") << c.text << " selection " << c.selectionStart;
        delete field;
    }
}

TEST_F(TextEntryRulesTest, ListCompletesToTheFirstItemBeginningWithTheTypedText)
{
    auto* list = add(new ListField);
    list->setItems(kDiveTypes);
    gui::installTextEntryRules(list, true);
    focus(list);
    ASSERT_TRUE(list->hasFocus());

    struct Case {
        const char* typed;
        const char* text;
        const char* selected;
    };
    // Matching ignores case ("CAVE" gives "Cave"), and the completed remainder is left selected so
    // that further typing replaces it: "caver" gives "Cavern" with "n" selected. Text that begins
    // no entry ("x") stays as typed.
    const Case cases[] = {
        {"p", "Pond", "ond"}, // not "Open Water", which merely contains a p
        {"CAVE", "Cave", ""},
        {"caver", "Cavern", "n"},
        {"sw", "Swim Through", "im Through"},
        {"x", "x", ""},
    };
    for (const Case& c : cases) {
        // Emptied first so that each case completes from its own typed text alone.
        list->setEditText(QString());
        type(list, QString::fromUtf8(c.typed));
        EXPECT_EQ(list->currentText(), QString::fromUtf8(c.text)) << c.typed;
        EXPECT_EQ(list->lineEdit()->selectedText(), QString::fromUtf8(c.selected)) << c.typed;
    }
}

TEST_F(TextEntryRulesTest, BackspaceOverACompletionIsNotCompletedAgain)
{
    auto* list = add(new ListField);
    list->setItems(kDiveTypes);
    gui::installTextEntryRules(list, true);
    focus(list);
    type(list, QStringLiteral("p"));
    ASSERT_EQ(list->currentText(), QStringLiteral("Pond"));
    // "Pond" has "ond" selected. The list rule keeps what stands before the selection, giving "P",
    // and this is not completed again; a second Backspace empties it.
    press(list, Qt::Key_Backspace);
    EXPECT_EQ(list->currentText(), QStringLiteral("P"));
    press(list, Qt::Key_Backspace);
    EXPECT_EQ(list->currentText(), QString());
}

TEST_F(TextEntryRulesTest, ListWithoutFocusDoesNotComplete)
{
    auto* list = add(new ListField);
    list->setItems(kDiveTypes);
    // Typed into a list that has not been given focus, "p" stays as typed instead of becoming
    // "Pond".
    type(list, QStringLiteral("p"));
    EXPECT_EQ(list->currentText(), QStringLiteral("p"));
}

TEST_F(TextEntryRulesTest, LinkCompletesFromTheLinkedTablesKeyOrder)
{
    addSite(QStringLiteral("Blue Hole"));
    addSite(QStringLiteral("Blue Corner"));
    addSite(QStringLiteral("Angel Reef"));
    NameLookup sites(data->DiveSite_Table);
    auto* link = add(new LinkField(&sites, true));
    gui::installTextEntryRules(link, true);
    focus(link);

    struct Case {
        const char* typed;
        const char* text;
        const char* selected;
    };
    // Lookup follows the linked table's key order: Angel Reef, Blue Corner, Blue Hole. So "b",
    // looked up as "B", gives Blue Corner, and "Z", after every key, stays as typed.
    const Case cases[] = {
        {"Blue H", "Blue Hole", "ole"},
        {"Bx", "Bx", ""},
        {"b", "Blue Corner", "lue Corner"}, // the first letter is looked up as a capital
        {"Blue C", "Blue Corner", "orner"},
        {"Z", "Z", ""},                     // nothing at or after it
    };
    for (const Case& c : cases) {
        link->setEditText(QString());
        type(link, QString::fromUtf8(c.typed));
        EXPECT_EQ(link->currentText(), QString::fromUtf8(c.text)) << c.typed;
        EXPECT_EQ(link->lineEdit()->selectedText(), QString::fromUtf8(c.selected)) << c.typed;
    }
    // The page's own cursor stays where it was.
    EXPECT_EQ(data->DiveSite_Table[fld::DiveSite].asString(), QStringLiteral("Angel Reef"));
}

TEST_F(TextEntryRulesTest, LocationLookupOffersOnlyTheLocationEntries)
{
    for (const auto& [menu, item] : QList<QPair<QString, QString>>{
             {"Location", "Bonaire"}, {"Location", "Belize"}, {"Computer", "Bzz Pro"}, {"Menu", "Ax"}})
        addRecord(data->MenuItems_Table, {{"Menu", menu}, {"Item", item}});
    // Only MenuItems records whose Menu is "Location" are offered, in sorted order. "Bz" finds
    // nothing because Bzz Pro belongs to the Computer menu.
    NameLookup locations(data->MenuItems_Table, {QStringLiteral("Location")});
    EXPECT_EQ(locations.names(), (QStringList{"Belize", "Bonaire"}));
    EXPECT_EQ(locations.nearest(QStringLiteral("Bo")), QStringLiteral("Bonaire"));
    EXPECT_EQ(locations.nearest(QStringLiteral("Bz")), QString()); // the computer list's entry is not a place

    auto* link = add(new LinkField(&locations, true));
    gui::installTextEntryRules(link, true);
    focus(link);
    type(link, QStringLiteral("be"));
    EXPECT_EQ(link->currentText(), QStringLiteral("Belize"));
    // Opening the drop-down fills it from the lookup's names, and it keeps the completed text
    // "Belize".
    static_cast<QComboBox*>(link)->showPopup(); // as a click on the arrow does
    EXPECT_EQ(link->items(), (QStringList{"Belize", "Bonaire"}));
    EXPECT_EQ(link->currentText(), QStringLiteral("Belize")); // filling the drop-down keeps the text
    link->hidePopup();
}

TEST_F(TextEntryRulesTest, LookupOnAClosedStoreFindsNothingQuietly)
{
    addSite(QStringLiteral("Blue Hole"));
    NameLookup sites(data->DiveSite_Table);
    EXPECT_EQ(sites.nearest(QStringLiteral("B")), QStringLiteral("Blue Hole"));
    // Once the table is closed, nearest and names return empty results and no message reaches the
    // user.
    data->DiveSite_Table.close();
    EXPECT_EQ(sites.nearest(QStringLiteral("B")), QString());
    EXPECT_TRUE(sites.names().isEmpty());
    EXPECT_TRUE(ui.messages.isEmpty());
}

} // namespace
} // namespace zaf::test
