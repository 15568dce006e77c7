/*
 * Tests buildProfileGraph, which takes a model code, a format, a sample rate and the stored logs
 * and returns the series and axis titles to plot, along with eventLabel and the helpers that write
 * a bookmark into one line of a Suunto-style log. Tests that parse or print decimals hold a dot
 * separator through RegionalSettingsGuard, so results do not depend on the machine's locale.
 */
#include "divecomputer/profile_graph.h"

#include "support/regional_settings_guard.h"

#include <gtest/gtest.h>

namespace zaf::divecomputer {
namespace {

// Pulls out the x values so a whole series compares in one expectation; ys does the same for y.
QVector<double> xs(const QVector<ProfilePoint>& points)
{
    QVector<double> v;
    for (const ProfilePoint& p : points)
        v << p.x;
    return v;
}

QVector<double> ys(const QVector<ProfilePoint>& points)
{
    QVector<double> v;
    for (const ProfilePoint& p : points)
        v << p.y;
    return v;
}

TEST(ProfileGraph, HyperAqualandSeriesLeaveGapsForMissingSamples)
{
    const test::RegionalSettingsGuard regional(test::dotSettings());
    const ProfileGraph feet = buildProfileGraph(1, QStringLiteral("A6"), 0, QStringLiteral("5\r\n999\r\n12\r\n 8 "),
                                                QStringLiteral("78\r\n999\r\n75"));
    EXPECT_EQ(feet.title, QStringLiteral("Citizen HyperAqualand Dive Log Graph"));
    EXPECT_EQ(feet.leftTitle, QStringLiteral("Depth in Feet"));
    EXPECT_EQ(feet.rightTitle, QStringLiteral("Temperature in Fahrenheit"));
    EXPECT_EQ(feet.bottomTitle, QStringLiteral("Time in Minutes"));
    EXPECT_EQ(feet.secondTitle, QStringLiteral("Temp"));
    EXPECT_TRUE(feet.secondActive && feet.secondOnRight);
    EXPECT_EQ(xs(feet.depth), (QVector<double>{0, 10 / 60.0, 15 / 60.0}));
    EXPECT_EQ(ys(feet.depth), (QVector<double>{5, 12, 8}));
    EXPECT_EQ(feet.depth.at(1).label, QStringLiteral("0.166666666666667"));
    EXPECT_EQ(xs(feet.second), (QVector<double>{0, 10}));

    // Format "AD" switches to meters and Celsius and reads each value in tenths: 5 becomes 0.5 and
    // 123 becomes 12.3.
    const ProfileGraph meters = buildProfileGraph(1, QStringLiteral("AD"), 0, QStringLiteral("5\r\n123"),
                                                  QStringLiteral("231"));
    EXPECT_EQ(meters.leftTitle, QStringLiteral("Depth in Meters"));
    EXPECT_EQ(meters.rightTitle, QStringLiteral("Temperature in Celsius"));
    EXPECT_EQ(ys(meters.depth), (QVector<double>{0.5, 12.3}));
    EXPECT_EQ(ys(meters.second), (QVector<double>{23.1}));

    // A line that is no number ends the series there.
    EXPECT_EQ(buildProfileGraph(1, QStringLiteral("A6"), 0, QStringLiteral("5\r\nxx\r\n7"), {}).depth.size(), 1);
}

TEST(ProfileGraph, SuuntoNotesBecomeLabelledPointsOnTheProfile)
{
    const test::RegionalSettingsGuard regional(test::dotSettings());
    // Each line is a depth, a bar and optional event codes; with a 30 s sample rate the lines fall
    // half a minute apart.
    const QString log = QStringLiteral("0  |\r\n10  |125\r\n30  |\r\n20  |  123  124\r\n12  |  133\r\n0  |");
    const ProfileGraph g = buildProfileGraph(3, QStringLiteral("0"), 30, log, {});
    EXPECT_EQ(g.title, QStringLiteral("Suunto Vyper Dive Log Graph"));
    EXPECT_EQ(g.leftTitle, QStringLiteral("Depth in Feet"));
    EXPECT_TRUE(g.rightTitle.isEmpty());
    EXPECT_EQ(g.secondTitle, QStringLiteral("Notes"));
    EXPECT_FALSE(g.secondOnRight);
    EXPECT_TRUE(g.secondActive && g.marksVisible);
    EXPECT_EQ(ys(g.depth), (QVector<double>{0, 10, 30, 20, 12, 0}));
    EXPECT_EQ(xs(g.depth), (QVector<double>{0, 0.5, 1, 1.5, 2, 2.5}));
    // Only lines with notes get a point: 125 reads "Surfaced,", the bookmark 124 wipes the 123
    // before it, and the unknown 133 stays as digits.
    ASSERT_EQ(g.second.size(), 3);
    EXPECT_EQ(g.second.at(0).label, QStringLiteral("Surfaced,"));
    EXPECT_EQ(g.second.at(1).label, QStringLiteral("Bookmark"));
    EXPECT_EQ(g.second.at(2).label, QStringLiteral("133"));
    // The line index of each note point, the index withBookmark takes.
    EXPECT_EQ(g.noteLines, (QVector<int>{1, 3, 4}));

    const ProfileGraph plain = buildProfileGraph(2, QStringLiteral("1"), 20, QStringLiteral("0  |\r\n3.048  |\r\n0  |"), {});
    EXPECT_EQ(plain.leftTitle, QStringLiteral("Depth in Meters"));
    EXPECT_FALSE(plain.secondActive);
    EXPECT_TRUE(plain.second.isEmpty());
    EXPECT_EQ(ys(plain.depth), (QVector<double>{0, 3.048, 0}));

    // A Suunto model given the HyperAqualand's format "A6" yields no profile.
    EXPECT_TRUE(buildProfileGraph(6, QStringLiteral("A6"), 20, log, {}).depth.isEmpty());
}

TEST(ProfileGraph, MatrixMasterOnlyInFeet)
{
    // The log is "minute|feet": x comes from the left field, not from the sample rate, which is 0
    // here.
    const ProfileGraph g = buildProfileGraph(5, QStringLiteral("0"), 0, QStringLiteral("0|0\r\n2|33\r\n5|41"), {});
    EXPECT_EQ(g.title, QStringLiteral("Aqua Lung Matrix Master Dive Log Graph"));
    EXPECT_EQ(xs(g.depth), (QVector<double>{0, 2, 5}));
    EXPECT_EQ(ys(g.depth), (QVector<double>{0, 33, 41}));
    EXPECT_EQ(g.depth.at(1).label, QStringLiteral("2"));
    // Format "1" and the reserved model 8 both give no profile.
    EXPECT_TRUE(buildProfileGraph(5, QStringLiteral("1"), 0, QStringLiteral("0|0\r\n2|10"), {}).depth.isEmpty());
    EXPECT_TRUE(buildProfileGraph(8, QStringLiteral("0"), 0, QStringLiteral("0|0"), {}).depth.isEmpty());
}

TEST(ProfileGraph, EventWords)
{
    struct Case {
        const char* notes;
        const char* label;
    };
    // Known codes become words with a trailing comma, 129 reads like 122, an unknown code stays as
    // digits, and text already starting with "Bookmark" is kept as it is.
    const Case cases[] = {
        {"", ""},
        {"122", "Slow,"},
        {"125  126", "Surfaced,Ascent Time,"},
        {"122  124  127", "BookmarkDeco Missed,"}, // the bookmark wipes what came before it
        {"129", "Slow,"},
        {"131", "131"},
        {"Bookmark: wreck at 124 ft", "Bookmark: wreck at 124 ft"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notes);
        EXPECT_EQ(eventLabel(QString::fromLatin1(c.notes)), QString::fromLatin1(c.label));
    }
}

TEST(ProfileGraph, BookmarkReplacesTheNotesOfItsLine)
{
    const test::RegionalSettingsGuard regional(test::dotSettings());
    const QString log = QStringLiteral("0  |\r\n3.048  |  124\r\n0  |");
    EXPECT_TRUE(isBookmark(QStringLiteral("Bookmark")));
    EXPECT_FALSE(isBookmark(QStringLiteral("Surfaced,")));
    EXPECT_EQ(bookmarkText(QStringLiteral("Bookmark")), QString());
    const QString edited = withBookmark(log, 1, QStringLiteral("  the wreck "));
    EXPECT_EQ(edited, QStringLiteral("0  |\r\n3.048  |  Bookmark: the wreck\r\n0  |"));
    // Edited once, the line is shown by its words and opens the editor with them again.
    const ProfileGraph g = buildProfileGraph(2, QStringLiteral("1"), 20, edited, {});
    ASSERT_EQ(g.second.size(), 1);
    EXPECT_TRUE(isBookmark(g.second.at(0).label));
    EXPECT_EQ(bookmarkText(g.second.at(0).label), QStringLiteral("the wreck"));
    // A line index past the end of the log leaves the log unchanged.
    EXPECT_EQ(withBookmark(log, 7, QStringLiteral("x")), log);
}

} // namespace
} // namespace zaf::divecomputer
