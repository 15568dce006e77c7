/*
 * Checks the configuration record, a fixed-size binary image with little-endian numbers and
 * length-prefixed text. encodeConfig and decodeConfig are compared against an image built by hand
 * with RecordBytes. readConfig loads <name>.zaf from the test home into the shared record returned
 * by config(); it fills in defaults and repairs placement, bad times and a changed format version.
 * writeConfig stores that record under the user's name and also as config.zaf. Each test gets its
 * home directory and clock from test::ProcessState.
 */
#include "core/config_file.h"
#include "core/day_count.h"
#include "core/program_dir.h"
#include "support/process_state.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>
#include <limits>
#include <gtest/gtest.h>

namespace zaf {
namespace {

// A stored record built by hand from the layout, independently of the encoder.
class RecordBytes {
public:
    // Starts as ConfigRecordSize zero bytes, so every field not written reads as empty text, zero
    // or false.
    RecordBytes() : bytes(ConfigRecordSize, '\0') {}

    // Text is stored as one length byte followed by the characters, with no terminator.
    RecordBytes& text(int at, const char* s)
    {
        const auto n = std::strlen(s);
        bytes[at] = char(n);
        std::memcpy(bytes.data() + at + 1, s, n);
        return *this;
    }
    // Numbers go least significant byte first; -3 passed as uint32_t is stored as FD FF FF FF.
    RecordBytes& i32(int at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((v >> (8 * i)) & 0xFF);
        return *this;
    }
    RecordBytes& i16(int at, uint16_t v)
    {
        bytes[at] = char(v & 0xFF);
        bytes[at + 1] = char(v >> 8);
        return *this;
    }
    // The double's eight bytes are copied out with memcpy and written low byte first, so any bit
    // pattern, NaN included, can be placed in the image.
    RecordBytes& f64(int at, double v)
    {
        uint64_t raw;
        std::memcpy(&raw, &v, 8);
        for (int i = 0; i < 8; ++i)
            bytes[at + i] = char((raw >> (8 * i)) & 0xFF);
        return *this;
    }
    // A boolean is one byte, 1 or 0.
    RecordBytes& flag(int at, bool v)
    {
        bytes[at] = v ? 1 : 0;
        return *this;
    }

    QByteArray bytes;
};

// One record with a distinct value in every field, and the same record as stored bytes.
ConfigRecord sampleRecord()
{
    ConfigRecord r;
    r.formatVersion = QStringLiteral("0.16");
    r.programVersion = QStringLiteral("Beta 0.67");
    r.top = 20;
    r.left = -3;
    r.width = 800;
    r.height = 600;
    r.backgroundFontColor = 0x00FF8040;
    r.userName = QStringLiteral("Zoë Diver");
    r.userEmail = QStringLiteral("zoe@example.org");
    r.shareContactInfo = false;
    r.enableRecordSharing = true;
    r.enablePictureSharing = false;
    r.downloadPort = QStringLiteral("COM3");
    r.diveComputerModel = 5;
    r.lastUpdateCheck = 45000.5;
    r.pictureQuality = 75;
    r.lastServerVerification = 45001.25;
    r.enableInternet = true;
    r.lastPictureDirectory = QStringLiteral("/home/zoe/pics");
    r.screenLayout = 11;
    r.shareWithDan = false;
    r.templatesVersion = QStringLiteral("T7");
    r.helpVersion = QStringLiteral("H9");
    r.lastLoginIndex = 4;
    r.alwaysTrue = true;
    r.lastMessageBoardFetch = 44990.0;
    r.lastAlertId = QStringLiteral("A1");
    r.lastMessageOfDayId = QStringLiteral("M2");
    r.autoSynchronize = true;
    r.lastBackupDirectory = QStringLiteral("/backup");
    r.reserved = -2;
    r.lastLogo1MessageId = QStringLiteral("L1");
    r.lastLogo2MessageId = QStringLiteral("L2");
    return r;
}

// Holds the same values as sampleRecord at their offsets in the image; bytes between fields stay
// zero.
QByteArray sampleBytes()
{
    RecordBytes b;
    b.text(0, "0.16").text(11, "Beta 0.67");
    b.i32(24, 20).i32(28, uint32_t(-3)).i32(32, 800).i32(36, 600).i32(40, 0x00FF8040);
    // The name is stored one byte per character, so its accented letter takes a single byte.
    b.text(44, "Zo\xEB Diver").text(85, "zoe@example.org");
    b.flag(166, false).flag(167, true).flag(168, false);
    b.text(169, "COM3").i32(180, 5).f64(184, 45000.5).i32(192, 75).f64(200, 45001.25);
    b.flag(208, true).text(209, "/home/zoe/pics").i16(460, 11).flag(462, false);
    b.text(463, "T7").text(484, "H9").i32(508, 4).flag(512, true).f64(520, 44990.0);
    b.text(528, "A1").text(539, "M2").flag(550, true).text(551, "/backup").i32(804, uint32_t(-2));
    b.text(808, "L1").text(819, "L2");
    return b.bytes;
}

class ConfigFileTest : public ::testing::Test {
protected:
    // Stops the test if the process state could not be set up, since every file below lives in its
    // home.
    void SetUp() override
    {
        ASSERT_TRUE(state.isValid());
    }

    // Writes <home>/<name>.zaf, the path readConfig reads from.
    void store(const QString& name, const QByteArray& bytes)
    {
        QFile f(home.path() + QLatin1Char('/') + name + QStringLiteral(".zaf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Reads the file back, or returns an empty array when it does not exist.
    QByteArray stored(const QString& name)
    {
        QFile f(home.path() + QLatin1Char('/') + name + QStringLiteral(".zaf"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    /// The day count the test's clock stands at.
    static double now() { return toDayCount(test::ProcessState::start()); }

    test::ProcessState state;
    // A reference into state, so the directory lives exactly as long as the fixture.
    QTemporaryDir& home = state.home;
    // 1280 by 1024; the placement rules are checked against this screen.
    const ScreenSize screen{1280, 1024};
};

// Compared byte by byte so that a failure names the first offset that differs.
TEST_F(ConfigFileTest, RecordEncodesToTheStoredLayoutByteForByte)
{
    const QByteArray expected = sampleBytes();
    const QByteArray actual = encodeConfig(sampleRecord());
    ASSERT_EQ(actual.size(), ConfigRecordSize);
    for (int i = 0; i < ConfigRecordSize; ++i)
        ASSERT_EQ(uint8_t(actual[i]), uint8_t(expected[i])) << "byte " << i;
}

TEST_F(ConfigFileTest, StoredBytesDecodeToEveryField)
{
    ConfigRecord r;
    ASSERT_TRUE(decodeConfig(sampleBytes(), r));
    // Re-encoding the decoded record gives back the same image, so no field is lost in either
    // direction.
    EXPECT_EQ(encodeConfig(r), sampleBytes());
    EXPECT_EQ(r.userName, QStringLiteral("Zoë Diver"));
    EXPECT_EQ(r.left, -3);
    EXPECT_EQ(r.reserved, -2);
    EXPECT_EQ(r.screenLayout, 11);
    EXPECT_DOUBLE_EQ(r.lastServerVerification, 45001.25);

    ConfigRecord untouched = sampleRecord();
    // An image shorter than ConfigRecordSize is refused, and the record passed in is left as it
    // was.
    EXPECT_FALSE(decodeConfig(sampleBytes().left(831), untouched));
    EXPECT_EQ(untouched.userName, sampleRecord().userName);
}

// With no file, readConfig returns false and fills in defaults. The user name is the name asked
// for and the window is 616 by 586 at 10, 10. Every switch except autoSynchronize is on, the last
// update check is now and the message board is set 60 days back.
TEST_F(ConfigFileTest, MissingFileGivesTheDefaults)
{
    EXPECT_FALSE(readConfig(QStringLiteral("config"), screen));
    const ConfigRecord& r = config();
    EXPECT_EQ(r.userName, QStringLiteral("config"));
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.width, 616);
    EXPECT_EQ(r.height, 586);
    EXPECT_TRUE(r.shareContactInfo && r.enableRecordSharing && r.enablePictureSharing && r.enableInternet &&
                r.shareWithDan && r.alwaysTrue);
    EXPECT_FALSE(r.autoSynchronize);
    EXPECT_EQ(r.pictureQuality, 100);
    EXPECT_EQ(r.reserved, 0);
    EXPECT_EQ(r.screenLayout, 0);
    EXPECT_EQ(r.lastUpdateCheck, now());
    EXPECT_EQ(r.lastMessageBoardFetch, now() - 60.0);
}

// A screen of 800 by 600 picks layout 6, where 1280 by 1024 keeps 0.
TEST_F(ConfigFileTest, SmallScreenDefaultsToLayoutSix)
{
    readConfig(QStringLiteral("config"), ScreenSize{800, 600});
    EXPECT_EQ(config().screenLayout, 6);
}

TEST_F(ConfigFileTest, StoredRecordIsReadBackAsStored)
{
    store(QStringLiteral("Zoe"), sampleBytes());
    EXPECT_TRUE(readConfig(QStringLiteral("Zoe"), screen));
    ConfigRecord expected = sampleRecord();
    expected.left = 10; // a negative left is put back on the screen
    // Comparing the two encodings checks every other field at once.
    EXPECT_EQ(encodeConfig(config()), encodeConfig(expected));
}

TEST_F(ConfigFileTest, OldFormatVersionGetsDefaultsButKeepsTheReservedInteger)
{
    QByteArray bytes = sampleBytes();
    // Byte 0 holds the version's length, so byte 1 is its first character.
    bytes[1] = '9'; // "9.16"
    store(QStringLiteral("Zoe"), bytes);
    // A different format version makes readConfig return false and apply defaults. The reserved
    // integer and the download port survive, while picture quality and the sharing switches are
    // reset.
    EXPECT_FALSE(readConfig(QStringLiteral("Zoe"), screen));
    EXPECT_EQ(config().reserved, -2);
    EXPECT_EQ(config().pictureQuality, 100);
    EXPECT_TRUE(config().shareContactInfo);
    EXPECT_EQ(config().downloadPort, QStringLiteral("COM3"));
}

TEST_F(ConfigFileTest, EarlyMessageBoardTimeIsMovedToSixtyDaysAgo)
{
    // Every other byte is zero, so only the version and a message-board time of 69.9 are set; that
    // time is replaced by now minus 60.
    store(QStringLiteral("Zoe"), RecordBytes().text(0, "0.16").f64(520, 69.9).bytes);
    readConfig(QStringLiteral("Zoe"), screen);
    EXPECT_EQ(config().lastMessageBoardFetch, now() - 60.0);
}

// A damaged file may hold any bits in its time fields; found by fuzzing the reader.
TEST_F(ConfigFileTest, TimesThatAreNoDateCountAsNeverStored)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        double stored;
    };
    const Case cases[] = {{"NaN", nan}, {"infinity", inf}, {"minus infinity", -inf}, {"past the calendar", 1e300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store(QStringLiteral("Zoe"), RecordBytes()
                                         .text(0, "0.16")
                                         .f64(184, c.stored)  // last update check
                                         .f64(200, c.stored)  // last server verification
                                         .f64(520, c.stored)  // last message-board fetch
                                         .bytes);
        // Resets the shared record so that a repair left over from the previous case cannot
        // satisfy this one.
        config() = ConfigRecord();
        // The version matches, so reading succeeds. Each bad time is replaced: the update check by
        // now, the server verification by 0 and the message board by now minus 60.
        EXPECT_TRUE(readConfig(QStringLiteral("Zoe"), screen));
        EXPECT_EQ(config().lastUpdateCheck, now());
        EXPECT_EQ(config().lastServerVerification, 0.0);
        EXPECT_EQ(config().lastMessageBoardFetch, now() - 60.0);
    }
}

// Top is checked against the screen height and left against its width. A value past the edge, or a
// negative one, becomes 10, while one equal to the edge stays, as the screen-sized case with top
// 1024 and left 1280 shows. A size of 5 by 5 or 1281 by 1025 goes back to 616 by 586, while
// exactly 1280 by 1024 is kept.
TEST_F(ConfigFileTest, PlacementIsKeptOnTheScreen)
{
    struct Case {
        const char* what;
        int top, left, width, height;
        int wantTop, wantLeft, wantWidth, wantHeight;
    };
    const Case cases[] = {
        {"fits", 100, 50, 800, 600, 100, 50, 800, 600},
        {"below the screen", 2000, 50, 800, 600, 10, 50, 800, 600},
        {"right of the screen", 100, 1300, 800, 600, 100, 10, 800, 600},
        {"negative", -1, -5, 800, 600, 10, 10, 800, 600},
        {"too small", 100, 50, 5, 5, 100, 50, 616, 586},
        {"too large", 100, 50, 1281, 1025, 100, 50, 616, 586},
        {"screen-sized", 1024, 1280, 1280, 1024, 1024, 1280, 1280, 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConfigRecord r;
        r.top = c.top;
        r.left = c.left;
        r.width = c.width;
        r.height = c.height;
        keepOnScreen(r, screen);
        EXPECT_EQ(r.top, c.wantTop);
        EXPECT_EQ(r.left, c.wantLeft);
        EXPECT_EQ(r.width, c.wantWidth);
        EXPECT_EQ(r.height, c.wantHeight);
    }
}

// A name with no file of its own returns false and starts from the record already loaded. The
// port, computer model, folders and the template and help versions carry over. The switches,
// placement, update check and reserved integer return to their defaults.
TEST_F(ConfigFileTest, FirstLoginKeepsThePreviousDiversSetupButNotTheirSwitches)
{
    store(QStringLiteral("Zoe"), sampleBytes());
    readConfig(QStringLiteral("Zoe"), screen);
    config().userName = QStringLiteral("Newcomer");
    EXPECT_FALSE(readConfig(QStringLiteral("Newcomer"), screen));
    const ConfigRecord& r = config();
    EXPECT_EQ(r.userName, QStringLiteral("Newcomer"));
    EXPECT_EQ(r.downloadPort, QStringLiteral("COM3"));
    EXPECT_EQ(r.diveComputerModel, 5);
    EXPECT_EQ(r.lastPictureDirectory, QStringLiteral("/home/zoe/pics"));
    EXPECT_EQ(r.lastBackupDirectory, QStringLiteral("/backup"));
    EXPECT_EQ(r.templatesVersion, QStringLiteral("T7"));
    EXPECT_EQ(r.helpVersion, QStringLiteral("H9"));
    EXPECT_TRUE(r.shareContactInfo);
    EXPECT_TRUE(r.enablePictureSharing);
    EXPECT_FALSE(r.autoSynchronize);
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(r.width, 616);
    EXPECT_GT(r.lastUpdateCheck, 45000.5);
    EXPECT_EQ(r.reserved, 0);
}

// Writing replaces the stale format and program versions with 0.16 and Beta 0.67. It writes the
// same bytes both under the user's name and as config.
TEST_F(ConfigFileTest, WritingStampsTheVersionsAndWritesBothFiles)
{
    config() = sampleRecord();
    config().formatVersion = QStringLiteral("0.1");
    config().programVersion = QStringLiteral("Beta 0.50");
    config().userName = QStringLiteral("Zoe");
    ASSERT_TRUE(writeConfig());
    QByteArray expected = sampleBytes();
    // The user-name field spans 41 bytes from offset 44, a length byte and 40 characters; it is
    // rebuilt zero-filled around the shorter name.
    expected.replace(44, 41, RecordBytes().text(0, "Zoe").bytes.left(41));
    EXPECT_EQ(stored(QStringLiteral("Zoe")), expected);
    EXPECT_EQ(stored(QStringLiteral("config")), expected);
}

TEST_F(ConfigFileTest, DefaultRecordIsStoredByteForByte)
{
    // A name with no file gives the defaults; the times depend on the clock, so they are read back
    // from config() into the expected image.
    readConfig(QStringLiteral("Ann"), screen);
    config().userEmail = QStringLiteral("ann@example.org");
    ASSERT_TRUE(writeConfig());
    RecordBytes b;
    b.text(0, "0.16").text(11, "Beta 0.67").i32(24, 10).i32(28, 10).i32(32, 616).i32(36, 586);
    b.text(44, "Ann").text(85, "ann@example.org").flag(166, true).flag(167, true).flag(168, true);
    // Defaults that are zero, such as the screen layout on this screen, are simply left as zero
    // bytes.
    b.f64(184, config().lastUpdateCheck).i32(192, 100).flag(208, true).flag(462, true).flag(512, true);
    b.f64(520, config().lastMessageBoardFetch);
    EXPECT_EQ(stored(QStringLiteral("Ann")), b.bytes);
}

// A name that is empty or only spaces makes writeConfig report success without creating any file.
TEST_F(ConfigFileTest, BlankUserNameWritesNothing)
{
    for (const QString& name : {QString(), QStringLiteral("   ")}) {
        config().userName = name;
        EXPECT_TRUE(writeConfig());
    }
    EXPECT_TRUE(QDir(home.path()).entryList(QDir::Files).isEmpty());
}

} // namespace
} // namespace zaf
