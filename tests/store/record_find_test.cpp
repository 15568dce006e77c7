#include "dive_log_fixture.h"
#include "store/rules/record_find.h"

namespace zaf::test {
namespace {

using store::FoundIn;

/// Jo's own three dives, one dive of Ann's in the others' logs and two dive sites, with the
/// searched words spread over different fields.
class RecordFindTest : public DiveLogFixture {
protected:
    void SetUp() override
    {
        DiveLogFixture::SetUp();
        seedDive({{"DiveNumber", 1}, {"Location", "Blue Hole"}, {"Comments", "Saw a turtle at the wall"}});
        seedDive({{"DiveNumber", 2}, {"Location", "Sandy Bay"}, {"DiveBuddy2", "Sam Reef"}});
        seedDive({{"DiveNumber", 12}, {"Location", "Wreck"}, {"DiveOperation", "Reef Divers"}});
        seedDive({{"DiverName", "Ann"}, {"OwnerName", "Ann"}, {"OwnerEmail", "ann@example.org"}, {"DiveNumber", 112},
                  {"Location", "Lagoon"}, {"Comments", "Another turtle"}});
        seedSite("Arch", {{"Location", "North Point"}, {"Comments", "Coral garden"}});
        seedSite("Zebra Rock", {{"Location", "Turtle Cove"}});
        data->OthersLog_Table.setFilter(store::Filter::notEquals(QStringLiteral("OwnerName"), QString::fromLatin1(kUser)));
        log().first();
    }

    void seedSite(const QString& name, const Values& values)
    {
        store::Table sites(QStringLiteral("raw_sites"));
        store::openSecondCursor(sites, data->DiveSite_Table);
        sites.append();
        fill(sites, {{QStringLiteral("DiveSite"), name}, {QStringLiteral("OwnerName"), QString::fromLatin1(kUser)},
                     {QStringLiteral("OwnerEmail"), QString::fromLatin1(kEmail)}});
        fill(sites, values);
        sites.post();
        data->DiveSite_Table.first();
    }

    /// Where a search stands: the table it stopped on and the key of that table's record.
    QString shown(FoundIn found)
    {
        switch (found) {
        case FoundIn::OwnLog: return QStringLiteral("own ") + log()[fld::DiveNumber].asString();
        case FoundIn::OthersLog: return QStringLiteral("others ") + data->OthersLog_Table[fld::DiveNumber].asString();
        case FoundIn::DiveSites: return QStringLiteral("site ") + data->DiveSite_Table[fld::DiveSite].asString();
        case FoundIn::None: break;
        }
        return QStringLiteral("none");
    }

    store::RecordFind finder;
};

TEST_F(RecordFindTest, FindComparesEveryFieldWithoutCase)
{
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"turtle", "own 1"},          // a word inside the comments
        {"SAM", "own 2"},             // a buddy, the case ignored
        {"sand", "own 2"},            // the start of a location
        {"reef divers", "own 12"},    // the dive shop
        {"12", "own 12"},             // the number as its text
        {"lagoon", "others 112"},     // another diver's dive
        {"coral", "site Arch"},       // a site's comments
        {"turtle cove", "site Zebra Rock"},
        {"zebra", "none"},            // the site's own name is not searched
        {" turtle", "own 1"},         // blanks take part in the comparison
        {"wall ", "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ui.inputs.push_back(QString::fromLatin1(c.text));
        EXPECT_EQ(shown(finder.find(*data)), QString::fromLatin1(c.shown));
        EXPECT_EQ(finder.searchText(), QString::fromLatin1(c.text));
    }
    EXPECT_EQ(ui.prompts.count(QStringLiteral("Enter search text")), int(std::size(cases)));
}

TEST_F(RecordFindTest, FindNextGoesOnAcrossTheTablesUntilNothingIsLeft)
{
    ui.inputs.push_back(QStringLiteral("turtle"));
    EXPECT_EQ(shown(finder.find(*data)), QStringLiteral("own 1"));
    EXPECT_EQ(shown(finder.findNext(*data)), QStringLiteral("others 112"));
    EXPECT_EQ(shown(finder.findNext(*data)), QStringLiteral("site Zebra Rock"));
    EXPECT_TRUE(ui.messages.isEmpty());

    ui.inputs.push_back(QStringLiteral("coral"));
    EXPECT_EQ(shown(finder.find(*data)), QStringLiteral("site Arch"));
    EXPECT_EQ(shown(finder.findNext(*data)), QStringLiteral("none"));
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("\"coral\" not found")});
    // The tables stay at their ends: the same text is not found again from there.
    EXPECT_TRUE(log().eof());
    EXPECT_EQ(shown(finder.findNext(*data)), QStringLiteral("none"));
    EXPECT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.prompts.size(), 2);
}

TEST_F(RecordFindTest, TheLastSiteMatchedIsFoundAgainEachTime)
{
    ui.inputs.push_back(QStringLiteral("cove"));
    EXPECT_EQ(shown(finder.find(*data)), QStringLiteral("site Zebra Rock"));
    for (int again = 0; again < 3; ++again)
        EXPECT_EQ(shown(finder.findNext(*data)), QStringLiteral("site Zebra Rock"));
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(RecordFindTest, FindNextWithoutASearchAsksAndStartsAfterTheShownDive)
{
    ui.inputs.push_back(QStringLiteral("turtle"));
    // The shown dive (1) holds the word, but the search starts one past it.
    EXPECT_EQ(shown(finder.findNext(*data)), QStringLiteral("others 112"));
    EXPECT_EQ(ui.prompts, QStringList{QStringLiteral("Enter search text")});
}

TEST_F(RecordFindTest, NoTextMeansNoSearch)
{
    for (const char* answer : {"", " "}) {
        SCOPED_TRACE(answer);
        ui.inputs.push_back(QString::fromLatin1(answer));
        EXPECT_EQ(finder.find(*data), FoundIn::None);
    }
    EXPECT_EQ(finder.find(*data), FoundIn::None); // the input box cancelled
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(ui.prompts.size(), 3);
}

TEST_F(RecordFindTest, WordsOfSqlAreSearchedAsText)
{
    seedDive({{"DiveNumber", 3}, {"Comments", "100% vis, no_current"}});
    for (const char* text : {"100%", "no_current", "%", "_"}) {
        SCOPED_TRACE(text);
        ui.inputs.push_back(QString::fromLatin1(text));
        EXPECT_EQ(shown(finder.find(*data)), QStringLiteral("own 3"));
    }
    ui.inputs.push_back(QStringLiteral("1%0"));
    EXPECT_EQ(finder.find(*data), FoundIn::None);
}

} // namespace
} // namespace zaf::test
