#include "store/upkeep/backup_staging.h"

#include "core/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zaf::store {
namespace {

const char kMoveList[] = "moves.json";

std::function<void(const char*)>& observer()
{
    static std::function<void(const char*)> o;
    return o;
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A rename is only durable once the directory that holds the name is written out as well.
void syncDirectory(const QString& dir)
{
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The engine's companions of a table file: a write-ahead log left beside a file that is
// replaced would be played into the new file at its next opening.
void removeCompanions(const QString& target)
{
    if (!target.endsWith(QLatin1String(".DB")))
        return;
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        QFile::remove(target + QLatin1String(suffix));
}

} // namespace

namespace {

// Copies a file keeping the source's time and permissions (the target must not exist) and
// starts the disk on it; whoever needs it on the disk waits for it later.
bool copyStartingWriteBack(const QString& source, const QString& target, QString& error)
{
    if (copyFileWithTime(source, target, FileCopy{false, true, true}, error))
        return true;
    QFile::remove(target);
    return false;
}

bool syncFile(const QString& path, QString& error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    const bool ok = fd >= 0 && ::fsync(fd) == 0;
    if (!ok)
        error = systemError();
    if (fd >= 0)
        ::close(fd);
    return ok;
}

} // namespace

bool copyFileDurably(const QString& source, const QString& target, QString& error)
{
    return copyStartingWriteBack(source, target, error) && syncFile(target, error);
}

StagedFiles::StagedFiles(QString stagingDirectory)
    : m_dir(std::move(stagingDirectory))
{
    while (m_dir.size() > 1 && m_dir.endsWith(QLatin1Char('/')))
        m_dir.chop(1);
    recover(m_dir);
}

StagedFiles::~StagedFiles()
{
    if (!m_committed)
        QDir(m_dir).removeRecursively();
}

QString StagedFiles::nextStagedPath(const QString& target, QString& error) const
{
    if (!QDir().mkpath(m_dir)) {
        error = QStringLiteral("Cannot create %1").arg(m_dir);
        return {};
    }
    // Numbered, so that two targets of one name in different directories cannot meet here.
    const QString staged = m_dir + QLatin1Char('/') + QString::number(m_moves.size()) + QLatin1Char('-') +
                           QFileInfo(target).fileName();
    QFile::remove(staged);
    return staged;
}

bool StagedFiles::add(const QString& source, const QString& target, QString& error)
{
    const QString staged = nextStagedPath(target, error);
    // Written out to disk all together before the list of moves, not one by one.
    if (staged.isEmpty() || !copyStartingWriteBack(source, staged, error))
        return false;
    m_moves.append(Move{staged, QFileInfo(target).absoluteFilePath()});
    reachedStep("staged");
    return true;
}

bool StagedFiles::addContent(const QByteArray& bytes, const QString& target, QString& error)
{
    const QString staged = nextStagedPath(target, error);
    if (staged.isEmpty())
        return false;
    const int fd = ::open(QFile::encodeName(staged).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    const bool ok = fd >= 0 && writeAllBytes(fd, bytes.constData(), bytes.size());
    if (!ok)
        error = systemError();
    if (fd >= 0 && ::close(fd) != 0 && ok) {
        error = systemError();
        QFile::remove(staged);
        return false;
    }
    if (!ok) {
        QFile::remove(staged);
        return false;
    }
    m_moves.append(Move{staged, QFileInfo(target).absoluteFilePath()});
    reachedStep("staged");
    return true;
}

QString StagedFiles::stagedPath(const QString& target) const
{
    const QString absolute = QFileInfo(target).absoluteFilePath();
    for (const Move& move : m_moves)
        if (move.target == absolute)
            return move.staged;
    return {};
}

bool StagedFiles::commit(QString& error)
{
    QJsonArray list;
    for (const Move& move : m_moves)
        list.append(QJsonObject{{QStringLiteral("staged"), QFileInfo(move.staged).fileName()},
                                {QStringLiteral("target"), move.target}});
    for (const Move& move : std::as_const(m_moves))
        if (!syncFile(move.staged, error))
            return false;
    syncDirectory(m_dir);
    QSaveFile file(m_dir + QLatin1Char('/') + QLatin1String(kMoveList));
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(list).toJson()) < 0 || !file.commit()) {
        error = file.errorString();
        return false;
    }
    syncDirectory(m_dir);
    m_committed = true;
    reachedStep("listed");
    if (!recover(m_dir)) {
        error = QStringLiteral("A copy could not be put in place; it is put there at the next try.");
        return false;
    }
    return true;
}

bool StagedFiles::recover(const QString& stagingDirectory)
{
    const QDir dir(stagingDirectory);
    if (!dir.exists())
        return true;
    QFile file(dir.filePath(QLatin1String(kMoveList)));
    bool finished = true;
    QStringList targetDirectories;
    if (file.open(QIODevice::ReadOnly)) {
        const QJsonArray list = QJsonDocument::fromJson(file.readAll()).array();
        file.close();
        for (const QJsonValue& entry : list) {
            const QString staged = dir.filePath(entry[QStringLiteral("staged")].toString());
            const QString target = entry[QStringLiteral("target")].toString();
            // A move done before the interruption has no staged file left.
            if (!QFileInfo::exists(staged))
                continue;
            removeCompanions(target);
            if (::rename(QFile::encodeName(staged).constData(), QFile::encodeName(target).constData()) != 0) {
                // Kept for the next try: throwing the rest away would leave a mixture.
                finished = false;
                continue;
            }
            const QString targetDirectory = QFileInfo(target).absolutePath();
            if (!targetDirectories.contains(targetDirectory))
                targetDirectories.append(targetDirectory);
            reachedStep("moved");
        }
    }
    // The renames are written out once per directory: until the staging directory is gone,
    // a rename lost to a power cut is made again from the list.
    for (const QString& targetDirectory : std::as_const(targetDirectories))
        syncDirectory(targetDirectory);
    if (finished)
        QDir(stagingDirectory).removeRecursively();
    return finished;
}

void setStepObserver(std::function<void(const char* step)> o)
{
    observer() = std::move(o);
}

void reachedStep(const char* step)
{
    if (observer())
        observer()(step);
}

} // namespace zaf::store
