#pragma once

#include <QString>
#include <QtGlobal>

namespace zaf {

/// How far a long operation has come, told by the work itself (a download, an import, a
/// synchronization, a transfer, a backup) to whoever shows it. The window's long-operation
/// scope shows it in the status line and the progress bar; whether the diver pressed Cancel
/// is the program-wide cancel flag's business (core/cancel_flag.h).
class Progress {
public:
    virtual ~Progress() = default;
    /// What is being done now, in the diver's words ("Reading dive 3 of 20.").
    virtual void setText(const QString& text) = 0;
    /// `done` of `total` steps; a total of 0 or less shows a busy bar without a count.
    virtual void setCount(qint64 done, qint64 total) = 0;
};

} // namespace zaf
