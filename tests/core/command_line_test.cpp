/*
 * Checks how the program reads its arguments and where it keeps its folders. CommandLine::parse
 * turns the arguments into debug switches, a home directory, help and version requests and an
 * error text. answerOnConsole then writes any answer to the streams it is given and returns an
 * exit code, or nothing when the program should go on starting. setProgramDirectory fixes the home
 * from which the data, backup and HTML folders are built.
 */
#include "core/command_line.h"
#include "core/program_dir.h"

#include <QDir>
#include <gtest/gtest.h>
#include <string>

namespace zaf {
namespace {

// A switch matches as a substring of any argument, so x/Tzolky counts, and only in the exact case.
// /Tzolk_Varnu contains /Tzolk, so it sets both switches.
TEST(CommandLine, DebugSwitchesAreFoundAnywhereAndCaseSensitive)
{
    struct Case {
        QStringList args;
        bool debug;
        bool admin;
    };
    const Case cases[] = {
        {{QStringLiteral("/Tzolk")}, true, false},
        {{QStringLiteral("/Tzolk_Varnu")}, true, true},
        {{QStringLiteral("--home"), QStringLiteral("/tmp/x"), QStringLiteral("x/Tzolky")}, true, false},
        {{QStringLiteral("/tzolk")}, false, false},
        {{QStringLiteral("/TZOLK_VARNU")}, false, false},
        {{}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const CommandLine line = CommandLine::parse(c.args);
        EXPECT_EQ(line.debug, c.debug);
        EXPECT_EQ(line.adminDebug, c.admin);
    }
}

TEST(CommandLine, HomeHelpAndVersion)
{
    // The home comes either from the next argument or from after an equals sign; --home with
    // nothing after it leaves a non-empty error text.
    EXPECT_EQ(CommandLine::parse({QStringLiteral("--home"), QStringLiteral("/tmp/h")}).home, QStringLiteral("/tmp/h"));
    EXPECT_EQ(CommandLine::parse({QStringLiteral("--home=/tmp/h")}).home, QStringLiteral("/tmp/h"));
    EXPECT_FALSE(CommandLine::parse({QStringLiteral("--home")}).error.isEmpty());
    EXPECT_TRUE(CommandLine::parse({QStringLiteral("--help")}).help);
    EXPECT_TRUE(CommandLine::parse({QStringLiteral("--version")}).version);
}

// Help and version answer on standard output with exit 0. A mistake writes the program name, the
// error, a blank line and the usage to the error output with exit 2. Otherwise nothing is written
// and no exit code comes back. An error wins over --help, and toolkit options such as -platform or
// -stylesheet are passed over together with their values, even a value starting with a dash.
TEST(CommandLine, HelpVersionAndMistakesAreAnsweredOnTheTerminalAlone)
{
    struct Case {
        QStringList args;
        std::optional<int> exitCode;
        std::string out;   ///< the start of what goes to the standard output; "" for nothing
        std::string err;   ///< the start of what goes to the error output; "" for nothing
    };
    const Case cases[] = {
        {{QStringLiteral("--version")}, 0, "Zafaro Beta 0.67\n", ""},
        {{QStringLiteral("--help")}, 0, "Usage: zaf ", ""},
        {{QStringLiteral("/Tzolk"), QStringLiteral("--home")}, 2, "", "zaf: --home needs a directory\n\nUsage: zaf "},
        {{QStringLiteral("--home"), QStringLiteral("/tmp/h"), QStringLiteral("/Tzolk")}, std::nullopt, "", ""},
        // A switch the program does not know is a mistake, said with the help text.
        {{QStringLiteral("--bogus")}, 2, "", "zaf: unknown option --bogus\n\nUsage: zaf "},
        {{QStringLiteral("/Tzolk"), QStringLiteral("-v")}, 2, "", "zaf: unknown option -v\n\nUsage: zaf "},
        {{QStringLiteral("--help"), QStringLiteral("--homes=/tmp/h")}, 2, "", "zaf: unknown option --homes=/tmp/h\n\nUsage: zaf "},
        // The window toolkit's own options are its business, their values included.
        {{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("-style=fusion"),
          QStringLiteral("--reverse"), QStringLiteral("-stylesheet"), QStringLiteral("-dark.qss")},
         std::nullopt, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        // Each stream is a temporary file so that what was written can be read back; text rewinds
        // it, reads it whole and closes it.
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        ASSERT_TRUE(out && err);
        EXPECT_EQ(CommandLine::parse(c.args).answerOnConsole(out, err), c.exitCode);
        const auto text = [](std::FILE* file) {
            std::rewind(file);
            std::string all;
            for (int ch; (ch = std::fgetc(file)) != EOF;)
                all += char(ch);
            std::fclose(file);
            return all;
        };
        const std::string said = text(out);
        const std::string complained = text(err);
        // An empty expectation demands no output at all; otherwise only the expected start is
        // compared, so the rest of the usage text may differ.
        EXPECT_EQ(c.out.empty() ? said : said.substr(0, c.out.size()), c.out);
        EXPECT_EQ(c.err.empty() ? complained : complained.substr(0, c.err.size()), c.err);
    }
}

// One separator is appended whether or not the path already ends in one, and the fixed folders are
// built below the home. A relative path is made absolute against the current directory.
TEST(ProgramDirectory, AlwaysEndsInASeparatorAndHoldsTheFixedFolders)
{
    setProgramDirectory(QStringLiteral("/tmp/zaf-home"));
    EXPECT_EQ(programDirectory(), QStringLiteral("/tmp/zaf-home/"));
    setProgramDirectory(QStringLiteral("/tmp/zaf-home/"));
    EXPECT_EQ(programDirectory(), QStringLiteral("/tmp/zaf-home/"));
    EXPECT_EQ(dataDirectory(), QStringLiteral("/tmp/zaf-home/data/"));
    EXPECT_EQ(backupDirectory(), QStringLiteral("/tmp/zaf-home/data/backup/"));
    EXPECT_EQ(htmlDirectory(), QStringLiteral("/tmp/zaf-home/HTML/"));
    EXPECT_TRUE(defaultProgramDirectory().endsWith(QStringLiteral("/zaf/")));
    // A relative home is taken from the working directory.
    setProgramDirectory(QStringLiteral("rel"));
    EXPECT_EQ(programDirectory(), QDir::current().absoluteFilePath(QStringLiteral("rel")) + QLatin1Char('/'));
}

} // namespace
} // namespace zaf
