/*
 * Tests the certification memo helpers. One memo line splits on "--" into six trimmed parts. A
 * memo turns into grid rows: a heading row, one row per memo line and one blank row at the end.
 * Rows turn back into a memo that skips empty rows. The cases check the round trip, that
 * separators and line breaks typed into cells read back in their own column, and adding or
 * removing a line by index.
 */
#include "store/rules/certifications.h"

#include <gtest/gtest.h>

namespace zaf::store {
namespace {

// Each case pairs a memo line with the six parts expected from it; `name` becomes the test's
// suffix through the name generator at the end of the instantiation.
struct SplitCase {
    const char* name;
    QString line;
    QStringList parts;
    // Failure messages and test lists show a case by its line instead of its bytes.
    friend void PrintTo(const SplitCase& c, std::ostream* os) { *os << '"' << c.line.toStdString() << '"'; }
};

class CertificationSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(CertificationSplit, SplitsALineIntoSixTrimmedParts)
{
    // Positions the line lacks separators for come back as empty strings, so every case expects
    // exactly six entries.
    EXPECT_EQ(certificationParts(GetParam().line), GetParam().parts);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CertificationSplit,
    ::testing::Values(
        SplitCase{"Regular", QStringLiteral("OW -- 1/15/00 -- 123 -- Kim -- 77 -- Reef Shop"),
                  {"OW", "1/15/00", "123", "Kim", "77", "Reef Shop"}},
        SplitCase{"OddSpacing", QStringLiteral("  Advanced--2/2/01 --  9--Lee  --  5 --Blue  Water  "),
                  {"Advanced", "2/2/01", "9", "Lee", "5", "Blue  Water"}},
        SplitCase{"FewerSeparators", QStringLiteral("Rescue -- 3/3/03"), {"Rescue", "3/3/03", "", "", "", ""}},
        SplitCase{"NoSeparator", QStringLiteral(" Nitrox "), {"Nitrox", "", "", "", "", ""}},
        SplitCase{"EmptyParts", QStringLiteral("Cave --  -- -- Ray -- -- "), {"Cave", "", "", "Ray", "", ""}},
        // Whatever follows the fifth separator stays together in the shop column.
        SplitCase{"MoreSeparators", QStringLiteral("A -- B -- C -- D -- E -- F -- G"), {"A", "B", "C", "D", "E", "F -- G"}},
        SplitCase{"SingleDashKept", QStringLiteral("PADI - OW -- 1/1/99"), {"PADI - OW", "1/1/99", "", "", "", ""}}),
    [](const auto& param) { return std::string(param.param.name); });

// Two CRLF-ended lines give four rows: the headings, one row per line and a spare blank row. Every
// row starts with an empty first cell, which the memo never fills.
TEST(CertificationRows, HeadingsAndOneRowPerLineWithTwoSpare)
{
    const CertificationRows rows =
        certificationRows(QStringLiteral("OW -- 1/15/00 -- 1 -- Kim -- 7 -- Shop\r\nAdv -- 2/2/01 -- 2 -- Lee -- 8 -- Dock\r\n"));
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], (QStringList{"", "Cert", "Date", "ID #", "Instructor", "Ins ID", "Shop"}));
    EXPECT_EQ(rows[1], (QStringList{"", "OW", "1/15/00", "1", "Kim", "7", "Shop"}));
    EXPECT_EQ(rows[2], (QStringList{"", "Adv", "2/2/01", "2", "Lee", "8", "Dock"}));
    EXPECT_EQ(rows[3], QStringList(kCertificationColumns));
}

// An empty memo still yields the heading row and one blank row, and rows holding nothing beyond
// the headings are reported as not storable.
TEST(CertificationRows, EmptyMemoGivesHeadingsAndOneBlankRow)
{
    const CertificationRows rows = certificationRows(QString());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][1], "Cert");
    EXPECT_EQ(rows[1], QStringList(kCertificationColumns));
    EXPECT_FALSE(certificationRowsStorable(rows));
}

TEST(CertificationRows, BlankLineLeavesItsRowEmpty)
{
    // The whitespace-only middle line keeps a row of its own, so three lines give five rows and
    // each row keeps its memo line's position.
    const CertificationRows rows = certificationRows(QStringLiteral("OW -- a\n   \nAdv -- b"));
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[1][1], "OW");
    EXPECT_EQ(rows[2], QStringList(kCertificationColumns));
    EXPECT_EQ(rows[3][1], "Adv");
    // The blank row is dropped; the certification after it is kept.
    EXPECT_EQ(certificationMemo(rows), "OW -- a --  --  --  -- \nAdv -- b --  --  --  -- ");
}

TEST(CertificationRows, WithoutContentOnlyTheRowCountFollowsTheMemo)
{
    // With false as the second argument every row is blank, yet the count still follows the memo:
    // three lines plus the heading row and the spare row give five.
    const CertificationRows rows = certificationRows(QStringLiteral("OW -- a\nAdv -- b\nRescue"), false);
    ASSERT_EQ(rows.size(), 5);
    for (const CertificationRow& row : rows)
        EXPECT_EQ(row, QStringList(kCertificationColumns));
}

// Row 2 holds only spaces and is dropped. Row 3 keeps a date with no level, so its line starts
// with " -- ". Each empty cell is written as nothing between " -- " separators.
TEST(CertificationMemo, KeepsEveryRowThatHoldsSomething)
{
    CertificationRows rows = certificationRows(QString());
    rows.resize(6, QStringList(kCertificationColumns));
    rows[1] = QStringList{"", "OW", "1/15/00", "", "Kim", "", "Shop"};
    rows[2] = QStringList{"", " ", "  ", "", "", "", ""};
    rows[3] = QStringList{"", "", "2/2/02", "", "", "", ""}; // the level cleared, the date kept
    rows[4] = QStringList{"", "Adv", "", "", "", "", ""};
    EXPECT_TRUE(certificationRowsStorable(rows));
    EXPECT_EQ(certificationMemo(rows), "OW -- 1/15/00 --  -- Kim --  -- Shop\n"
                                       " -- 2/2/02 --  --  --  -- \n"
                                       "Adv --  --  --  --  -- ");
}

TEST(CertificationMemo, TypedCellsReadBackInTheirOwnColumns)
{
    // A "--" or a line break typed into a cell would otherwise shift the later columns or
    // start a certification of its own when the memo is read again.
    const QStringList typed{"PADI--OW", "1/1/01\n", "7---8", "Kim\r\nRay", "--", "Reef -- Shop"};
    CertificationRows rows = certificationRows(QString());
    rows[1] = QStringList{""} + typed;
    const CertificationRows back = certificationRows(certificationMemo(rows));
    ASSERT_EQ(back.size(), 3);
    // Each "--" inside a cell reads back as "- -" and each CR or LF as a space, while the shop
    // cell reads back unchanged as "Reef -- Shop".
    EXPECT_EQ(back[1], (QStringList{"", "PADI- -OW", "1/1/01", "7- - -8", "Kim  Ray", "- -", "Reef -- Shop"}));
    EXPECT_EQ(memoLines(certificationLine(typed)).size(), 1);
}

TEST(CertificationMemo, RoundTripKeepsEveryLine)
{
    const QString memo = QStringLiteral("PADI : Open Water -- 1/15/00 -- 4411 -- Kim Ray -- 99 -- Reef Shop\n"
                                        "Nitrox -- 5/5/05 --  -- Lee --  -- Dock");
    // A memo joined by LF, with no trailing break, comes back character for character.
    EXPECT_EQ(certificationMemo(certificationRows(memo)), memo);
}

TEST(CertificationMemo, AddAndRemoveLines)
{
    const QString line = certificationLine({"Rescue", "3/3/03", "", "Lee", "", "Dock"});
    EXPECT_EQ(line, "Rescue -- 3/3/03 --  -- Lee --  -- Dock");
    EXPECT_EQ(withCertificationAdded(QString(), line), line);
    // The trailing CRLF of the first memo does not leave an empty line between the two
    // certifications.
    const QString two = withCertificationAdded(QStringLiteral("OW -- a\r\n"), line);
    EXPECT_EQ(memoLines(two), (QStringList{"OW -- a", line}));

    EXPECT_EQ(withCertificationRemoved(two, 0), line);
    EXPECT_EQ(withCertificationRemoved(two, 1), "OW -- a");
    // An index past the last line, or a negative one, returns the memo unchanged.
    EXPECT_EQ(withCertificationRemoved(two, 2), two);
    EXPECT_EQ(withCertificationRemoved(two, -1), two);
}

} // namespace
} // namespace zaf::store
