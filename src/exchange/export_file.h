#pragma once

#include "exchange/csv_exchange.h"

#include <QSaveFile>
#include <QString>

namespace zaf::exchange {

/// An export's file while it is written: the lines go out in chunks, with the progress told
/// and the window's events let run between them, and the file replaces an earlier one only
/// when it is committed whole.
class ExportFile {
public:
    /// `total` rows are to come; `progress` hears the percentage.
    ExportFile(const QString& fileName, int total, ProgressFn progress);
    /// False, with the diver told, when the file cannot be written.
    bool open();
    /// A line that is no row (a title), its end included.
    void addText(const QString& text) { m_pending += text; }
    /// One row, its end included.
    void addRow(const QString& row);
    /// Writes what is left and puts the file in place: the count of rows written, or -1 when
    /// the file could not be written (the diver has been told).
    int commit();

private:
    void cannotWrite();

    QSaveFile m_file;
    QString m_pending;
    int m_total;
    int m_written = 0;
    ProgressFn m_progress;
};

} // namespace zaf::exchange
