#pragma once

#include "core/view_state.h"
#include "store/engine/data_source.h"

#include <QWidget>
#include <functional>
#include <vector>

class QToolButton;

namespace zaf::gui {

/// The record navigator of a page: First, Prior, Next, Last, Insert and Delete over one
/// table, watched through its data source (the buttons are disabled while the table is
/// closed). The record rules choose which buttons show (`setVisibleButtons`). The buttons are
/// named after the navigator: "<name>_First", "<name>_Prior", "<name>_Next", "<name>_Last",
/// "<name>_Insert", "<name>_Delete".
class RecordNavigator : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<void(NavigatorButton)>;

    RecordNavigator(store::DataSource& source, const QString& objectName, QWidget* parent = nullptr);

    /// NavigatorButton flags of the buttons shown.
    void setVisibleButtons(unsigned buttons);
    unsigned visibleButtons() const { return m_visible; }
    /// Carries out a button as if it was clicked (a hidden button does nothing).
    void click(NavigatorButton button);
    QToolButton* button(NavigatorButton button) const;

    /// Adds a step that runs before every button's action, after the steps added before it
    /// (the record page stores typed text and hides its table view, then a page stores its
    /// grid, then the window posts the dive log). An exception thrown by a step stops the action.
    void addBeforeAction(Action step);
    /// Adds a step that runs after an action succeeded, after the steps added before it.
    void addAfterAction(Action step);
    /// Delete asks "Delete record?" first; a page may turn the question off.
    bool confirmDelete = true;

private:
    void run(NavigatorButton button);
    void followState();

    store::DataLink m_link;
    unsigned m_visible = 0;
    QToolButton* m_buttons[6] = {};
    std::vector<Action> m_before;
    std::vector<Action> m_after;
};

} // namespace zaf::gui
