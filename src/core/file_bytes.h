#pragma once

namespace zaf {

/// Writes `size` bytes to the open file `fd` whole, going on after interruptions; false
/// (errno set) when the system refuses.
bool writeAllBytes(int fd, const char* data, long long size);
/// Copies what is left of the open file `in` onto `out`: by the kernel without passing the
/// bytes through the program where it can, else through a buffer. False (errno set) when
/// reading or writing fails.
bool copyFileBytes(int in, int out);

} // namespace zaf
