/*
 * Checks how RecordBinder ties line edits, memo fields, check boxes and labels to fields of the
 * dive site data source. Typing starts the record's edit. Text fields are written as typed, while
 * number fields are written on leaving and refused text is reported through ui.messages. A move of
 * the record stores any text still waiting and refreshes every widget. Another diver's record
 * makes every widget read-only. Enter, leave, key and text rules run in event order. A binder
 * registers one link with the data source while it lives.
 */
#include "record_widgets_fixture.h"

#include "store/engine/errors.h"
#include "store/engine/table.h"
#include "ui/widgets/bound_widgets.h"
#include "ui/widgets/record_binder.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace zaf::test {
namespace {

class RecordBinderTest : public RecordWidgetsTest {
protected:
    /// Jo's dive sites of these names, the first of them shown.
    store::Table& showSites(std::initializer_list<const char*> names)
    {
        // The tests rely on the first name given being the record that first() shows.
        for (const char* name : names)
            addSite(QString::fromUtf8(name));
        data->DiveSite_Table.first();
        return data->DiveSite_Table;
    }

    /// A line edit in the window, bound to the field.
    QLineEdit* boundEdit(gui::RecordBinder& binder, const QString& field)
    {
        auto* edit = add(new QLineEdit);
        binder.bind(edit, field);
        return edit;
    }
};

TEST_F(RecordBinderTest, TypingPutsTheRecordIntoEditAndWritesTheTextAtOnce)
{
    addSite(QStringLiteral("Blue Hole"));
    store::Table& sites = data->DiveSite_Table;
    sites.first();
    gui::RecordBinder binder(data->DiveSite_DataSource);
    auto* location = add(new QLineEdit);
    binder.bind(location, QStringLiteral("Location"));
    // Binding alone fills the edit from the record ("Bonaire" is the Location the fixture stores)
    // and does not start an edit.
    ASSERT_EQ(location->text(), QStringLiteral("Bonaire"));
    ASSERT_FALSE(sites.isEditing());

    location->selectAll();
    type(location, QStringLiteral("Curaçao"));

    EXPECT_TRUE(sites.isEditing());
    // A text field is written to the record while typing, before focus leaves it.
    EXPECT_EQ(sites[fld::Location].asString(), QStringLiteral("Curaçao"));
}

TEST_F(RecordBinderTest, TextTypedIsKeptWhenSomethingElseMovesTheRecord)
{
    store::Table& sites = showSites({"Angel Reef", "Blue Hole"});
    gui::RecordBinder binder(data->DiveSite_DataSource);
    QLineEdit* name = boundEdit(binder, QStringLiteral("DiveSite"));

    name->end(false);
    type(name, QStringLiteral(" North"));
    sites.next(); // the field was never left
    // The move stored " North" into the first record on the way, and the edit now shows the second
    // record.
    EXPECT_EQ(name->text(), QStringLiteral("Blue Hole"));

    sites.first();
    EXPECT_EQ(sites[fld::DiveSite].asString(), QStringLiteral("Angel Reef North"));
    EXPECT_EQ(name->text(), QStringLiteral("Angel Reef North"));
}

TEST_F(RecordBinderTest, AnotherDiversRecordIsReadOnlyAfterTheRulesDecided)
{
    addSite(QStringLiteral("Angel Reef"));
    addSite(QStringLiteral("Blue Hole"), QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
    store::Table& sites = data->DiveSite_Table;
    sites.first();
    gui::RecordBinder binder(data->DiveSite_DataSource);
    auto* location = add(new QLineEdit);
    auto* comments = add(new gui::MemoField);
    auto* shared = add(new QCheckBox);
    binder.bind(location, QStringLiteral("Location"));
    binder.bind(comments, QStringLiteral("Comments"));
    binder.bind(shared, QStringLiteral("Shared"));
    EXPECT_FALSE(location->isReadOnly());

    // Moving to Ann's site lets the record rules shade the page first. Only then does the binder
    // make the widgets read-only. The check box ignores the mouse instead of being disabled.
    sites.next();
    EXPECT_TRUE(view.shaded.value(Page::DiveSites)); // the record rules still run
    EXPECT_FALSE(binder.editable());
    EXPECT_TRUE(location->isReadOnly());
    EXPECT_TRUE(comments->isReadOnly());
    EXPECT_TRUE(shared->testAttribute(Qt::WA_TransparentForMouseEvents));

    // Even a text set from outside does not reach the record.
    location->setText(QStringLiteral("Elsewhere"));
    shared->setChecked(!shared->isChecked());
    EXPECT_FALSE(sites.isEditing());
    // Changes made while the record is read-only are discarded. The edit goes back to the record's
    // value, and no edit starts.
    EXPECT_EQ(location->text(), QStringLiteral("Bonaire"));

    sites.first();
    EXPECT_TRUE(binder.editable());
    EXPECT_FALSE(location->isReadOnly());
}

TEST_F(RecordBinderTest, ANumberIsWrittenWholeOnLeavingAndARefusedOneNeverReachesTheRecord)
{
    store::Table& sites = showSites({"Angel Reef"});
    gui::RecordBinder binder(data->DiveSite_DataSource);
    QLineEdit* rating = boundEdit(binder, QStringLiteral("Rating"));
    auto* other = add(new QLineEdit);
    QStringList left;
    binder.onLeave(QStringLiteral("Rating"), [&] { left << sites[fld::Rating].asString(); });
    focus(rating);

    // A number field starts the edit but leaves the field null until focus leaves it.
    type(rating, QStringLiteral("8"));
    EXPECT_TRUE(sites.isEditing()) << "typing starts the edit";
    EXPECT_TRUE(sites[fld::Rating].isNull()) << "nothing is written while typing";
    focus(other);
    EXPECT_EQ(sites[fld::Rating].asInteger(), 8);
    EXPECT_EQ(left, QStringList{"8"});

    focus(rating);
    rating->end(false);
    // "8" plus "x" gives "8x". On leaving, the message names the field and the text, the edit goes
    // back to the stored 8, and the leave rule is skipped.
    type(rating, QStringLiteral("x"));
    EXPECT_EQ(sites[fld::Rating].asInteger(), 8);
    focus(other);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0], QStringLiteral("Rating: '8x' is not a valid integer value"));
    EXPECT_EQ(rating->text(), QStringLiteral("8"));
    EXPECT_EQ(sites[fld::Rating].asInteger(), 8);
    EXPECT_EQ(left, QStringList{"8"}) << "no leave rule runs on a refused text";
}

TEST_F(RecordBinderTest, APostWhileANumberIsTypedWritesItOrStopsWhenItDoesNotConvert)
{
    store::Table& sites = showSites({"Angel Reef", "Blue Hole"});
    gui::RecordBinder binder(data->DiveSite_DataSource);
    QLineEdit* rating = boundEdit(binder, QStringLiteral("Rating"));
    focus(rating);

    type(rating, QStringLiteral("2x"));
    // A post with unconvertible text is aborted by the binder: the record stays in edit, Rating
    // stays null, and one message is shown.
    EXPECT_THROW(sites.post(), store::Aborted);
    EXPECT_TRUE(sites.isEditing()) << "the record stays in edit";
    EXPECT_TRUE(sites[fld::Rating].isNull());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0], QStringLiteral("Rating: '2x' is not a valid integer value"));

    // Typed again and never left: a move by someone else stores it on the way.
    type(rating, QStringLiteral("7"));
    sites.next();
    sites.first();
    // next() stored the waiting "7" for Angel Reef before moving, and first() brings it back. No
    // further message was added.
    EXPECT_EQ(sites[fld::Rating].asInteger(), 7);
    EXPECT_EQ(ui.messages.size(), 1);
}

TEST_F(RecordBinderTest, FlushWritesWhatWaitedAndSaysWhetherItWasTaken)
{
    addSite(QStringLiteral("Angel Reef"));
    data->DiveSite_Table.first();
    gui::RecordBinder binder(data->DiveSite_DataSource);
    auto* rating = add(new QLineEdit);
    binder.bind(rating, QStringLiteral("Rating"));
    // A lone "-" does not convert. flush() says so, reports it once and puts back the record's
    // empty value. Nothing waits afterwards, so the second flush succeeds silently.
    type(rating, QStringLiteral("-"));
    EXPECT_FALSE(binder.flush());
    EXPECT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(rating->text(), QString());
    EXPECT_TRUE(binder.flush()); // nothing waits any more
    EXPECT_EQ(ui.messages.size(), 1);
}

TEST_F(RecordBinderTest, ADestroyedBinderIsNoLongerTold)
{
    store::Table& sites = showSites({"Angel Reef", "Blue Hole"});
    // The link count is compared against this baseline so that links made by the fixture itself do
    // not matter.
    const int links = data->DiveSite_DataSource.linkCount();
    QLineEdit* name = nullptr;
    {
        gui::RecordBinder binder(data->DiveSite_DataSource);
        name = boundEdit(binder, QStringLiteral("DiveSite"));
        EXPECT_EQ(data->DiveSite_DataSource.linkCount(), links + 1);
    }
    EXPECT_EQ(data->DiveSite_DataSource.linkCount(), links);
    sites.next();
    // With the binder gone, the edit is no longer updated when the record moves.
    EXPECT_EQ(name->text(), QStringLiteral("Angel Reef"));
    EXPECT_TRUE(view.shaded.contains(Page::DiveSites)) << "the rules' own handler still runs";
}

TEST_F(RecordBinderTest, FieldRulesRunOnEnterLeaveKeysAndEveryChangeOfTheText)
{
    addSite(QStringLiteral("Angel Reef"));
    addSite(QStringLiteral("Blue Hole"));
    data->DiveSite_Table.first();
    gui::RecordBinder binder(data->DiveSite_DataSource);
    auto* name = add(new QLineEdit);
    auto* other = add(new QLineEdit);
    binder.bind(name, QStringLiteral("DiveSite"));
    QStringList events;
    binder.onEnter(QStringLiteral("DiveSite"), [&] { events << "enter"; });
    // Field names are matched without regard to case, as with widget("shared") further down.
    binder.onLeave(QStringLiteral("divesite"), [&] { events << "leave:" + data->DiveSite_Table[fld::DiveSite].asString(); });
    binder.onKeyReleased(QStringLiteral("DiveSite"), [&] { events << "key"; });
    binder.onTextChanged(QStringLiteral("DiveSite"), [&] { events << "text:" + name->text(); });

    focus(name);
    name->end(false);
    type(name, QStringLiteral("!"));
    focus(other);
    data->DiveSite_Table.last(); // the record moved: the shown text changed too
    // Rules fire in this order: enter on focus, text on each typed character, key on release,
    // leave after the value is stored, and text again when a record move replaces the shown value.
    EXPECT_EQ(events, (QStringList{"enter", "text:Angel Reef!", "key", "leave:Angel Reef!", "text:Blue Hole"}))
        << events.join(QLatin1Char('|')).toStdString();
}

TEST_F(RecordBinderTest, ARuleThatFailsIsReportedAndTheOtherRulesStillRun)
{
    addSite(QStringLiteral("Angel Reef"));
    data->DiveSite_Table.first();
    gui::RecordBinder binder(data->DiveSite_DataSource);
    auto* name = add(new QLineEdit);
    auto* other = add(new QLineEdit);
    binder.bind(name, QStringLiteral("DiveSite"));
    int after = 0;
    // The first leave rule throws. Its message is reported, and the next rule for the same field
    // still runs.
    binder.onLeave(QStringLiteral("DiveSite"), [] { throw store::DatabaseError(QStringLiteral("Disk full")); });
    binder.onLeave(QStringLiteral("DiveSite"), [&] { ++after; });
    focus(name);
    focus(other);
    EXPECT_EQ(after, 1);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].startsWith(QStringLiteral("Disk full")));
}

TEST_F(RecordBinderTest, CheckBoxAndLabelFollowTheirFields)
{
    addSite(QStringLiteral("Angel Reef"));
    data->DiveSite_Table.first();
    gui::RecordBinder binder(data->DiveSite_DataSource);
    auto* shared = add(new QCheckBox);
    auto* owner = add(new QLabel);
    binder.bind(shared, QStringLiteral("Shared"));
    binder.bind(owner, QStringLiteral("OwnerName"), true);
    EXPECT_EQ(owner->text(), kJo);
    const bool before = data->DiveSite_Table[fld::Shared].asBoolean();
    // One click toggles the stored value and starts the edit.
    shared->click();
    EXPECT_TRUE(data->DiveSite_Table.isEditing());
    EXPECT_EQ(data->DiveSite_Table[fld::Shared].asBoolean(), !before);
    EXPECT_EQ(binder.widget(QStringLiteral("shared")), shared);
}

} // namespace
} // namespace zaf::test
