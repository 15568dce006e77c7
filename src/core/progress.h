#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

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

/// Runs `work` as a long operation of whoever shows the program's progress (the window runs
/// it inside its long-operation scope). Unset: `work` runs with a progress that shows nothing.
using LongWork = std::function<void(const std::function<void(Progress&)>& work)>;

/// Runs `work` through `asOperation`, or with a progress that shows nothing when it is unset.
void runAsOperation(const LongWork& asOperation, const std::function<void(Progress&)>& work);

} // namespace zaf
