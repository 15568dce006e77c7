// The INI reader ("Quorvane.INI"): a file the program only reads is written back byte for
// byte (its last line ended), the values the program writes read back, and a byte-order mark
// in front changes no value.

#include "core/ini_settings.h"
#include "fuzz_check.h"

namespace {

const QString kScreenSaver = QStringLiteral("Screen Saver.Quorvane Screen Saver");
const QString kApplication = QStringLiteral("Application.Zafaro");
const QString kPath = QStringLiteral("Program Path");
const QString kVersion = QStringLiteral("Version");

// The bytes as the program writes an untouched file: as read, the last line ended.
QByteArray asWritten(const QByteArray& bytes)
{
    const bool noLines = bytes.isEmpty() || bytes == "\xEF\xBB\xBF";
    return noLines || bytes.endsWith('\n') ? bytes : bytes + '\n';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    zaf::IniFile ini(QStringLiteral("unused.ini"));
    ini.setContents(bytes);
    const QByteArray untouched = ini.contents();
    FUZZ_CHECK(untouched == asWritten(bytes), "an untouched file is not written back as read");
    const QString screenSaver = ini.value(kScreenSaver, kVersion, QStringLiteral("na"));

    if (!bytes.startsWith("\xEF\xBB\xBF")) {
        zaf::IniFile marked(ini.path());
        marked.setContents("\xEF\xBB\xBF" + bytes);
        FUZZ_CHECK(marked.value(kScreenSaver, kVersion, QStringLiteral("na")) == screenSaver,
                   "a byte-order mark changed the version read");
    }

    const QString path = QStringLiteral("/home/diver/.local/share/zaf/");
    const QString version = QStringLiteral("0.67");
    ini.setValue(kApplication, kPath, path);
    ini.setValue(kApplication, kVersion, version);
    FUZZ_CHECK(ini.value(kApplication, kPath) == path, ini.value(kApplication, kPath));
    FUZZ_CHECK(ini.value(kApplication, kVersion) == version, ini.value(kApplication, kVersion));
    FUZZ_CHECK(ini.value(kScreenSaver, kVersion, QStringLiteral("na")) == screenSaver,
               "writing the program's section changed another");

    const QByteArray written = ini.contents();
    zaf::IniFile reread(ini.path());
    reread.setContents(written);
    FUZZ_CHECK(reread.value(kApplication, kPath) == path, "the path did not survive a save");
    FUZZ_CHECK(reread.value(kApplication, kVersion) == version, "the version did not survive a save");
    reread.setValue(kApplication, kPath, path);
    reread.setValue(kApplication, kVersion, version);
    FUZZ_CHECK(reread.contents() == written, "writing the same values again changed the file");
    return 0;
}
