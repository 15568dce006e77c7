/*
 * Saves the program directory and regional settings, resets the process-wide state to defaults and
 * points the program and settings directories at the test's temporary ones. The destructor resets
 * again and restores what was saved.
 */
#include "support/process_state.h"

#include "core/app_state.h"
#include "core/cancel_flag.h"
#include "core/config_record.h"
#include "core/diver_file.h"
#include "core/ini_settings.h"
#include "core/program_dir.h"
#include "core/trace.h"
#include "core/ui.h"
#include "core/view_state.h"

namespace zaf::test {

QDateTime ProcessState::start()
{
    return QDateTime(QDate(2024, 3, 14), QTime(10, 30));
}

// The previous values are captured in the initializer list, before resetShared overwrites the
// regional settings.
ProcessState::ProcessState()
    : clock(start()), m_previousHome(programDirectory()), m_previousRegional(regionalSettings())
{
    resetShared();
    setProgramDirectory(home.path());
    setSettingsDirectory(settings.path());
}

ProcessState::~ProcessState()
{
    resetShared();
    setProgramDirectory(m_previousHome);
    setSettingsDirectory({});
    setRegionalSettings(m_previousRegional);
}

void ProcessState::resetShared()
{
    appState() = AppState();
    config() = ConfigRecord();
    diverTable() = DiverTable();
    setCancel(false);
    setUi(nullptr);
    setViewState(nullptr);
    setTraceWriter({});
    setRegionalSettings(RegionalSettings());
}

} // namespace zaf::test
