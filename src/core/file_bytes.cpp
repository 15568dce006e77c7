#include "core/file_bytes.h"

#include <cerrno>
#include <unistd.h>
#include <vector>

namespace zaf {

bool writeAllBytes(int fd, const char* data, long long size)
{
    while (size > 0) {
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

} // namespace zaf
