/*
 * Buffers an export's text and writes it through a QSaveFile, so an earlier file is replaced only
 * by a successful commit. After open, text collects in a buffer. Every hundredth row flushes it,
 * reports progress and lets the window run its events. commit writes the remainder.
 */
#include "exchange/export_file.h"

#include "core/ui.h"

#include <algorithm>

namespace zaf::exchange {

namespace {

// Rows between two writes, two progress reports and two looks at the window's events.
constexpr int RowsBetweenEvents = 100;

} // namespace

ExportFile::ExportFile(const QString& fileName, int total, ProgressFn progress)
    : m_file(fileName), m_total(total), m_progress(std::move(progress))
{
}

bool ExportFile::open()
{
    if (m_file.open(QIODevice::WriteOnly))
        return true;
    cannotWrite();
    return false;
}

void ExportFile::addRow(const QString& row)
{
    m_pending += row;
    if (++m_written % RowsBetweenEvents != 0)
        return;
    m_file.write(m_pending.toUtf8());
    m_pending.clear();
    // With a total of 250, rows 100 and 200 report 40 and 80; a total of 0 reports 100 rather than
    // dividing by zero.
    if (m_progress)
        m_progress(m_total > 0 ? std::min(100, m_written * 100 / m_total) : 100);
    ui().processEvents();
}

int ExportFile::commit()
{
    m_file.write(m_pending.toUtf8());
    m_pending.clear();
    if (!m_file.commit()) {
        cannotWrite();
        return -1;
    }
    if (m_progress)
        m_progress(100);
    return m_written;
}

void ExportFile::cannotWrite()
{
    ui().message(QStringLiteral("The file %1 cannot be written: %2").arg(m_file.fileName(), m_file.errorString()),
                 MessageKind::Error);
}

} // namespace zaf::exchange
