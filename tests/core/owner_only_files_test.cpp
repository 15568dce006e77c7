// The diver file holds the passwords as typed, as its layout requires: it, the settings
// records and the folder holding them are for the diver's own system account alone.
#include "core/config_file.h"
#include "core/config_record.h"
#include "core/diver_file.h"
#include "core/program_dir.h"
#include "support/process_state.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace zaf {
namespace {

// Keeps the permission bits together with the setuid, setgid and sticky bits (mask 07777), so the
// 0700 and 0600 checks also fail if a special bit is set. A path that stat cannot read gives -1,
// which never equals an expected mode.
int modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as "<missing>", so the content check fails with a
    // readable value.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Leaves a file open to others (0644) with stale content, so the later checks show that the write
// both narrows the mode and replaces the bytes.
void writeOpenFile(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("left by an earlier version");
    f.close();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
}

TEST(OwnerOnlyFiles, TheDiverFileSettingsRecordsAndTheirFolderAreTheOwnersAlone)
{
    test::ProcessState state;
    ASSERT_TRUE(state.isValid());
    // Both passes must end with the same modes, whether the folder and files were already open to
    // others or the folder did not exist yet.
    for (const bool earlier : {true, false}) {
        SCOPED_TRACE(earlier ? "a folder and files open to all, from before" : "a new folder");
        const QString home = state.home.path() + (earlier ? QStringLiteral("/old") : QStringLiteral("/new"));
        // Each pass uses its own subfolder, so files left by the first pass cannot satisfy the
        // second.
        setProgramDirectory(home);
        if (earlier) {
            ASSERT_TRUE(QDir().mkpath(home));
            // Set to 0755 explicitly, so the 0700 check proves the write narrowed it whatever mode
            // mkpath gave.
            ASSERT_EQ(::chmod(QFile::encodeName(home).constData(), 0755), 0);
            for (const char* name : {"user.zaf", "Jo.zaf", "config.zaf"})
                writeOpenFile(programDirectory() + QLatin1String(name));
        }

        diverTable().slot(1) = DiverSlot{QStringLiteral("Jo"), QStringLiteral("reef42"), QStringLiteral("jo@example.org")};
        ASSERT_TRUE(diverTable().write());
        config().userName = QStringLiteral("Jo");
        ASSERT_TRUE(writeConfig());

        EXPECT_EQ(modeOf(home), 0700);
        // The same encoded settings are expected in the file named after the user name set above
        // and in config.zaf.
        const QByteArray settings = encodeConfig(config());
        const struct {
            const char* name;
            QByteArray bytes;
        } files[] = {{"user.zaf", diverTable().encode()}, {"Jo.zaf", settings}, {"config.zaf", settings}};
        for (const auto& file : files) {
            SCOPED_TRACE(file.name);
            const QString path = programDirectory() + QLatin1String(file.name);
            // Owner read and write only, for each of the three files.
            EXPECT_EQ(modeOf(path), 0600);
            EXPECT_EQ(bytesOf(path), file.bytes);
        }
    }
}

} // namespace
} // namespace zaf
