#pragma once

#include "divecomputer/matrix_master_pages.h"

#include <QString>
#include <utility>
#include <vector>

namespace zaf::divecomputer {

/// One dive as a Matrix Master logs it.
struct LoggedDive {
    int number = 1;                             ///< 1 … 15
    std::vector<std::pair<int, int>> samples;   ///< minutes since the start, depth in feet
    int maxDepth = 0;                           ///< feet
    int surfaceInterval = 0;                    ///< minutes
};

/// The memory of a Matrix Master: its serial number, the position of the next page, and
/// the dives written from there on as a ring over pages 4 … 1023, oldest overwritten first.
class MatrixMasterMemory {
public:
    /// An empty memory whose log begins at page `start` with a boundary page.
    explicit MatrixMasterMemory(const QString& serial = QStringLiteral("123456"), int start = kFirstDivePage);

    /// Writes a dive and the boundary after it at the position, which moves on past them.
    void log(const LoggedDive& dive);
    /// Writes these pages as one dive and the boundary after them.
    void logPages(const std::vector<PageValues>& pages);
    /// The pages a dive takes, its boundary page not counted.
    static std::vector<PageValues> divePages(const LoggedDive& dive);

    const PageValues& page(int n) const { return m_pages.at(size_t(n)); }
    PageValues& page(int n) { return m_pages.at(size_t(n)); }
    int position() const { return m_position; }
    /// Sets the position written in page 3 (any value, for a memory that reports nonsense).
    void setPosition(int position);

private:
    void write(const PageValues& values);

    std::vector<PageValues> m_pages;
    int m_position;
};

/// A dive of `minutes` samples, one a minute, going down to `depth` feet and back.
LoggedDive sampleDive(int number, int minutes, int depth, int surfaceInterval = 60);

} // namespace zaf::divecomputer
