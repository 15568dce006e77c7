#include "store/engine/errors.h"
#include "store/engine/filter.h"

#include <gtest/gtest.h>

namespace zaf::store {
namespace {

// Found by fuzzing the parser: a name in brackets came back without them and no longer
// parsed.
TEST(Filter, TextParsesAgainIntoTheSameFilter)
{
    const struct {
        const char* typed;
        const char* text;
    } cases[] = {
        {"[Dive Site]='Blue Hole' OR Depth>=30", "([Dive Site]='Blue Hole') OR (Depth>='30')"},
        {"[Depth]<>5", "Depth<>'5'"},
        {"[]='x'", "[]='x'"},
        {"[a=b] = 'c'", "[a=b]='c'"},
        {"(Name='O''Neil') and [Max Depth]<=2.5e1", "(Name='O''Neil') AND ([Max Depth]<='2.5e1')"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const Filter parsed = Filter::parse(QString::fromUtf8(c.typed));
        EXPECT_EQ(parsed.text(), QString::fromUtf8(c.text));
        EXPECT_EQ(Filter::parse(parsed.text()).text(), parsed.text());
    }
}

// Found by fuzzing the parser: some thousands of '(' overflowed the stack.
TEST(Filter, DeepNestingIsRefusedWithAnError)
{
    const auto nested = [](int depth) {
        return QString(depth, QLatin1Char('(')) + QStringLiteral("Owner='Jo'") + QString(depth, QLatin1Char(')'));
    };
    EXPECT_EQ(Filter::parse(nested(100)).text(), QStringLiteral("Owner='Jo'"));
    EXPECT_THROW(Filter::parse(nested(101)), DatabaseError);
    EXPECT_THROW(Filter::parse(QString(100000, QLatin1Char('('))), DatabaseError);
}

} // namespace
} // namespace zaf::store
