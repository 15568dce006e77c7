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

class WindowServices;

class ProfileChart;
class PelagicTestWindow;

/// The "Dive Computer" page: the list of downloaded dives beside the profile chart of the
/// current one, the "Computer" and "Port" boxes with the device behind the port, "Download",
/// "Create Dive Log" and the chart's "Graph Style". It owns the serial port the downloads use.
class DiveComputerPage : public RecordPage {
    Q_OBJECT
public:
    /// `computerBox` is the window's "Computer" box (ComboBox14), placed on this page.
    DiveComputerPage(store::TData_Form& dataForm, QComboBox* computerBox, QWidget* parent = nullptr);
    ~DiveComputerPage() override;

    /// The window whose pause, long-operation scope and command runner a download uses;
    /// null: the page runs on its own (tests of the page alone).
    void setWindow(WindowServices* window) { m_window = window; }

    /// Draws the chart of the current record afresh (`update_dive_graph`).
    void update_dive_graph();
    ProfileChart* chart() const { return m_chart; }
    divecomputer::TComPort& comPort() { return m_port; }
    /// The folder the device box lists serial devices from (/dev; tests give their own).
    void setDeviceFolder(const QString& folder) { m_deviceFolder = folder; }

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
    void listDevices();
    void chooseDevice(const QString& device);

    store::TData_Form& m_data;
    WindowServices* m_window = nullptr;
    divecomputer::TComPort m_port;
    QComboBox* m_computerBox;
    QComboBox* m_portBox = nullptr;
    QComboBox* m_deviceBox = nullptr;
    QString m_deviceFolder = QStringLiteral("/dev");
    QComboBox* m_styleBox = nullptr;
    QPushButton* m_download = nullptr;
    QPushButton* m_createDiveLog = nullptr;
    TableGrid* m_list = nullptr;
    ProfileChart* m_chart = nullptr;
    PelagicTestWindow* m_testWindow = nullptr;
};

/// Puts a "Graph" button named `objectName` after `besides` in its row: the button of the
/// Dive Log and the Others' Logs pages that shows the shown dive's profile.
QPushButton* addGraphButton(QPushButton* besides, const QString& objectName);

} // namespace zaf::gui
