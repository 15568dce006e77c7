#include "core/progress.h"

namespace zaf {

namespace {

/// The progress of work that runs without a window.
class SilentProgress : public Progress {
public:
    void setText(const QString&) override {}
    void setCount(qint64, qint64) override {}
};

} // namespace

void runAsOperation(const LongWork& asOperation, const std::function<void(Progress&)>& work)
{
    if (asOperation) {
        asOperation(work);
        return;
    }
    SilentProgress silent;
    work(silent);
}

} // namespace zaf
