/*
 * Checks the settings file that is shared with another program. writeApplicationSettings() creates
 * or updates its own section in place, and screenSaverVersion() looks up a value in another
 * section. IniFile must hand back unchanged bytes it was given. Section and key names match
 * without regard to case, and a rewritten file keeps its comments, its other sections and its
 * line-end style.
 */
#include "core/ini_settings.h"
#include "core/program_dir.h"
#include "support/process_state.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zaf {
namespace {

class IniSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(state.isValid());
    }

    void writeIni(const QByteArray& text)
    {
        QFile f(quorvaneIniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QString readIni()
    {
        QFile f(quorvaneIniPath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    test::ProcessState state;
};

TEST_F(IniSettingsTest, ApplicationSectionIsWrittenLiterally)
{
    // With no file present, the section is created with LF line ends, Program Path before Version.
    ASSERT_TRUE(writeApplicationSettings());
    EXPECT_EQ(readIni(), QStringLiteral("[Application.Zafaro]\nProgram Path=") + programDirectory() +
                             QStringLiteral("\nVersion=Beta 0.67\n"));
}

TEST_F(IniSettingsTest, RewritingKeepsTheOtherSectionsAndReplacesTheValues)
{
    // The section header is kept in its own case. The key version is renamed to Version, Extra
    // stays, and Program Path is added after the section's last key, ahead of the blank line.
    writeIni("; shared settings\r\n[COM ports]\r\nCOM1=/dev/ttyUSB0\r\n\r\n[application.zafaro]\r\n"
             "version=Beta 0.50\r\nExtra=1\r\n\r\n[Server]\r\nHost=127.0.0.1\r\n");
    ASSERT_TRUE(writeApplicationSettings());
    // The file's own CR LF line ends are kept, on the lines added too.
    EXPECT_EQ(readIni(), QStringLiteral("; shared settings\r\n[COM ports]\r\nCOM1=/dev/ttyUSB0\r\n\r\n"
                                        "[application.zafaro]\r\nVersion=Beta 0.67\r\nExtra=1\r\nProgram Path=") +
                             programDirectory() + QStringLiteral("\r\n\r\n[Server]\r\nHost=127.0.0.1\r\n"));
}

TEST_F(IniSettingsTest, ScreenSaverVersion)
{
    // Both a missing file and a section without a Version key give "na".
    EXPECT_EQ(screenSaverVersion(), QStringLiteral("na"));
    writeIni("[Screen Saver.Quorvane Screen Saver]\nOther=1\n");
    EXPECT_EQ(screenSaverVersion(), QStringLiteral("na"));
    // Version in another section is ignored. Spaces around the key and the value are trimmed.
    writeIni("[Other]\nVersion=9\n[Screen Saver.Quorvane Screen Saver]\nversion = 2.1 \n");
    EXPECT_EQ(screenSaverVersion(), QStringLiteral("2.1"));
}

// Found by fuzzing the reader: a file written by another program came back in another
// encoding, without its byte-order mark, or with a cut-off character or a stray carriage
// return dropped.
TEST(IniFile, UntouchedFileIsWrittenBackByteForByte)
{
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8", "[Screen Saver.Quorvane Screen Saver]\nOwner=Zo\xC3\xAB\n"},
        {"Windows-1252", "[Screen Saver.Quorvane Screen Saver]\r\nOwner=Zo\xEB \x80\r\n"},
        {"byte-order mark", "\xEF\xBB\xBF[Screen Saver.Quorvane Screen Saver]\nVersion=2.1\n"},
        {"a character cut off at the end", "[S\xD3"},
        {"a carriage return of its own", "Version=2.1\r\r\nPath=C:\\\r\n"},
        {"mixed line ends", "[A]\r\nKey=1\n[B]\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        IniFile ini(QStringLiteral("unused.ini"));
        // The bytes come in through setContents(), so nothing needs to exist at the path.
        ini.setContents(c.bytes);
        // The only change allowed is a final newline, which is added when the input lacks one, as
        // in the cut-off case.
        const QByteArray expected = c.bytes.endsWith('\n') ? c.bytes : c.bytes + '\n';
        EXPECT_EQ(ini.contents(), expected);
        // A second IniFile fed the first one's output must give it back unchanged, so repeated
        // rounds stay stable.
        IniFile again(ini.path());
        again.setContents(ini.contents());
        EXPECT_EQ(again.contents(), expected);
    }
}

TEST(IniFile, ValuesAreReadTheSameWhateverTheEncoding)
{
    // The same entries twice, once in a single-byte encoding with CR LF and once as UTF-8 with a
    // byte-order mark.
    const QByteArray bodies[] = {
        "[Screen Saver.Quorvane Screen Saver]\r\nVersion=2.1\r\nOwner=Zo\xEB\r\n",
        "\xEF\xBB\xBF[Screen Saver.Quorvane Screen Saver]\nVersion=2.1\nOwner=Zo\xC3\xAB\n",
    };
    for (const QByteArray& bytes : bodies) {
        SCOPED_TRACE(bytes.toStdString());
        IniFile ini(QStringLiteral("unused.ini"));
        ini.setContents(bytes);
        EXPECT_EQ(ini.value(QStringLiteral("Screen Saver.Quorvane Screen Saver"), QStringLiteral("Version")),
                  QStringLiteral("2.1"));
        // Lower-case section and key names find the same entries.
        EXPECT_EQ(ini.value(QStringLiteral("screen saver.quorvane screen saver"), QStringLiteral("owner")),
                  QStringLiteral("Zo\u00EB"));
    }
}

} // namespace
} // namespace zaf
