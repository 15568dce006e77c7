#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace zaf::store {

/// CRC-32C (Castagnoli) of `size` bytes, going on from `crc` (0 to start). The processor's
/// own instruction does it where there is one, a table elsewhere; both give the same sums.
std::uint32_t crc32c(const char* data, std::size_t size, std::uint32_t crc = 0);
/// The same sum through the table alone (for comparing the two ways).
std::uint32_t crc32cByTable(const char* data, std::size_t size, std::uint32_t crc = 0);

/// The CRC-32C of a whole file; none when it cannot be read to its end.
std::optional<std::uint32_t> fileCrc32c(const QString& path);

} // namespace zaf::store
