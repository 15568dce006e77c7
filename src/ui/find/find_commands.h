#pragma once

#include "store/rules/record_find.h"
#include "ui/application/window_feature.h"

#include <QObject>

namespace zaf::store {
class TData_Form;
}

namespace zaf::gui {

class WindowServices;

/// "&Find" and "Find &Next", the Go To menu's jumps to the diver's own records, and
/// "&Sort All Dives": the commands that move the shown records. Each shows the page of the
/// record it arrives at.
class FindFeature : public QObject, public WindowFeature {
public:
    FindFeature(WindowServices& window, store::TData_Form& data);

    /// "&Find": a new search over the own log, the others' logs and the dive sites.
    void find();
    /// "Find &Next": on from the last match.
    void findNext();
    /// "Your Diver Record".
    void showOwnDiverRecord();
    /// "Your First Dive" / "Your Last Dive".
    void showOwnDive(bool last);
    /// "Your First Trip Report" / "Your Last Trip Report".
    void showOwnTrip(bool last);
    /// "&Sort All Dives": asks for the first number and renumbers the own log.
    void sortAllDives();

private:
    void showFound(store::FoundIn found);

    WindowServices& m_window;
    store::TData_Form& m_data;
    store::RecordFind m_find;
};

} // namespace zaf::gui
