/*
 * Copies a file's bytes and times with POSIX calls. copyFileWithTime opens the source, reads its
 * mode and times, creates or truncates the target as FileCopy asks, and copies through
 * copyFileBytes. It then optionally starts write-back, sets the source's access and modification
 * times, and optionally sets its exact mode. Any failure leaves strerror's text in error.
 */
#include "core/file_bytes.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zaf {

bool writeAllBytes(int fd, const char* data, long long size)
{
    while (size > 0) {
        // write may take fewer bytes than asked, so the loop advances past what it took.
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

bool copyFileBytes(int in, int out)
{
    bool first = true;
    for (;;) {
        // Null offsets make each call move both files' own positions, up to 1 GiB per call.
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
        if (n == 0)
            return true;
        if (n > 0) {
            first = false;
            continue;
        }
        if (errno == EINTR)
            continue;
        // Across file systems, or where the kernel cannot: the bytes go through a buffer.
        if (first && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP))
            break;
        return false;
    }
    static thread_local std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (!writeAllBytes(out, buffer.data(), n))
            return false;
    }
}

bool copyFileWithTime(const QString& source, const QString& target, FileCopy how, QString& error)
{
    const auto failed = [&error] {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    };
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return failed();
    struct stat st {};
    if (::fstat(in, &st) != 0) {
        // The message is taken before close can change errno.
        failed();
        ::close(in);
        return false;
    }
    // With sourceMode, a source of 0444 gives 0644; otherwise 0600. The mode counts only when open
    // creates the file.
    const mode_t mode = how.sourceMode ? (st.st_mode & 0777) | S_IRUSR | S_IWUSR : S_IRUSR | S_IWUSR;
    const int out = ::open(QFile::encodeName(target).constData(),
                           O_WRONLY | O_CREAT | O_CLOEXEC | (how.replace ? O_TRUNC : O_EXCL), mode);
    if (out < 0) {
        failed();
        ::close(in);
        return false;
    }
    bool ok = copyFileBytes(in, out);
    if (ok && how.startWriteBack)
        ::sync_file_range(out, 0, 0, SYNC_FILE_RANGE_WRITE);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ok = ok && ::futimens(out, times) == 0;
    ok = ok && (!how.exactMode || ::fchmod(out, st.st_mode & 0777) == 0);
    if (!ok)
        failed();
    // A close error is reported only when nothing failed before, so an earlier message stays.
    if (::close(out) != 0 && ok)
        ok = failed();
    ::close(in);
    return ok;
}

} // namespace zaf
