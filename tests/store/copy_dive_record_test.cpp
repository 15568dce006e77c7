/*
 * Tests store::copyDiveRecord, which copies another diver's dive into the logged-in user's own log
 * when that user is named among the dive's people. The fixture seeds two of the user's own dives
 * and filters the others' log to owners other than kUser. seedKimsDive adds dive 12 with a chosen
 * dive master and buddies and leaves the others' log on it. After a copy, findOwnDive finds the
 * new entry in raw and expectField compares its fields one by one. The checks show which fields
 * come from the source dive, which from the user's latest own dive, and which are reset.
 */
#include "core/trace.h"
#include "dive_log_fixture.h"
#include "store/rules/copy_dive_record.h"

namespace zaf::test {
namespace {

// The one message shown when the user is not among the dive's people.
const QString kRefused = QStringLiteral("You can not copy a dive if you are not in the Buddy list.");

/// Jo's own log (dives 55 and 56, a Divers record counting 57 dives) and Kim's dive 12, on
/// which Jo dived; the others' log shows Kim's dive.
class CopyDiveRecordTest : public DiveLogFixture {
protected:
    void SetUp() override
    {
        DiveLogFixture::SetUp();
        // The others' log never shows kUser's own dives, so seedKimsDive can locate dive 12 there
        // without meeting the user's dives.
        data->OthersLog_Table.setFilter(store::Filter::notEquals(QStringLiteral("OwnerName"), QString::fromLatin1(kUser)));
        // The two own dives differ in weight, suit and computer, so the copy's gear shows which of
        // them it came from.
        seedDive({{"DiveNumber", 55}, {"Weight", 9.0}, {"Drysuit", true}, {"Computer", "Old One"},
                  {"StartTime", at(2024, 4, 1, 9, 0)}});
        seedDive({{"DiveNumber", 56},
                  {"Weight", 6.0},
                  {"Wetsuit", true},
                  {"Hood", true},
                  {"Drysuit", false},
                  {"Computer", "Wrist One"},
                  {"Location", "Home Reef"},
                  {"StartTime", at(2024, 5, 1, 9, 0)}});
    }

    /// Kim's dive 12 with these people (dive master and four buddies), shown in the others' log.
    void seedKimsDive(const QStringList& people, const QString& diver = QStringLiteral("Kim"))
    {
        // kimsDive is extended with DiverName and one name per position in the order of names[]:
        // dive master first, then buddies 1 to 4; people must hold at most five names.
        Values values = kimsDive;
        values.append({QStringLiteral("DiverName"), diver});
        // The fifth field is spelled Divebuddy4, as the focus test later checks it.
        const char* const names[] = {"DiveMaster", "DiveBuddy1", "DiveBuddy2", "DiveBuddy3", "Divebuddy4"};
        for (int i = 0; i < people.size(); ++i)
            values.append({QString::fromLatin1(names[i]), people[i]});
        seedDive(values);
        // first() resets the others' log before the search; the assertion fails the test if the
        // filter hides dive 12.
        data->OthersLog_Table.first();
        ASSERT_TRUE(data->OthersLog_Table.locate({QStringLiteral("DiveNumber")}, {12}));
    }

    /// The copy: Jo's entry with that number, or nothing.
    bool findOwnDive(int number)
    {
        // refresh() lets raw see the record copyDiveRecord appended.
        raw.refresh();
        // The copy is found as a dive numbered number whose DiverName and OwnerName are both
        // kUser; on success raw stays on it for expectField.
        return raw.locate({QStringLiteral("DiverName"), QStringLiteral("DiveNumber"), QStringLiteral("OwnerName")},
                          {QString::fromLatin1(kUser), number, QString::fromLatin1(kUser)});
    }

    // The fields of dive 12 shared by every seeding; the copy must carry most of them over, but
    // not the tables, tank, gear or computer values.
    const Values kimsDive = {
        {"OwnerName", "Kim"},
        {"OwnerEmail", "kim@example.org"},
        {"DiveNumber", 12},
        {"StartTime", at(2024, 6, 2, 9, 15)},
        {"EndTime", at(2024, 6, 2, 10, 5)},
        {"Location", "Dahab"},
        {"DiveSite", "Blue Hole"},
        {"DiveType", "Wall"},
        {"DiveOperation", "Red Sea Divers"},
        {"Format", 1},
        {"MaximumDepth", 31.5},
        {"AverageDepth", 17.25},
        {"BottomTime", 50},
        {"SurfaceInterval", 95},
        {"PGStart", "C"},
        {"PGEnd", "K"},
        {"Visibility", 25.0},
        {"TemperatureWaterMax", 26.0},
        {"WaterType", "Salt"},
        {"AirPressureStart", 210.0},
        {"AirPressureEnd", 60.0},
        {"Weight", 14.0},
        {"Drysuit", true},
        {"Hood", false},
        {"Comments", "The arch at 55 m stays for another day"},
        {"DiveStamp", "0611223"},
        {"Rating", 5},
        {"CopyOnServer", true},
        {"Gas", "EANx32"},
        {"Computer", "Kim's Wrist"},
        {"T1O2", 32.0},
    };
};

/// Compares a field with the value it should hold; an invalid QVariant means empty.
void expectField(store::Table& table, const QString& name, const QVariant& expected)
{
    store::Field& f = table.field(name);
    // An invalid QVariant means the field must be null; otherwise the expected literal is passed
    // through the field's normalized(), so it compares in the field's own type.
    if (!expected.isValid())
        EXPECT_TRUE(f.isNull()) << name.toStdString() << " holds " << f.asString().toStdString();
    else
        EXPECT_EQ(f.value(), f.normalized(expected)) << name.toStdString() << " holds " << f.asString().toStdString();
}

TEST_F(CopyDiveRecordTest, BuddysCopyTakesTheDiveButKeepsTheDiversOwnGear)
{
    // The Divers record counts 57 dives, so the copy becomes dive 58, one past the count.
    seedDiver(QStringLiteral("Jo"), {{QStringLiteral("NumberofDives"), 57}});
    seedKimsDive({"Jo", "Jo", "Ann"});
    view.page = Page::OthersLogs;

    ASSERT_TRUE(store::copyDiveRecord(*data, data->OthersLog_Table));
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('|')).toStdString();
    // 57 + 1 gives 58, the number the copy must carry.
    ASSERT_TRUE(findOwnDive(58));

    const Values expected = {
        {"OwnerEmail", "jo@example.org"},
        // Jo is named as dive master and first buddy: Kim takes both places, the others stay.
        {"DiveMaster", "Kim"},
        {"DiveBuddy1", "Kim"},
        {"DiveBuddy2", "Ann"},
        {"DiveBuddy3", QVariant()},
        // The dive itself is Kim's.
        {"StartTime", at(2024, 6, 2, 9, 15)},
        {"EndTime", at(2024, 6, 2, 10, 5)},
        {"Location", "Dahab"},
        {"DiveSite", "Blue Hole"},
        {"DiveType", "Wall"},
        {"DiveOperation", "Red Sea Divers"},
        {"Format", 1},
        {"MaximumDepth", 31.5},
        {"AverageDepth", 17.25},
        {"BottomTime", 50},
        {"SurfaceInterval", 95},
        {"Visibility", 25.0},
        {"TemperatureWaterMax", 26.0},
        {"WaterType", "Salt"},
        {"Comments", "The arch at 55 m stays for another day"},
        {"DiveStamp", "0611223"},
        {"Rating", 5},
        {"Gas", "EANx32"},
        // Kim's tables and tank say nothing about Jo's.
        {"PGStart", "0"},
        {"PGEnd", "0"},
        {"AirPressureStart", 0.0},
        {"AirPressureEnd", 0.0},
        // Jo's own weight, suit and computer, from dive 56 (the latest), not from Kim.
        {"Weight", 6.0},
        {"Wetsuit", true},
        {"Hood", true},
        {"Drysuit", false},
        {"Computer", "Wrist One"},
        {"CopyOnServer", false},
        // Past the computer the new entry keeps what the new-record rule gave it.
        {"T1O2", QVariant()},
        {"Shared", true},
    };
    // Each mismatch is reported with the field's name and its current text.
    for (const auto& [name, value] : expected)
        expectField(raw, name, value);

    // The copy is the entry the dive page shows now.
    EXPECT_EQ(log()[fld::DiveNumber].asInteger(), 58);
    // The copy is posted: the log is back in Browse and not left inserting.
    EXPECT_EQ(log().state(), store::Table::State::Browse);
    // Only the dive log page is shown, and only once.
    EXPECT_EQ(view.shownPages, QList<Page>{Page::DiveLog});
}

/// A view that records page changes and focus requests in the order they came.
class OrderedView : public FakeViewState {
public:
    // The page is recorded as its number, for example show 0, before the base class handles it.
    void showPage(Page p) override
    {
        calls.append(QStringLiteral("show ") + QString::number(int(p)));
        FakeViewState::showPage(p);
    }
    void requestFocus(Page where, const QString& fieldName) override
    {
        // The base runs first, so focusRequests.last() already holds the new entry, such as
        // DiveLog.DiverName, when the call is recorded.
        FakeViewState::requestFocus(where, fieldName);
        calls.append(QStringLiteral("focus ") + focusRequests.last());
    }
    QStringList calls;
};

TEST_F(CopyDiveRecordTest, FromTheDivePageTheDiverNameFieldTakesTheFocusOnceTheDiveLogShows)
{
    seedDiver(QStringLiteral("Jo"), {{QStringLiteral("NumberofDives"), 57}});
    // The user appears only as the fifth buddy, so the copy names Kim in Divebuddy4 alone.
    seedKimsDive({"", "", "", "", "Jo"});
    const QString focus = QStringLiteral("focus DiveLog.DiverName");
    const struct {
        Page page;
        store::Table* source;
        QStringList afterShow;
    } cases[] = {
        {Page::DiveLog, &log(), {"show 0", focus}},
        {Page::OthersLogs, &data->OthersLog_Table, {"show 0"}},
    };
    // The dive log is unfiltered so that it, too, can be located on the other diver's dive as a
    // source.
    log().clearFilter();
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.page));
        OrderedView ordered;
        ordered.page = c.page;
        ASSERT_TRUE(c.source->locate({QStringLiteral("DiverName")}, {QStringLiteral("Kim")}));
        ASSERT_TRUE(store::copyDiveRecord(*data, *c.source));
        // mid(shown) keeps the calls from the first show 0 on, so calls made before it do not
        // count.
        const qsizetype shown = ordered.calls.indexOf(QStringLiteral("show 0"));
        ASSERT_GE(shown, 0);
        EXPECT_EQ(ordered.calls.mid(shown), c.afterShow);
    }
    ASSERT_TRUE(findOwnDive(58));
    expectField(raw, QStringLiteral("Divebuddy4"), QStringLiteral("Kim"));
}

// Without a count of dives on a Divers record the copy follows the diver's highest own dive;
// a diver with no dives at all starts at 1.
TEST_F(CopyDiveRecordTest, WithoutADiversRecordTheCopyFollowsTheHighestOwnDive)
{
    // With no Divers count, the copy takes one past the highest own dive: 56 + 1 = 57.
    seedKimsDive({"", "Jo"});
    ASSERT_TRUE(store::copyDiveRecord(*data, data->OthersLog_Table));
    EXPECT_TRUE(findOwnDive(57));

    // Only the copy is left of Jo's own dives: copying again follows it.
    for (int number : {55, 56, 57}) {
        ASSERT_TRUE(findOwnDive(number));
        raw.deleteRecord();
    }
    ASSERT_TRUE(store::copyDiveRecord(*data, data->OthersLog_Table));
    EXPECT_TRUE(findOwnDive(1));
    // Jo had no dive to take weight and suit from.
    expectField(raw, QStringLiteral("Weight"), QVariant());
    expectField(raw, QStringLiteral("Computer"), QVariant());
}

TEST_F(CopyDiveRecordTest, RefusesADiveThatDoesNotNameTheDiver)
{
    seedDiver(QStringLiteral("Jo"), {{QStringLiteral("NumberofDives"), 57}});
    // Each case gives the people on dive 12, its DiverName, the user name in force for the copy,
    // and what must follow. A missing user gets the refusal message, while no login or a blank
    // name returns false silently. A dive whose DiverName is the user is copied even when that
    // user is not named among the people.
    const struct {
        const char* why;
        QStringList people;
        QString diver;
        QString user;
        bool copied;
        QStringList messages;
    } cases[] = {
        {"Jo is nowhere among the people", {"Ann", "Lee", "", "Joe"}, "Kim", "Jo", false, {kRefused}},
        {"the dive is Jo's, logged by Kim", {"Ann"}, "Jo", "Jo", true, {}},
        {"nobody logged in", {"Jo"}, "Kim", "", false, {}},
        {"a blank user name", {" "}, "Kim", " ", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Dive 12 and any copy 58 from the previous case are removed; the loop calls next() only
        // when it keeps a record.
        raw.first();
        while (!raw.eof()) {
            if (raw[fld::DiveNumber].asInteger() == 12 || raw[fld::DiveNumber].asInteger() == 58)
                raw.deleteRecord();
            else
                raw.next();
        }
        // Seeding runs as kUser; the case's user is set only afterwards, so the login being tested
        // applies only to the copy.
        config().userName = QString::fromLatin1(kUser);
        seedKimsDive(c.people, c.diver);
        config().userName = c.user;
        ui.messages.clear();
        view.shownPages.clear();
        const int before = raw.recordCount();

        EXPECT_EQ(store::copyDiveRecord(*data, data->OthersLog_Table), c.copied);
        EXPECT_EQ(ui.messages, c.messages);
        // One record more exactly when the copy was made, and a page is shown only then.
        EXPECT_EQ(raw.recordCount(), before + (c.copied ? 1 : 0));
        EXPECT_EQ(view.shownPages.isEmpty(), !c.copied);
    }
}

TEST_F(CopyDiveRecordTest, WithNoEntryShownTheCommandDoesNothing)
{
    seedDiver(QStringLiteral("Jo"), {{QStringLiteral("NumberofDives"), 57}});
    store::Table& others = data->OthersLog_Table;
    // Three ways for the others' log to have no current entry: nothing stored, filtered to
    // nothing, or closed; the cases run in that order on the same tables.
    const struct {
        const char* why;
        std::function<void()> prepare;
    } cases[] = {
        {"nobody else's dive is stored", [&] { others.first(); }},
        {"the others' log shows none of them", [&] {
             seedKimsDive({"Jo"});
             // A DiveSite filter that no dive matches hides the stored dive.
             others.setFilter(store::Filter::equals(QStringLiteral("DiveSite"), QStringLiteral("Nowhere")));
         }},
        {"the others' log is closed", [&] { others.close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        c.prepare();
        const int before = raw.recordCount();
        EXPECT_FALSE(store::copyDiveRecord(*data, others));
        EXPECT_EQ(raw.recordCount(), before) << "no blank dive in the diver's own log";
        EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(view.shownPages.isEmpty());
    }
}

TEST_F(CopyDiveRecordTest, TracesItsSteps)
{
    seedDiver(QStringLiteral("Jo"), {{QStringLiteral("NumberofDives"), 57}});
    seedKimsDive({"Jo"});
    QStringList lines;
    // Trace lines are written only in debug mode; the writer keeps only the lines for
    // TMain.Button20Click.
    appState().debugMode = true;
    setTraceWriter([&](const QString& procedure, const QString& message) {
        if (procedure == QLatin1String("TMain.Button20Click"))
            lines.append(message);
    });
    store::copyDiveRecord(*data, data->OthersLog_Table);
    // The second call runs as a user not named on the dive, so it is refused.
    config().userName = QStringLiteral("Ann");
    store::copyDiveRecord(*data, data->OthersLog_Table);
    // Both are reset so that later tests run without debug mode and without a writer that captures
    // this local list.
    appState().debugMode = false;
    setTraceWriter({});
    EXPECT_EQ(lines, (QStringList{"Enter", "found , appending record", "Record Appended", "Exit",
                                  // refused: no look-up, no append
                                  "Enter", "Exit"}));
}

} // namespace
} // namespace zaf::test
