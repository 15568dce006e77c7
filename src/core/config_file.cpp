/*
 * Stores the diver's settings as one fixed-size binary record per user in the program directory,
 * plus a copy named "config". encodeConfig and decodeConfig map each ConfigRecord field to a fixed
 * offset: numbers are little-endian and texts are short strings taking their maximum plus one
 * byte. readConfig fills the shared config() record, applies defaults when the file is missing,
 * the wrong size or of another format version, then keeps the window on screen and resets time
 * fields that are no date. writeConfig stamps the versions and writes both files;
 * rememberedBackupDirectories gathers backup directories from every settings record found.
 */
#include "core/config_file.h"

#include "core/cp1252.h"
#include "core/day_count.h"
#include "core/diver_file.h"
#include "core/owner_only_files.h"
#include "core/program_dir.h"
#include "core/version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <type_traits>

namespace zaf {

namespace {

// A record read with any other format version gets the defaults for its window and sharing fields.
const QString kFormatVersion = QStringLiteral("0.16");

constexpr int kDefaultTop = 10;
constexpr int kDefaultLeft = 10;
constexpr int kDefaultWidth = 616;
constexpr int kDefaultHeight = 586;
constexpr int kSmallScreenHeight = 600;
constexpr int16_t kSmallScreenLayout = 6;
constexpr int kDefaultPictureQuality = 100;
// This is a count of days: a missing message-board time is set 60 days before now.
constexpr double kMessageBoardLookBack = 60.0;
// Day 70 is 10 March 1900: an earlier message-board time was never really stored.
constexpr double kEarliestMessageBoardFetch = 70.0;

// Where each field sits in the stored record. A short string of at most n characters takes
// n + 1 bytes; the gaps between fields are padding and stay zero.
namespace at {
// Example of the layout: userName at 44 takes 41 bytes, up to 84, so userEmail starts at 85. Each
// double takes 8 bytes, as lastUpdateCheck does from 184 to 191.
constexpr int formatVersion = 0;      // max 10
constexpr int programVersion = 11;    // max 12
constexpr int top = 24;
constexpr int left = 28;
constexpr int width = 32;
constexpr int height = 36;
constexpr int backgroundFontColor = 40;
constexpr int userName = 44;          // max 40
constexpr int userEmail = 85;         // max 80
constexpr int shareContactInfo = 166;
constexpr int enableRecordSharing = 167;
constexpr int enablePictureSharing = 168;
constexpr int downloadPort = 169;     // max 10
constexpr int diveComputerModel = 180;
constexpr int lastUpdateCheck = 184;
constexpr int pictureQuality = 192;
constexpr int lastServerVerification = 200;
constexpr int enableInternet = 208;
constexpr int lastPictureDirectory = 209; // max 250
constexpr int screenLayout = 460;
constexpr int shareWithDan = 462;
constexpr int templatesVersion = 463; // max 20
constexpr int helpVersion = 484;      // max 20
constexpr int lastLoginIndex = 508;
constexpr int alwaysTrue = 512;
constexpr int lastMessageBoardFetch = 520;
constexpr int lastAlertId = 528;      // max 10
constexpr int lastMessageOfDayId = 539; // max 10
constexpr int autoSynchronize = 550;
constexpr int lastBackupDirectory = 551; // max 250
constexpr int reserved = 804;
constexpr int lastLogo1MessageId = 808; // max 10
constexpr int lastLogo2MessageId = 819; // max 10
} // namespace at

// The stored numbers are little-endian whatever the machine.
template <typename T>
void put(QByteArray& bytes, int offset, T value)
{
    using U = std::make_unsigned_t<std::conditional_t<std::is_floating_point_v<T>,
                                                      std::conditional_t<sizeof(T) == 8, int64_t, int32_t>, T>>;
    // A floating value is copied bit for bit into an unsigned integer of its size. An int16_t goes
    // through uint16_t.
    U raw;
    std::memcpy(&raw, &value, sizeof raw);
    for (size_t i = 0; i < sizeof raw; ++i)
        bytes[offset + int(i)] = static_cast<char>((raw >> (8 * i)) & 0xFF);
}

template <typename T>
T get(const QByteArray& bytes, int offset)
{
    using U = std::make_unsigned_t<std::conditional_t<std::is_floating_point_v<T>,
                                                      std::conditional_t<sizeof(T) == 8, int64_t, int32_t>, T>>;
    U raw = 0;
    for (size_t i = 0; i < sizeof raw; ++i)
        raw |= static_cast<U>(static_cast<unsigned char>(bytes[offset + int(i)])) << (8 * i);
    T value;
    std::memcpy(&value, &raw, sizeof value);
    return value;
}

void putBool(QByteArray& bytes, int offset, bool value)
{
    // A bool takes one byte. Any nonzero byte reads back as true.
    bytes[offset] = value ? 1 : 0;
}

bool getBool(const QByteArray& bytes, int offset)
{
    return bytes[offset] != 0;
}

void putText(QByteArray& bytes, int offset, int maxLength, const QString& text)
{
    writeShortString(bytes.data() + offset, maxLength, text);
}

QString getText(const QByteArray& bytes, int offset, int maxLength)
{
    return readShortString(bytes.constData() + offset, maxLength);
}

bool isCalendarDate(double days)
{
    // A day count counts as a date only when fromDayCount gives a valid date-time. This is how NaN
    // and far-out values are turned away.
    return fromDayCount(days).isValid();
}

QString configPath(const QString& userName)
{
    // For a user name u, the file is u.zaf in the program directory.
    return programDirectory() + userName + QStringLiteral(".zaf");
}

} // namespace

QByteArray encodeConfig(const ConfigRecord& r)
{
    // The buffer starts zero-filled, so padding gaps and unused string bytes stay zero.
    QByteArray b(ConfigRecordSize, '\0');
    putText(b, at::formatVersion, 10, r.formatVersion);
    putText(b, at::programVersion, 12, r.programVersion);
    put<int32_t>(b, at::top, r.top);
    put<int32_t>(b, at::left, r.left);
    put<int32_t>(b, at::width, r.width);
    put<int32_t>(b, at::height, r.height);
    put<int32_t>(b, at::backgroundFontColor, r.backgroundFontColor);
    putText(b, at::userName, 40, r.userName);
    putText(b, at::userEmail, 80, r.userEmail);
    putBool(b, at::shareContactInfo, r.shareContactInfo);
    putBool(b, at::enableRecordSharing, r.enableRecordSharing);
    putBool(b, at::enablePictureSharing, r.enablePictureSharing);
    putText(b, at::downloadPort, 10, r.downloadPort);
    put<int32_t>(b, at::diveComputerModel, r.diveComputerModel);
    put<double>(b, at::lastUpdateCheck, r.lastUpdateCheck);
    put<int32_t>(b, at::pictureQuality, r.pictureQuality);
    put<double>(b, at::lastServerVerification, r.lastServerVerification);
    putBool(b, at::enableInternet, r.enableInternet);
    putText(b, at::lastPictureDirectory, 250, r.lastPictureDirectory);
    put<int16_t>(b, at::screenLayout, r.screenLayout);
    putBool(b, at::shareWithDan, r.shareWithDan);
    putText(b, at::templatesVersion, 20, r.templatesVersion);
    putText(b, at::helpVersion, 20, r.helpVersion);
    put<int32_t>(b, at::lastLoginIndex, r.lastLoginIndex);
    putBool(b, at::alwaysTrue, r.alwaysTrue);
    put<double>(b, at::lastMessageBoardFetch, r.lastMessageBoardFetch);
    putText(b, at::lastAlertId, 10, r.lastAlertId);
    putText(b, at::lastMessageOfDayId, 10, r.lastMessageOfDayId);
    putBool(b, at::autoSynchronize, r.autoSynchronize);
    putText(b, at::lastBackupDirectory, 250, r.lastBackupDirectory);
    put<int32_t>(b, at::reserved, r.reserved);
    putText(b, at::lastLogo1MessageId, 10, r.lastLogo1MessageId);
    putText(b, at::lastLogo2MessageId, 10, r.lastLogo2MessageId);
    return b;
}

bool decodeConfig(const QByteArray& b, ConfigRecord& r)
{
    // A record of any other size is refused and r is left unchanged.
    if (b.size() != ConfigRecordSize)
        return false;
    r.formatVersion = getText(b, at::formatVersion, 10);
    r.programVersion = getText(b, at::programVersion, 12);
    r.top = get<int32_t>(b, at::top);
    r.left = get<int32_t>(b, at::left);
    r.width = get<int32_t>(b, at::width);
    r.height = get<int32_t>(b, at::height);
    r.backgroundFontColor = get<int32_t>(b, at::backgroundFontColor);
    r.userName = getText(b, at::userName, 40);
    r.userEmail = getText(b, at::userEmail, 80);
    r.shareContactInfo = getBool(b, at::shareContactInfo);
    r.enableRecordSharing = getBool(b, at::enableRecordSharing);
    r.enablePictureSharing = getBool(b, at::enablePictureSharing);
    r.downloadPort = getText(b, at::downloadPort, 10);
    r.diveComputerModel = get<int32_t>(b, at::diveComputerModel);
    r.lastUpdateCheck = get<double>(b, at::lastUpdateCheck);
    r.pictureQuality = get<int32_t>(b, at::pictureQuality);
    r.lastServerVerification = get<double>(b, at::lastServerVerification);
    r.enableInternet = getBool(b, at::enableInternet);
    r.lastPictureDirectory = getText(b, at::lastPictureDirectory, 250);
    r.screenLayout = get<int16_t>(b, at::screenLayout);
    r.shareWithDan = getBool(b, at::shareWithDan);
    r.templatesVersion = getText(b, at::templatesVersion, 20);
    r.helpVersion = getText(b, at::helpVersion, 20);
    r.lastLoginIndex = get<int32_t>(b, at::lastLoginIndex);
    r.alwaysTrue = getBool(b, at::alwaysTrue);
    r.lastMessageBoardFetch = get<double>(b, at::lastMessageBoardFetch);
    r.lastAlertId = getText(b, at::lastAlertId, 10);
    r.lastMessageOfDayId = getText(b, at::lastMessageOfDayId, 10);
    r.autoSynchronize = getBool(b, at::autoSynchronize);
    r.lastBackupDirectory = getText(b, at::lastBackupDirectory, 250);
    r.reserved = get<int32_t>(b, at::reserved);
    r.lastLogo1MessageId = getText(b, at::lastLogo1MessageId, 10);
    r.lastLogo2MessageId = getText(b, at::lastLogo2MessageId, 10);
    return true;
}

void applyConfigDefaults(ConfigRecord& r, ScreenSize screen, bool includingReserved)
{
    // The time is read once, so the update check and the message-board time share one moment.
    const double now = nowDayCount();
    r.top = kDefaultTop;
    r.left = kDefaultLeft;
    r.width = kDefaultWidth;
    r.height = kDefaultHeight;
    r.shareContactInfo = true;
    r.enableRecordSharing = true;
    r.enablePictureSharing = true;
    r.enableInternet = true;
    r.shareWithDan = true;
    r.autoSynchronize = false;
    r.pictureQuality = kDefaultPictureQuality;
    r.lastUpdateCheck = now;
    r.alwaysTrue = true;
    r.lastMessageBoardFetch = now - kMessageBoardLookBack;
    // reserved is reset only when no file was read. A record of an old format keeps the reserved
    // value it had.
    if (includingReserved)
        r.reserved = 0;
    // A screen at most 600 pixels high gets layout 6. Taller screens keep the layout they have.
    if (screen.height <= kSmallScreenHeight)
        r.screenLayout = kSmallScreenLayout;
}

void keepOnScreen(ConfigRecord& r, ScreenSize screen)
{
    // Each check resets only its own field. For example, a height of 800 on a 768-pixel-high
    // screen becomes 586, while top and left stay.
    if (screen.height < r.top)
        r.top = kDefaultTop;
    if (screen.width < r.left)
        r.left = kDefaultLeft;
    if (r.top < 0)
        r.top = kDefaultTop;
    if (r.left < 0)
        r.left = kDefaultLeft;
    if (screen.height < r.height)
        r.height = kDefaultHeight;
    if (screen.width < r.width)
        r.width = kDefaultWidth;
    if (r.height < 10)
        r.height = kDefaultHeight;
    if (r.width < 10)
        r.width = kDefaultWidth;
}

bool readConfig(const QString& userName, ScreenSize screen)
{
    ConfigRecord& r = config();
    r.userName = userName;
    bool read = false;
    QFile file(configPath(userName));
    // A name that is not path-safe is never opened and counts as not read.
    if (isPathSafeName(userName) && file.open(QIODevice::ReadOnly))
        read = decodeConfig(file.readAll(), r);
    // A file that is not one whole record is treated like a missing one: the record in
    // memory keeps its values and gets the defaults.
    if (!read)
        applyConfigDefaults(r, screen, true);
    // A record is current only when it was read and its format version matches.
    const bool current = read && r.formatVersion == kFormatVersion;
    // When a file was not read, defaults are applied twice. A read record of another version gets
    // only the non-reserved defaults and keeps its names and directories.
    if (!current)
        applyConfigDefaults(r, screen, false);
    keepOnScreen(r, screen);
    // This is forced true whatever the file held.
    r.alwaysTrue = true;
    // A damaged file can hold anything in its time fields, NaN included; a time that is no
    // date counts as never stored.
    const double now = nowDayCount();
    if (!isCalendarDate(r.lastUpdateCheck))
        r.lastUpdateCheck = now;
    if (!isCalendarDate(r.lastServerVerification))
        r.lastServerVerification = 0;
    // A stored time before day 70 is also reset, like one that is no date.
    if (!isCalendarDate(r.lastMessageBoardFetch) || r.lastMessageBoardFetch < kEarliestMessageBoardFetch)
        r.lastMessageBoardFetch = now - kMessageBoardLookBack;
    return current;
}

QStringList rememberedBackupDirectories()
{
    QStringList out;
    // Each directory is trimmed, given a trailing slash and added once. Empty texts are skipped,
    // and the current user's directory comes first.
    auto remember = [&](QString dir) {
        dir = dir.trimmed();
        if (dir.isEmpty())
            return;
        if (!dir.endsWith(QLatin1Char('/')))
            dir += QLatin1Char('/');
        if (!out.contains(dir))
            out.append(dir);
    };
    remember(config().lastBackupDirectory);
    const QDir home(programDirectory());
    for (const QFileInfo& info : home.entryInfoList({QStringLiteral("*.zaf")}, QDir::Files)) {
        // The diver file shares the ending but is no settings record (and is not one record long).
        if (info.size() != ConfigRecordSize)
            continue;
        QFile file(info.filePath());
        ConfigRecord record;
        // A file that cannot be opened or decoded adds nothing.
        if (file.open(QIODevice::ReadOnly) && decodeConfig(file.readAll(), record))
            remember(record.lastBackupDirectory);
    }
    return out;
}

bool writeConfig()
{
    ConfigRecord& r = config();
    // The version fields are stamped even when nothing is written.
    r.formatVersion = kFormatVersion;
    r.programVersion = versionText();
    // With no user name there is nothing to write, and this counts as success.
    if (r.userName.trimmed().isEmpty())
        return true;
    // A name that is not path-safe writes neither file and reports failure.
    if (!isPathSafeName(r.userName))
        return false;
    const QByteArray bytes = encodeConfig(r);
    const bool own = writeOwnerOnlyFile(configPath(r.userName), bytes);
    // The copy is written even if the user's own file failed. The result is true only when both
    // writes succeed.
    const bool copy = writeOwnerOnlyFile(configPath(QStringLiteral("config")), bytes);
    return own && copy;
}

} // namespace zaf
