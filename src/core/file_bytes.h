#pragma once

#include <QString>

namespace zaf {

/// Writes `size` bytes to the open file `fd` whole, going on after interruptions; false
/// (errno set) when the system refuses.
bool writeAllBytes(int fd, const char* data, long long size);
/// Copies what is left of the open file `in` onto `out`: by the kernel without passing the
/// bytes through the program where it can, else through a buffer. False (errno set) when
/// reading or writing fails.
bool copyFileBytes(int in, int out);

/// How `copyFileWithTime` makes its copy.
struct FileCopy {
    bool replace = false;        ///< write over an existing target (else the target must not exist)
    bool sourceMode = false;     ///< the copy gets the source's permissions (else the owner's alone)
    bool startWriteBack = false; ///< the disk starts writing the copy out at once, without waiting
    /// The copy ends with exactly the source's permission bits (set on the open copy: neither
    /// the umask nor an existing target's bits stay), so no second call on the path is needed.
    bool exactMode = false;
};
/// Copies the file `source` to `target` with the source's modification time. False with the
/// system's reason in `error`.
bool copyFileWithTime(const QString& source, const QString& target, FileCopy how, QString& error);

} // namespace zaf
