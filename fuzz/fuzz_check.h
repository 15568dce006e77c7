#pragma once

#include <QString>
#include <cstdio>
#include <cstdlib>

/// Stops the run with a message when a property of the reader does not hold, so that the
/// fuzzer keeps the input as a crash.
#define FUZZ_CHECK(condition, what)                                                          \
    do {                                                                                     \
        if (!(condition)) {                                                                  \
            std::fprintf(stderr, "check failed: %s (%s) at %s:%d\n", #condition,             \
                         qPrintable(QString(what)), __FILE__, __LINE__);                    \
            std::abort();                                                                    \
        }                                                                                    \
    } while (false)

namespace zaf::fuzz {

/// The fuzzer's bytes as UTF-8 text.
inline QString textOf(const uint8_t* data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

} // namespace zaf::fuzz
