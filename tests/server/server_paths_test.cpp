/*
 * Checks how local picture names become server paths: confinedPath turns a name into a
 * forward-slash path below a base, and any name that is absolute, names a drive or share, holds a
 * control character or climbs out yields an empty string. The parameterized table pairs each name
 * with its expected path below /base/, or with nullptr where refusal is expected. The plain tests
 * check remotePicturePath below the shared area and the two-level directory of a diver.
 */
#include "server/server_paths.h"

#include <gtest/gtest.h>

using namespace zaf::server;

namespace {

struct NameCase {
    const char* name;
    const char* confined; ///< the path below "/base/", or nullptr when refused
};

class ConfinedNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(ConfinedNames, StayBelowTheirDirectory)
{
    const NameCase& c = GetParam();
    const QString path = confinedPath(QStringLiteral("/base/"), QString::fromUtf8(c.name));
    // With a path below the base the result must match exactly, otherwise it must be empty.
    if (c.confined)
        EXPECT_EQ(path, QStringLiteral("/base/") + QString::fromUtf8(c.confined)) << c.name;
    else
        EXPECT_TRUE(path.isEmpty()) << c.name << " gave " << path.toStdString();
}

// "a//b/./c.jpg" shows doubled slashes and "." dropped; "an/.." resolves to the base itself and is
// refused, as are "" and "./", which name nothing below it.
INSTANTIATE_TEST_SUITE_P(
    Names, ConfinedNames,
    ::testing::Values(NameCase{"an\\an_a@b.org\\12.jpg", "an/an_a@b.org/12.jpg"},
                      NameCase{"an/an_a@b.org/12.jpg", "an/an_a@b.org/12.jpg"},
                      NameCase{"ZAF DiveLog webscript.html", "ZAF DiveLog webscript.html"},
                      NameCase{"a//b/./c.jpg", "a/b/c.jpg"},
                      NameCase{"..\\..\\data\\DiveLog.DB", nullptr},
                      NameCase{"an/../../etc/passwd", nullptr},
                      NameCase{"an/..", nullptr},
                      NameCase{"/etc/passwd", nullptr},
                      NameCase{"\\\\server\\share\\x.jpg", nullptr},
                      NameCase{"C:\\Windows\\x.jpg", nullptr},
                      NameCase{"c:x.jpg", nullptr},
                      NameCase{"an/x\ny.jpg", nullptr},
                      NameCase{"", nullptr},
                      NameCase{"./", nullptr}));

TEST(ServerPaths, RemoteNamesUseForwardSlashesBelowTheSharedArea)
{
    // Backslashes become forward slashes below /home/zaf/user_data/.
    EXPECT_EQ(remotePicturePath(QStringLiteral("an\\an_a@b.org\\12.jpg")),
              QStringLiteral("/home/zaf/user_data/an/an_a@b.org/12.jpg"));
    EXPECT_TRUE(remotePicturePath(QStringLiteral("an\\..\\..\\update0.6x\\zaf.exe")).isEmpty());
}

TEST(ServerPaths, ADiversDirectoryIsTwoPlainLevels)
{
    EXPECT_EQ(diverRemoteDirectory(QStringLiteral("Anna"), QStringLiteral("anna@example.org")),
              QStringLiteral("/home/zaf/user_data/An/Anna_anna@example.org"));
    // A name that would make a level of its own, or climb out, names no directory.
    EXPECT_TRUE(diverRemoteDirectory(QStringLiteral(".."), QStringLiteral("x")).isEmpty());
    EXPECT_TRUE(diverRemoteDirectory(QStringLiteral("An/na"), QStringLiteral("a@b")).isEmpty());
    EXPECT_TRUE(diverRemoteDirectory(QStringLiteral("Anna"), QStringLiteral("a/../../b")).isEmpty());
}

} // namespace
