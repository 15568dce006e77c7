/*
 * Checks that every store::TableWatch on a table hears its posts and deletes, which the fixture's
 * watch() writes into heard so the exact sequence can be compared. On each post the table's own
 * onAfterPost runs first, then the watches first and second in turn. A watch destroyed during a
 * notification hears nothing more, and one whose table is destroyed reports a null table.
 */
#include "store/engine/table_watch.h"
#include "table_fixture.h"

#include <memory>

namespace zaf::test {

// What the watches of a table heard, in order: "name:posted Al 1", "name:deleted".
class TableWatchTest : public TableFixture {
protected:
    void watch(store::TableWatch& w, const QString& name)
    {
        // Diver and Number are read when the post is heard, so the line shows the record as
        // posted, e.g. "first:posted Al 1".
        w.posted = [this, name](store::Table& t) {
            heard << name + QStringLiteral(":posted ") + t.field(QStringLiteral("Diver")).asString() +
                         QLatin1Char(' ') + t.field(QStringLiteral("Number")).asString();
        };
        w.deleted = [this, name](store::Table&) { heard << name + QStringLiteral(":deleted"); };
    }
    QStringList heard;
};

TEST_F(TableWatchTest, PostsAndDeletesReachEveryWatchInOrderAfterTheTablesOwnRule)
{
    table.onAfterPost = [this](store::Table&) { heard << QStringLiteral("rule:posted"); };
    store::TableWatch first(table), second(table);
    watch(first, QStringLiteral("first"));
    watch(second, QStringLiteral("second"));

    add(QStringLiteral("Al"), 1);
    table.edit();
    table.field(QStringLiteral("Site")).setAsString(QStringLiteral("Reef"));
    table.post();
    table.deleteRecord();
    // The edit and post of the same record repeats the three post lines unchanged; deleteRecord
    // adds only the two deleted lines.
    EXPECT_EQ(heard, (QStringList{"rule:posted", "first:posted Al 1", "second:posted Al 1", "rule:posted",
                                  "first:posted Al 1", "second:posted Al 1", "first:deleted", "second:deleted"}));
}

TEST_F(TableWatchTest, AWatchThatEndsHearsNothingMoreAndOneThatOutlivesItsTableIsHarmless)
{
    auto first = std::make_unique<store::TableWatch>(table);
    auto second = std::make_unique<store::TableWatch>(table);
    watch(*second, QStringLiteral("second"));
    // The first watch ends the second while both are told of one post: the second is not told.
    first->posted = [&](store::Table&) {
        heard << QStringLiteral("first:posted");
        // Resetting second here, while the post is still being told, must keep the post from
        // reaching it.
        second.reset();
    };
    add(QStringLiteral("Al"), 1);
    first.reset();
    add(QStringLiteral("Bo"), 2);
    EXPECT_EQ(heard, QStringList{"first:posted"});

    auto other = std::make_unique<store::Table>(QStringLiteral("other"));
    store::TableWatch orphan(*other);
    other.reset();
    EXPECT_EQ(orphan.table(), nullptr);
}

} // namespace zaf::test
