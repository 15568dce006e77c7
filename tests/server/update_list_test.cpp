/*
 * Feeds update-list text to readUpdateList and checks the resulting UpdateList: the four part
 * flags, programIsLatest, the stamps cut from each line, how names are matched, the
 * twenty-character stamp limit, and that the cancel callback ends the reading early.
 */
#include "server/update_list.h"

#include <gtest/gtest.h>

using namespace zaf::server;

namespace {

// The cancel callback here always answers false, so every line is read.
UpdateList read(const QByteArray& text)
{
    return readUpdateList(text, [] { return false; });
}

TEST(UpdateList, TheInstalledStampsMeanNothingToFetch)
{
    const UpdateList list = read("ZAF.EXE May 19 12:00\r\nUPGRADE.EXE Nov 14 14:59\r\nHELP May 19 12:00\r\n"
                                 "WEB TEMPLATES Nov 22 22:15\r\n");
    EXPECT_TRUE(list.programIsLatest);
    EXPECT_FALSE(list.program || list.updater || list.help || list.templates);
}

TEST(UpdateList, OtherStampsAreTakenAfterTheNameAndOneCharacter)
{
    // The separators '=', ' ' and ':' all work, and HELP's trailing spaces do not appear in its
    // expected stamp.
    const UpdateList list = read("ZAF.EXE=Jun 02 09:30\nUPGRADE.EXE Jun 01 08:00\nHELP:Jun 03 10:00   \n"
                                 "WEB TEMPLATES Jun 04 11:00\n");
    EXPECT_TRUE(list.program);
    EXPECT_FALSE(list.programIsLatest);
    EXPECT_EQ(list.programStamp, QStringLiteral("Jun 02 09:30"));
    EXPECT_EQ(list.updaterStamp, QStringLiteral("Jun 01 08:00"));
    EXPECT_EQ(list.helpStamp, QStringLiteral("Jun 03 10:00"));
    EXPECT_EQ(list.templatesStamp, QStringLiteral("Jun 04 11:00"));
}

TEST(UpdateList, NamesAreFoundInAnyCaseButTheStampIsCutAsWritten)
{
    // "help" is found, but the stamp is looked up with the name's listed case: not being
    // there, it is read from the fifth character of the line.
    const UpdateList list = read("help Jun 03 10:00\n  zaf.exe Jun 02 09:30\n");
    EXPECT_TRUE(list.help);
    EXPECT_EQ(list.helpStamp, QStringLiteral("Jun 03 10:00"));
    EXPECT_TRUE(list.program);
    // With two leading spaces, a cut that starts seven characters in (the name's length) lands on
    // the 'x' of "zaf.exe".
    EXPECT_EQ(list.programStamp, QStringLiteral("xe Jun 02 09:30"));
}

TEST(UpdateList, StampsAreAtMostTwentyCharacters)
{
    const UpdateList list = read("HELP " + QByteArray(40, 'x') + "\n");
    EXPECT_EQ(list.helpStamp, QString(20, QLatin1Char('x')));
}

TEST(UpdateList, ACancelEndsTheReading)
{
    int lines = 0;
    // The counter passes 1 on the second call, so only the HELP line is taken.
    const UpdateList list =
        readUpdateList("HELP Jun 03 10:00\nZAF.EXE Jun 02 09:30\n", [&lines] { return ++lines > 1; });
    EXPECT_TRUE(list.help);
    EXPECT_FALSE(list.program);
}

} // namespace
