/*
 * Computes CRC-32C sums of memory and of whole files. On x86-64 `crc32c` uses the SSE4.2
 * instruction when the running processor has it, and the byte table otherwise. `fileCrc32c` reads
 * a file in one-megabyte pieces and chains each piece's sum into the next through the `crc`
 * argument.
 */
#include "store/upkeep/file_checksum.h"

#include <QFile>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#if defined(__x86_64__)
#include <nmmintrin.h>
#endif

namespace zaf::store {
namespace {

// The reflected Castagnoli polynomial.
constexpr std::uint32_t kPolynomial = 0x82F63B78u;

// Each entry is its byte value shifted right eight times, folding in the polynomial whenever a one
// bit falls out.
constexpr std::array<std::uint32_t, 256> makeTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? (c >> 1) ^ kPolynomial : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kTable = makeTable();

#if defined(__x86_64__)
// Eight bytes per instruction: a table file of tens of megabytes is summed in a few
// milliseconds, far below what SQLite's check of the same file costs.
__attribute__((target("sse4.2"))) std::uint32_t crc32cByInstruction(const char* data, std::size_t size, std::uint32_t crc)
{
    // The sum is kept inverted while it runs and is inverted back at the end, so a returned sum
    // can be passed in again to carry on.
    std::uint64_t c = ~crc;
    while (size >= 8) {
        std::uint64_t word;
        // Copied rather than read through a cast, since `data` need not be aligned.
        std::memcpy(&word, data, 8);
        c = _mm_crc32_u64(c, word);
        data += 8;
        size -= 8;
    }
    std::uint32_t c32 = std::uint32_t(c);
    // For 13 bytes this means one 8-byte step, then five single bytes.
    while (size-- > 0)
        c32 = _mm_crc32_u8(c32, std::uint8_t(*data++));
    return ~c32;
}

bool hasInstruction()
{
    static const bool has = __builtin_cpu_supports("sse4.2");
    return has;
}
#endif

} // namespace

std::uint32_t crc32cByTable(const char* data, std::size_t size, std::uint32_t crc)
{
    std::uint32_t c = ~crc;
    for (std::size_t i = 0; i < size; ++i)
        c = kTable[(c ^ std::uint8_t(data[i])) & 0xFF] ^ (c >> 8);
    return ~c;
}

std::uint32_t crc32c(const char* data, std::size_t size, std::uint32_t crc)
{
#if defined(__x86_64__)
    if (hasInstruction())
        return crc32cByInstruction(data, size, crc);
#endif
    return crc32cByTable(data, size, crc);
}

std::optional<std::uint32_t> fileCrc32c(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    // The buffer is one per thread and is kept between calls; an empty file gives a sum of 0.
    static thread_local std::vector<char> buffer(1 << 20);
    std::uint32_t crc = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n == 0)
            break;
        if (n < 0) {
            // A read cut short by a signal is tried again; any other failure gives no sum.
            if (errno == EINTR)
                continue;
            ::close(fd);
            return std::nullopt;
        }
        crc = crc32c(buffer.data(), std::size_t(n), crc);
    }
    ::close(fd);
    return crc;
}

} // namespace zaf::store
