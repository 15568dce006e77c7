/*
 * Models the memory of a Matrix Master as 1,024 pages of half-byte values. The constructor fills
 * every page with 15 (empty), zeroes pages 0, 1 and 3, puts the serial digits into page 1 and
 * writes a boundary page at the start position. Each write stores one page at the position and
 * advances it, wrapping from 1023 back to page 4, while setPosition keeps page 3 in step.
 * divePages encodes a dive as 12-value records per sample plus a summary record, padded to whole
 * pages.
 */
#include "divecomputer/matrix_master_memory.h"

#include <algorithm>

namespace zaf::divecomputer {
namespace {

PageValues filled(int value)
{
    PageValues values;
    values.fill(value);
    return values;
}

// Values 10 to 15 and then zeros; pageText makes this "10 11 12 13 14 15 00 …", which carries
// boundaryMark.
PageValues boundaryPage()
{
    PageValues values = filled(0);
    for (int i = 0; i < 6; ++i)
        values[size_t(i)] = 10 + i;
    return values;
}

} // namespace

MatrixMasterMemory::MatrixMasterMemory(const QString& serial, int start)
    : m_pages(kMatrixMasterPages, filled(15)), m_position(start)
{
    m_pages[0] = filled(0);
    m_pages[1] = filled(0);
    // A serial shorter than six characters leaves the remaining places at 0.
    for (int i = 0; i < 6 && i < serial.size(); ++i)
        m_pages[1][size_t(7 + i)] = serial.at(i).digitValue();
    m_pages[3] = filled(0);
    setPosition(start);
    write(boundaryPage());
}

void MatrixMasterMemory::setPosition(int position)
{
    m_position = position;
    // For position 1000 this stores 8, 14 and 3, which memoryPosition reads back as 8 + 224 + 768
    // = 1000.
    m_pages[3][13] = position % 16;
    m_pages[3][14] = (position / 16) % 16;
    m_pages[3][15] = (position / 256) % 16;
}

void MatrixMasterMemory::write(const PageValues& values)
{
    m_pages[size_t(m_position)] = values;
    // After page 1023 is written the position goes to 4, so pages 0 to 3 are never overwritten.
    setPosition(m_position + 1 > kMatrixMasterPages - 1 ? kFirstDivePage : m_position + 1);
}

std::vector<PageValues> MatrixMasterMemory::divePages(const LoggedDive& dive)
{
    std::vector<int> values;
    for (const auto& [minutes, depth] : dive.samples) {
        // 75 minutes gives 5, 1, 1 (ones, tens of minutes, hours); a depth of 100 feet gives 4, 6
        // (100 = 6 × 16 + 4).
        const int record[12] = {minutes % 10, (minutes / 10) % 6, minutes / 60, 0, 0, 0, depth % 16, depth / 16, 0, 0,
                                0, 0};
        values.insert(values.end(), std::begin(record), std::end(record));
    }
    const int si = dive.surfaceInterval;
    // A surface interval of 135 minutes gives 5, 3, 2, 0.
    int summary[12] = {dive.number, 0, dive.maxDepth % 16, dive.maxDepth / 16, si % 10, (si / 10) % 6, (si / 60) % 10,
                       si / 600, 0, 0, 0, 0};
    // The summary and what follows it must end the dive short of a whole record: when the
    // summary fills its page to the end, its last value marks it so.
    if ((values.size() + 12) % kPageValues == 0)
        summary[11] = 1;
    values.insert(values.end(), std::begin(summary), std::end(summary));
    while (values.size() % kPageValues != 0)
        values.push_back(0);
    // Two samples give 24 + 12 = 36 values, padded with zeros to 48, which makes three pages.
    std::vector<PageValues> pages(values.size() / kPageValues);
    for (size_t i = 0; i < values.size(); ++i)
        pages[i / kPageValues][i % kPageValues] = values[i];
    return pages;
}

void MatrixMasterMemory::log(const LoggedDive& dive)
{
    logPages(divePages(dive));
}

void MatrixMasterMemory::logPages(const std::vector<PageValues>& pages)
{
    for (const PageValues& p : pages)
        write(p);
    write(boundaryPage());
}

LoggedDive sampleDive(int number, int minutes, int depth, int surfaceInterval)
{
    LoggedDive dive;
    dive.number = number;
    dive.surfaceInterval = surfaceInterval;
    // The minimum of 1 avoids dividing by zero for dives of 0 or 1 minute. For 4 minutes at 60
    // feet, half is 2 and the depths are 30, 60, 40, 20.
    const int half = std::max(1, minutes / 2);
    for (int m = 1; m <= minutes; ++m) {
        const int d = m <= half ? depth * m / half : depth * (minutes - m + 1) / (minutes - half + 1);
        dive.samples.emplace_back(m, d);
        dive.maxDepth = std::max(dive.maxDepth, d);
    }
    return dive;
}

} // namespace zaf::divecomputer
