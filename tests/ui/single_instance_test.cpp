// A second copy of the program on the same home is refused before it opens a table.
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include "ui/main_window/single_instance.h"

namespace {

// Every file of the data directory with its size, time and contents.
QStringList snapshot(const QString& dataDir)
{
    QStringList state;
    QDirIterator it(dataDir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        QFile file(info.filePath());
        QByteArray hash;
        if (file.open(QIODevice::ReadOnly))
            hash = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
        state << QStringLiteral("%1 %2 %3 %4")
                     .arg(info.fileName())
                     .arg(info.size())
                     .arg(info.lastModified().toMSecsSinceEpoch())
                     .arg(QString::fromLatin1(hash));
    }
    // Sorting removes the iterator's order from the result, so two snapshots compare equal
    // whenever nothing changed.
    state.sort();
    return state;
}

// Polls condition every 50 ms until it holds or the time runs out, then checks once more so that a
// condition turning true during the last sleep still counts; 20000 ms allows at most 400 sleeps.
bool waitFor(const std::function<bool()>& condition, int milliseconds)
{
    for (int waited = 0; waited < milliseconds; waited += 50) {
        if (condition())
            return true;
        QThread::msleep(50);
    }
    return condition();
}

// Holds one started copy of the program and kills it, waiting up to 5 s, if it still runs when the
// test leaves its scope, so a failed assertion leaves no process behind.
struct Copy {
    QProcess process;
    ~Copy()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
};

TEST(SingleInstance, SecondCopyOnOneHomeIsRefusedAndTouchesNoTable)
{
    QTemporaryDir home, settings;
    ASSERT_TRUE(home.isValid() && settings.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Both copies run offscreen with their settings in a temporary folder, so they share one home
    // and one settings place apart from the user's own.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), settings.path());
    const QStringList args{QStringLiteral("--home"), home.path()};

    Copy first;
    first.process.setProcessEnvironment(env);
    first.process.start(QStringLiteral(ZAF_PROGRAM), args);
    ASSERT_TRUE(first.process.waitForStarted(10000));
    const QString dataDir = home.filePath(QStringLiteral("data"));
    // The first copy is at its login window once its tables exist.
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(dataDir + QStringLiteral("/MessageBoard.DB")); }, 20000));
    // The extra half second keeps the snapshot from being taken while the first copy may still be
    // writing its tables.
    QThread::msleep(500);
    const QStringList before = snapshot(dataDir);

    Copy second;
    second.process.setProcessEnvironment(env);
    second.process.start(QStringLiteral(ZAF_PROGRAM), args);
    ASSERT_TRUE(second.process.waitForStarted(10000));
    QByteArray said;
    // Reads the second copy's standard error in 50 ms slices until the refusal appears or 20 s
    // pass; the result is checked just below.
    waitFor([&] {
        second.process.waitForReadyRead(50);
        said += second.process.readAllStandardError();
        return said.contains("ZAF is already running.");
    }, 20000);
    EXPECT_TRUE(said.contains("ZAF is already running.")) << said.toStdString();
    // The data folder is unchanged: same files, sizes, times and contents.
    EXPECT_EQ(snapshot(dataDir), before);
    EXPECT_EQ(first.process.state(), QProcess::Running) << "the first copy runs on";
}

/// A small file system of its own, mounted for the test and filled to the last byte.
class FullHome {
public:
    // Mounts a 256 KiB tmpfs over the temporary folder. When the mount fails, mounted stays false
    // and the test using it skips.
    FullHome()
    {
        if (!dir.isValid() || ::mount("tmpfs", QFile::encodeName(dir.path()).constData(), "tmpfs", 0, "size=256k") != 0)
            return;
        mounted = true;
    }
    // The destructor body runs before the QTemporaryDir member is destroyed, so the mount is gone
    // before the folder is removed.
    ~FullHome()
    {
        if (mounted)
            ::umount(QFile::encodeName(dir.path()).constData());
    }
    // Writes 4 KiB blocks unbuffered until a write fails or writes nothing, which leaves no free
    // space on the small file system.
    void fill() const
    {
        QFile filler(dir.filePath(QStringLiteral("filler")));
        filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        const QByteArray block(4096, 'x');
        while (filler.write(block) > 0) {
        }
    }

    QTemporaryDir dir;
    bool mounted = false;
};

TEST(SingleInstance, ALockFileThatCannotBeWrittenIsNoOtherCopy)
{
    FullHome home;
    if (!home.mounted)
        GTEST_SKIP() << "no small file system can be mounted here (needs root)";
    const QString running = home.dir.filePath(QStringLiteral("running"));
    const QString fresh = home.dir.filePath(QStringLiteral("fresh"));
    QDir().mkpath(fresh);
    zaf::gui::SingleInstance first;
    // The first lock is taken while there is still room to write it.
    ASSERT_TRUE(first.acquire(running, QStringLiteral("ZAF")));
    home.fill();

    // A copy that started before the disk filled is still found.
    zaf::gui::SingleInstance second;
    EXPECT_FALSE(second.acquire(running, QStringLiteral("ZAF")));
    // On the full disk the first copy starts, and a second one is still refused.
    zaf::gui::SingleInstance onFull;
    // In a fresh folder on the full disk a lock is still taken and a second one still refused;
    // after release the waiting instance gets it.
    EXPECT_TRUE(onFull.acquire(fresh, QStringLiteral("ZAF")));
    zaf::gui::SingleInstance secondOnFull;
    EXPECT_FALSE(secondOnFull.acquire(fresh, QStringLiteral("ZAF")));
    onFull.release();
    EXPECT_TRUE(secondOnFull.acquire(fresh, QStringLiteral("ZAF")));
}

} // namespace
