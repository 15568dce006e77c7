/*
 * Tests how a data source tells its rules handler and its attached links about moves, edits, field
 * changes, posts and state changes of the fixture's table. Every link made by `link` writes each
 * notification into the one shared `log`, and the rules handler writes there too. Each test runs
 * table operations and compares the log with the exact expected sequence. Other tests cover links
 * detaching when destroyed or when their source goes, silence while controls are disabled or the
 * source is off, and a failing write stopping a post and a move.
 */
#include "table_fixture.h"

#include "store/engine/data_source.h"
#include "store/engine/errors.h"

#include <memory>

namespace zaf::test {
namespace {

using store::DataLink;
using store::DataSource;
using store::Table;

/// A data source over the fixture's table, with the rules' handler and links that write what
/// they are told into one log.
class DataSourceTest : public TableFixture {
protected:
    void SetUp() override
    {
        TableFixture::SetUp();
        source.onDataChange = [this](store::Field* f) { log << QStringLiteral("rules ") + name(f); };
        add(QStringLiteral("Jo"), 1);
        add(QStringLiteral("Jo"), 2);
        table.first();
        // Clearing comes last so the log drops what the two adds and the move caused, and each
        // test starts on record 1 in browse with an empty log.
        log.clear();
    }

    // A null field means the notification is about the whole record, logged as "record".
    static QString name(const store::Field* f) { return f ? f->name() : QStringLiteral("record"); }

    /// A link whose notifications go into the log under `who`.
    std::unique_ptr<DataLink> link(const QString& who)
    {
        auto l = std::make_unique<DataLink>(source);
        l->onDataChange = [this, who](store::Field* f) { log << who + QLatin1Char(' ') + name(f); };
        // The state is read when the link is told, so the entry shows the state the table has
        // already entered.
        l->onStateChange = [this, who] { log << who + QStringLiteral(" state ") + QString::number(int(table.state())); };
        l->onUpdateRecord = [this, who] { log << who + QStringLiteral(" update"); };
        return l;
    }

    DataSource source{&table};
    QStringList log;
};

// Formats a state as its integer, matching the text the links' state entries log.
QString state(Table::State s)
{
    return QString::number(int(s));
}

TEST_F(DataSourceTest, LinksAreToldAfterTheRulesInTheOrderTheyWereAttached)
{
    auto binder = link(QStringLiteral("binder"));
    auto page = link(QStringLiteral("page"));
    const QString edit = state(Table::State::Edit);
    const QString browse = state(Table::State::Browse);

    struct Step {
        const char* what;
        std::function<void()> run;
        QStringList expected;
    };
    // A post first asks each link to write what it holds ("update"), then tells the rules, then
    // each link of the Browse state, then each link of the record; a post in browse tells nobody.
    const Step steps[] = {
        {"move", [&] { table.next(); }, {"rules record", "binder record", "page record"}},
        {"edit", [&] { table.edit(); }, {"binder state " + edit, "page state " + edit}},
        {"field",
         [&] { table.field(QStringLiteral("Site")).setAsString(QStringLiteral("Reef")); },
         {"rules Site", "binder Site", "page Site"}},
        {"post",
         [&] { table.post(); },
         {"binder update", "page update", "rules record", "binder state " + browse, "page state " + browse,
          "binder record", "page record"}},
        {"post in browse", [&] { table.post(); }, {}},
    };
    // The log is cleared before each step so its expectation covers only that step; on failure the
    // actual log is shown joined by '|'.
    for (const Step& step : steps) {
        log.clear();
        step.run();
        EXPECT_EQ(log, step.expected) << step.what << ": " << log.join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(DataSourceTest, ADestroyedLinkIsDetachedAndOneMayDestroyAnotherWhileBeingTold)
{
    auto first = link(QStringLiteral("first"));
    auto second = link(QStringLiteral("second"));
    auto third = link(QStringLiteral("third"));
    EXPECT_EQ(source.linkCount(), 3);
    first->onDataChange = [&](store::Field*) {
        log << QStringLiteral("first");
        second.reset(); // a page closing another watcher while the record moves
    };
    table.next();
    // The second link, destroyed while the first is being told, is skipped rather than called, so
    // the log goes straight from "first" to "third record".
    EXPECT_EQ(log, (QStringList{"rules record", "first", "third record"}));
    EXPECT_EQ(source.linkCount(), 2);

    third.reset();
    first.reset();
    EXPECT_EQ(source.linkCount(), 0);
    log.clear();
    table.first();
    // With every link destroyed, only the rules handler is told.
    EXPECT_EQ(log, QStringList{"rules record"});
}

TEST_F(DataSourceTest, ALinkOutlivingItsSourceIsLeftDetached)
{
    // The source is destroyed before its link, so the link must drop its pointer rather than keep
    // a dangling one.
    auto source2 = std::make_unique<DataSource>(&table);
    DataLink orphan(*source2);
    source2.reset();
    EXPECT_EQ(orphan.source(), nullptr);
    EXPECT_EQ(orphan.table(), nullptr);
    table.next(); // tells nobody
}

TEST_F(DataSourceTest, NothingIsToldWhileTheDisplayIsOffOrTheSourceDisabled)
{
    auto binder = link(QStringLiteral("binder"));
    int posts = 0;
    table.onAfterPost = [&posts](Table&) { ++posts; };

    // While controls are disabled, a move, an edit, a field change and a post tell nobody;
    // enabling them sends a single record notification.
    table.disableControls();
    table.next();
    table.edit();
    table.field(QStringLiteral("Site")).setAsString(QStringLiteral("Wall"));
    table.post();
    EXPECT_TRUE(log.isEmpty()) << log.join(QLatin1Char('|')).toStdString();
    table.enableControls();
    EXPECT_EQ(log, (QStringList{"rules record", "binder record"})) << "one catch-up, in the state it ended in";

    log.clear();
    source.enabled = false;
    table.first();
    table.edit();
    table.post();
    EXPECT_TRUE(log.isEmpty()) << log.join(QLatin1Char('|')).toStdString();
    // The posts still happen: onAfterPost counted one while the display was off and one while the
    // source was disabled.
    EXPECT_EQ(posts, 2);
}

TEST_F(DataSourceTest, ALinkThatCannotWriteWhatItHoldsStopsThePostAndTheMove)
{
    auto binder = link(QStringLiteral("binder"));
    // `waiting` is the text the link still has to write; the handler empties it once written, so a
    // later post does not write it again.
    QString waiting = QStringLiteral("12");
    binder->onUpdateRecord = [&] {
        if (waiting.isEmpty())
            return;
        table.field(QStringLiteral("Depth")).setAsString(waiting); // throws for a text that is no number
        waiting.clear();
    };

    table.edit();
    // This text is no number, so writing it throws ConversionError out of post, and the table
    // stays in Edit.
    waiting = QStringLiteral("2O");
    EXPECT_THROW(table.post(), store::ConversionError);
    EXPECT_EQ(table.state(), Table::State::Edit);
    // `waiting` still holds the bad text, so the write before the move throws as well and the
    // record stays on Number 1.
    EXPECT_THROW(table.next(), store::ConversionError);
    EXPECT_EQ(table.field(QStringLiteral("Number")).asInteger(), 1) << "the move was stopped";
    EXPECT_TRUE(table.field(QStringLiteral("Depth")).isNull());

    // A move of an unchanged record would cancel the edit: what the link held is written
    // first, so it is posted instead.
    waiting = QStringLiteral("18.5");
    table.next();
    // Returning to the first record shows that the value written during the move was posted as
    // 18.5.
    table.first();
    EXPECT_EQ(table.field(QStringLiteral("Depth")).asFloat(), 18.5);
}

TEST_F(DataSourceTest, ClosingAndOpeningTheTableAreStateChanges)
{
    auto binder = link(QStringLiteral("binder"));
    // Closing tells the link only of the Inactive state; opening tells the rules and the link of
    // the record around the Browse state change.
    table.close();
    EXPECT_EQ(log, QStringList{"binder state " + state(Table::State::Inactive)});
    log.clear();
    table.open();
    EXPECT_EQ(log, (QStringList{"rules record", "binder state " + state(Table::State::Browse), "binder record"}));
}

} // namespace
} // namespace zaf::test
