// The settings record ("<diver>.zaf", "config.zaf"): any bytes are either refused whole or
// read into a record that writes back to the same record, and reading the file leaves the
// window on the screen and the stored times usable.

#include "core/config_file.h"
#include "core/day_count.h"
#include "core/program_dir.h"
#include "fuzz_check.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstring>

namespace {

using zaf::ConfigRecord;

bool sameDouble(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The first field in which the two records differ, or an empty text.
QString difference(const ConfigRecord& a, const ConfigRecord& b)
{
#define ZAF_SAME(field)                                                                      \
    if (!(a.field == b.field))                                                               \
        return QStringLiteral(#field);
#define ZAF_SAME_DOUBLE(field)                                                               \
    if (!sameDouble(a.field, b.field))                                                       \
        return QStringLiteral(#field);
    ZAF_SAME(formatVersion) ZAF_SAME(programVersion) ZAF_SAME(top) ZAF_SAME(left) ZAF_SAME(width)
    ZAF_SAME(height) ZAF_SAME(backgroundFontColor) ZAF_SAME(userName) ZAF_SAME(userEmail)
    ZAF_SAME(shareContactInfo) ZAF_SAME(enableRecordSharing) ZAF_SAME(enablePictureSharing)
    ZAF_SAME(downloadPort) ZAF_SAME(diveComputerModel) ZAF_SAME_DOUBLE(lastUpdateCheck)
    ZAF_SAME(pictureQuality) ZAF_SAME_DOUBLE(lastServerVerification) ZAF_SAME(enableInternet)
    ZAF_SAME(lastPictureDirectory) ZAF_SAME(screenLayout) ZAF_SAME(shareWithDan)
    ZAF_SAME(templatesVersion) ZAF_SAME(helpVersion) ZAF_SAME(lastLoginIndex) ZAF_SAME(alwaysTrue)
    ZAF_SAME_DOUBLE(lastMessageBoardFetch) ZAF_SAME(lastAlertId) ZAF_SAME(lastMessageOfDayId)
    ZAF_SAME(autoSynchronize) ZAF_SAME(lastBackupDirectory) ZAF_SAME(reserved)
    ZAF_SAME(lastLogo1MessageId) ZAF_SAME(lastLogo2MessageId)
#undef ZAF_SAME
#undef ZAF_SAME_DOUBLE
    return {};
}

const QTemporaryDir& home()
{
    static const QTemporaryDir dir;
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    // Only a whole record is taken; anything else leaves the record as it was.
    ConfigRecord kept;
    kept.userName = QStringLiteral("Kept");
    kept.top = 123;
    ConfigRecord target = kept;
    const bool taken = zaf::decodeConfig(input, target);
    FUZZ_CHECK(taken == (input.size() == zaf::ConfigRecordSize), "record size");
    if (!taken)
        FUZZ_CHECK(difference(target, kept).isEmpty(), "a refused record changed " + difference(target, kept));

    // Any bytes of the right size, cut or padded to it, read back as what they wrote.
    QByteArray bytes = input.left(zaf::ConfigRecordSize);
    bytes.append(QByteArray(zaf::ConfigRecordSize - bytes.size(), '\0'));
    ConfigRecord first;
    FUZZ_CHECK(zaf::decodeConfig(bytes, first), "a whole record was refused");
    const QByteArray written = zaf::encodeConfig(first);
    FUZZ_CHECK(written.size() == zaf::ConfigRecordSize, "written size");
    ConfigRecord second;
    FUZZ_CHECK(zaf::decodeConfig(written, second), "a written record was refused");
    FUZZ_CHECK(difference(first, second).isEmpty(), "read back differs in " + difference(first, second));
    FUZZ_CHECK(zaf::encodeConfig(second) == written, "writing again changed the bytes");

    // The record as the program reads it from the diver's file.
    if (!home().isValid())
        return 0;
    zaf::setProgramDirectory(home().path());
    QFile file(home().filePath(QStringLiteral("Fuzz.zaf")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(input);
    file.close();
    const zaf::ScreenSize screen{1024, 768};
    zaf::config() = ConfigRecord();
    zaf::readConfig(QStringLiteral("Fuzz"), screen);
    const ConfigRecord& read = zaf::config();
    FUZZ_CHECK(read.top >= 0 && read.top <= screen.height, QString::number(read.top));
    FUZZ_CHECK(read.left >= 0 && read.left <= screen.width, QString::number(read.left));
    FUZZ_CHECK(read.height >= 10 && read.height <= screen.height, QString::number(read.height));
    FUZZ_CHECK(read.width >= 10 && read.width <= screen.width, QString::number(read.width));
    FUZZ_CHECK(read.alwaysTrue, "always-true flag");
    // Every stored time is a date the program can show and compare.
    FUZZ_CHECK(zaf::fromDayCount(read.lastMessageBoardFetch).isValid() && read.lastMessageBoardFetch >= 70,
               QString::number(read.lastMessageBoardFetch));
    FUZZ_CHECK(zaf::fromDayCount(read.lastUpdateCheck).isValid(), QString::number(read.lastUpdateCheck));
    FUZZ_CHECK(zaf::fromDayCount(read.lastServerVerification).isValid(), QString::number(read.lastServerVerification));
    return 0;
}
