#pragma once

#include "divecomputer/com_port.h"
#include "ui/pages/record_page.h"

#include <functional>

class QComboBox;
class QPushButton;

namespace zaf::store {
class TData_Form;
}

namespace zaf::gui {

class ProfileChart;

/// The "Dive Computer" page: the list of downloaded dives beside the profile chart of the
/// current one, the "Computer" and "Port" boxes, "Download", "Create Dive Log" and the
/// chart's "Graph Style". It owns the serial port the downloads use.
class DiveComputerPage : public RecordPage {
    Q_OBJECT
public:
    /// `computerBox` is the window's "Computer" box (ComboBox14), placed on this page.
    DiveComputerPage(store::TData_Form& dataForm, QComboBox* computerBox, QWidget* parent = nullptr);
    ~DiveComputerPage() override;

    /// The window's part of a download and of the page's commands; unset hooks do nothing.
    struct Hooks {
        std::function<void(int ms)> wait;                  ///< the window's cancellable pause
        std::function<void(bool)> showTransferControls;    ///< progress bar and Cancel
        std::function<void()> showConfiguration;
        std::function<void(const std::function<void()>&)> run; ///< runs a command, reporting what it throws
    };
    Hooks hooks;

    /// Draws the chart of the current record afresh (`update_dive_graph`).
    void update_dive_graph();
    ProfileChart* chart() const { return m_chart; }
    divecomputer::TComPort& comPort() { return m_port; }

    void enterPage() override;
    void setControlShown(PageControl control, bool shown) override;

    /// "Download" (`Button19Click`).
    void download();
    /// "Create Dive Log" (`Button5Click`).
    void createDiveLog();

private:
    void pointClicked(bool depth, int index);
    void editBookmark(int index);
    void run(const std::function<void()>& command);

    store::TData_Form& m_data;
    divecomputer::TComPort m_port;
    QComboBox* m_computerBox;
    QComboBox* m_portBox = nullptr;
    QComboBox* m_styleBox = nullptr;
    QPushButton* m_download = nullptr;
    QPushButton* m_createDiveLog = nullptr;
    TableGrid* m_list = nullptr;
    ProfileChart* m_chart = nullptr;
};

/// Puts a "Graph" button named `objectName` after `besides` in its row: the button of the
/// Dive Log and the Others' Logs pages that shows the shown dive's profile.
QPushButton* addGraphButton(QPushButton* besides, const QString& objectName);

} // namespace zaf::gui
