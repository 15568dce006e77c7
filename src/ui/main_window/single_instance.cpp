#include "ui/main_window/single_instance.h"

#include <QDir>
#include <QFile>
#include <QLockFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zaf::gui {

SingleInstance::SingleInstance() = default;

SingleInstance::~SingleInstance()
{
    release();
}

bool SingleInstance::acquire(const QString& directory, const QString& title)
{
    release();
    QDir().mkpath(directory);
    auto lock = std::make_unique<QLockFile>(QDir(directory).filePath(title + QStringLiteral(".lock")));
    // A running copy holds its lock for the whole run, so a lock is never stale by age;
    // only one whose process is gone is taken over (QLockFile checks the process itself).
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        return true;
    }
    if (lock->error() == QLockFile::LockFailedError)
        return false;
    // The lock file could not be written (a full disk, a read-only home): that is no other
    // copy. A lock on the directory itself takes no room and still keeps out a second copy
    // that meets the same trouble.
    m_directoryLock = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_directoryLock >= 0 && ::flock(m_directoryLock, LOCK_EX | LOCK_NB) == 0)
        return true;
    const bool heldByAnother = errno == EWOULDBLOCK;
    release();
    return !heldByAnother;
}

void SingleInstance::release()
{
    if (m_lock)
        m_lock->unlock();
    m_lock.reset();
    if (m_directoryLock >= 0)
        ::close(m_directoryLock);
    m_directoryLock = -1;
}

} // namespace zaf::gui
