/*
 * Builds the Dive Computer page: a row of computer, port, device, download and graph-style
 * controls above a splitter holding the downloaded-dives grid and the profile chart. User actions
 * go through run(), which hands each command to the window's command runner once setWindow has
 * given one, and otherwise calls it directly. After anything that may move or change the current
 * DiveComputer record, update_dive_graph rebuilds the chart from that record's fields. The port
 * and device boxes read the configured download port and store the device path behind it.
 * listDevices rebuilds the device list whenever the port changes, the page is entered or the
 * device box opens.
 */
#include "ui/divecomputer/dive_computer_page.h"
#include "ui/application/window_services.h"

#include "core/cancel_flag.h"
#include "core/config_record.h"
#include "core/trace.h"
#include "core/ui.h"
#include "divecomputer/dive_log_link.h"
#include "divecomputer/download.h"
#include "divecomputer/profile_graph.h"
#include "store/rules/data_form.h"
#include "store/field_names.h"
#include "ui/dialogs/contact.h"
#include "ui/divecomputer/pelagic_test_window.h"
#include "ui/divecomputer/profile_chart.h"
#include "ui/divecomputer/profile_print.h"
#include "core/app_state.h"
#include "core/dive_computer_models.h"
#include "divecomputer/matrix_master_simulator.h"
#include "divecomputer/printer_port_line.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDir>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>

#include <optional>

namespace zaf::gui {

namespace dc = divecomputer;
namespace fld = store::fld;

namespace {

/// The window's pause, or a pause of its own where no window is.
/// The window's pause, which keeps it alive and ends early on Cancel; without a window (a
/// page on its own) an event loop of its own.
class WindowPause : public dc::Pause {
public:
    // The window may be null, and then every wait falls to the page's own event-loop pause.
    explicit WindowPause(WindowServices* window) : m_window(window) {}
    void wait(int milliseconds) override
    {
        if (m_window)
            m_window->wait(milliseconds);
        else
            m_fallback.wait(milliseconds);
    }

private:
    // Not owned; null when the page has no window at the time download builds this pause.
    WindowServices* m_window;
    dc::EventLoopPause m_fallback;
};

/// A box whose list is made afresh each time it opens: a cable plugged in while the page
/// shows is offered at once.
class FreshListBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    // The page sets this to listDevices, so the items are rebuilt just before the popup shows
    // them.
    std::function<void()> beforeOpening;
    void showPopup() override
    {
        // Left empty, the box behaves like a plain QComboBox.
        if (beforeOpening)
            beforeOpening();
        QComboBox::showPopup();
    }
};

// A right-aligned, vertically centred label placed before a box in the top row; owned by `parent`.
QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignVCenter | Qt::AlignRight);
    return label;
}

} // namespace

// `computerBox` is made elsewhere and is moved into this page's panel, so it shows here and no
// longer in its former parent.
DiveComputerPage::DiveComputerPage(store::TData_Form& dataForm, QComboBox* computerBox, QWidget* parent)
    : RecordPage(Page::DiveComputer, dataForm.DiveComputer_DataSource, QStringLiteral("DiveComputerNavigator"), parent),
      m_data(dataForm), m_computerBox(computerBox)
{
    setObjectName(QStringLiteral("DiveComputerPage"));
    QWidget* panel = form();
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(4, 4, 4, 4);

    auto* row = new QHBoxLayout;
    row->addWidget(caption(QStringLiteral("Computer"), panel));
    // Qt hides a widget when its parent changes, so it is made visible again after the move.
    computerBox->setParent(panel);
    computerBox->setVisible(true);
    computerBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    row->addWidget(computerBox);
    row->addWidget(caption(QStringLiteral("Port"), panel));
    m_portBox = new QComboBox(panel);
    m_portBox->setObjectName(QStringLiteral("ComboBox15"));
    // COM1 to COM8, then LPT1: nine items, which enterPage finds by the text of the configured
    // port.
    for (int n = 1; n <= 8; ++n)
        m_portBox->addItem(QStringLiteral("COM%1").arg(n));
    m_portBox->addItem(QStringLiteral("LPT1"));
    row->addWidget(m_portBox);
    auto* deviceBox = new FreshListBox(panel);
    // After chooseDevice the stored device is listed first, so the rebuild on opening keeps it as
    // the shown item.
    deviceBox->beforeOpening = [this] { listDevices(); };
    m_deviceBox = deviceBox;
    m_deviceBox->setObjectName(QStringLiteral("PortDeviceBox"));
    m_deviceBox->setToolTip(QStringLiteral("The device behind the chosen COM port"));
    m_deviceBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_deviceBox->setMaximumWidth(260);
    row->addWidget(m_deviceBox);
    m_download = new QPushButton(QStringLiteral("Download"), panel);
    m_download->setObjectName(QStringLiteral("Button19"));
    m_download->setToolTip(QStringLiteral("Download the dives of the chosen computer on the chosen port"));
    row->addWidget(m_download);
    m_createDiveLog = new QPushButton(QStringLiteral("Create Dive Log"), panel);
    m_createDiveLog->setObjectName(QStringLiteral("Button5"));
    m_createDiveLog->setToolTip(QStringLiteral("Make a dive log entry from the selected record"));
    row->addWidget(m_createDiveLog);
    row->addStretch(1);
    row->addWidget(caption(QStringLiteral("Graph Style"), panel));
    m_styleBox = new QComboBox(panel);
    m_styleBox->setObjectName(QStringLiteral("ComboBox13"));
    m_styleBox->addItems({QStringLiteral("Line"), QStringLiteral("Bar"), QStringLiteral("Area")});
    row->addWidget(m_styleBox);
    column->addLayout(row);

    auto* split = new QSplitter(Qt::Horizontal, panel);
    split->setObjectName(QStringLiteral("DiveComputerSplitter"));
    // Each column is a field name, its heading and its width in pixels.
    m_list = new TableGrid(dataForm.DiveComputer_DataSource,
                           {{QStringLiteral("StartTime"), QStringLiteral("Start"), 150},
                            {QStringLiteral("DiveNumber"), QStringLiteral("Dive"), 40},
                            {QStringLiteral("MaxDepth"), QStringLiteral("Max Depth"), 70},
                            {QStringLiteral("DiveTime"), QStringLiteral("Minutes"), 60}},
                           split);
    m_list->setObjectName(QStringLiteral("DBGrid2"));
    m_list->setToolTip(QStringLiteral("Double Click to go to Dive Log"));
    // The chart with its "Print Graph" button under it, at its right.
    auto* graphSide = new QWidget(split);
    auto* graphColumn = new QVBoxLayout(graphSide);
    graphColumn->setContentsMargins(0, 0, 0, 0);
    m_chart = new ProfileChart(graphSide);
    graphColumn->addWidget(m_chart, 1);
    graphColumn->addWidget(makePrintGraphButton(*m_chart, graphSide), 0, Qt::AlignRight);
    split->addWidget(m_list);
    split->addWidget(graphSide);
    // Only the chart side grows when the splitter widens; 280 and 760 are the starting widths.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({280, 760});
    column->addWidget(split, 1);

    connect(m_computerBox, &QComboBox::textActivated, this,
            [this](const QString& name) {
                // The filter goes through run, then the chart is redrawn because the current
                // record may have changed.
                run([&] { dc::filterByComputer(m_data, name); });
                update_dive_graph();
            });
    // textActivated fires only on a user's choice, so enterPage setting the index does not reach
    // this.
    connect(m_portBox, &QComboBox::textActivated, this, [this](const QString& port) {
        dc::choosePort(port);
        // The device list is rebuilt for the newly chosen port.
        listDevices();
    });
    connect(m_deviceBox, &QComboBox::textActivated, this, &DiveComputerPage::chooseDevice);
    connect(m_styleBox, &QComboBox::textActivated, this, [this](const QString& style) {
        // Any text other than Bar or Area gives the line style.
        m_chart->setStyle(style == QLatin1String("Bar")    ? ProfileChart::Style::Bar
                          : style == QLatin1String("Area") ? ProfileChart::Style::Area
                                                           : ProfileChart::Style::Line);
    });
    connect(m_download, &QPushButton::clicked, this, &DiveComputerPage::download);
    connect(m_createDiveLog, &QPushButton::clicked, this, &DiveComputerPage::createDiveLog);
    // Choosing a dive in the list makes it the current record, so the chart shows it.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // Moving only when the grid's record number differs from the table's keeps a selection
        // that already matches from moving the table again; 0 or less is taken as no row.
        const int chosen = m_list->selectedRecNo();
        if (chosen > 0 && chosen != m_data.DiveComputer_Table.recNo())
            run([this] { m_list->moveTableToSelection(); });
    });
    // The row index is ignored: the command acts on the current record.
    connect(m_list, &TableGrid::rowDoubleClicked, this, [this](int) { run([this] { dc::DBGrid2DblClick(m_data); }); });
    connect(m_chart, &ProfileChart::pointClicked, this, &DiveComputerPage::pointClicked);
}

DiveComputerPage::~DiveComputerPage() = default;

// Without a window the command runs at once, and anything it throws reaches the caller.
void DiveComputerPage::run(const std::function<void()>& command)
{
    if (m_window)
        m_window->runCommand(command);
    else
        command();
}

void DiveComputerPage::enterPage()
{
    // findText gives -1 for a port not in the list, and setCurrentIndex(-1) leaves the box blank.
    const int port = m_portBox->findText(config().downloadPort);
    m_portBox->setCurrentIndex(port);
    // The port box is set before listDevices, and the grid reloaded before the chart is drawn from
    // the current record.
    listDevices();
    m_list->reload();
    update_dive_graph();
}

void DiveComputerPage::listDevices()
{
    const bool printerPort = config().downloadPort == QLatin1String("LPT1");
    const int port = dc::comPortNumber(config().downloadPort);
    m_deviceBox->clear();
    m_deviceBox->setEnabled(port >= 0 || printerPort);
    // A port that is not LPT1 and has no COM number (below 0) leaves the box empty and disabled.
    if (port < 0 && !printerPort)
        return;
    // The device named today comes first, whether present or not, so the box shows it.
    QStringList devices{printerPort ? dc::lptDevicePath() : dc::comDevicePath(port)};
    // For LPT1 the candidates are files and device nodes named parport* in the device folder, made
    // into full paths below; for a COM port presentSerialDevices gives them.
    const QStringList present = printerPort ? QDir(m_deviceFolder).entryList({QStringLiteral("parport*")}, QDir::Files | QDir::System)
                                            : dc::presentSerialDevices(m_deviceFolder);
    for (const QString& found : present) {
        const QString device = printerPort ? QDir(m_deviceFolder).filePath(found) : found;
        // Duplicates are skipped, so the stored device in first place is never repeated.
        if (!devices.contains(device))
            devices << device;
    }
    // The Matrix Master can be tried without one: a computer simulated in the program.
    const dc::ModelInfo* model = dc::modelInfo(config().diveComputerModel);
    // The simulated device is offered for LPT1 and for any model using the MatrixMaster protocol,
    // at most once.
    if ((printerPort || (model && model->protocol == dc::Protocol::MatrixMaster))
        && !devices.contains(dc::simulatedComputerDevice()))
        devices << dc::simulatedComputerDevice();
    m_deviceBox->addItems(devices);
    // Index 0 is the stored device, so the box shows what the port stands for now, not a newly
    // found one.
    m_deviceBox->setCurrentIndex(0);
}

// Stores the picked device as the path behind the current port, then rebuilds the list so that it
// comes first.
void DiveComputerPage::chooseDevice(const QString& device)
{
    const int port = dc::comPortNumber(config().downloadPort);
    // An empty choice changes nothing.
    if (device.isEmpty())
        return;
    if (config().downloadPort == QLatin1String("LPT1")) {
        // When writing fails the old path stays and the message names it; the list is rebuilt
        // either way.
        if (!dc::setLptDevicePath(device))
            ui().message(QStringLiteral("The settings file could not be written, so LPT1 still stands for %1.")
                             .arg(dc::lptDevicePath()),
                         MessageKind::Error);
        listDevices();
        return;
    }
    // Neither LPT1 nor a numbered COM port: there is nothing to store.
    if (port < 0)
        return;
    if (!dc::setComDevicePath(port, device))
        ui().message(QStringLiteral("The settings file could not be written, so %1 still stands for %2.")
                         .arg(config().downloadPort, dc::comDevicePath(port)),
                     MessageKind::Error);
    listDevices();
}

void DiveComputerPage::setControlShown(PageControl control, bool shown)
{
    // Only the Create Dive Log button is handled here; every other control goes to RecordPage.
    if (control == PageControl::CreateDiveLog)
        m_createDiveLog->setVisible(shown);
    else
        RecordPage::setControlShown(control, shown);
}

void DiveComputerPage::update_dive_graph()
{
    TraceScope trace(QStringLiteral("TMain.update_dive_graph"));
    store::Table& t = m_data.DiveComputer_Table;
    // A closed or empty table gives the chart an empty graph, which it draws with default ranges
    // (0 to 1 minute, depth 0 to 10).
    if (!t.isOpen() || t.isEmpty()) {
        m_chart->setGraph({});
        return;
    }
    m_chart->setGraph(dc::buildProfileGraph(t[fld::ComputerType].asInteger(), t[fld::Format].asString(),
                                            t[fld::SampleRate].asInteger(), t[fld::DepthLog].asString(),
                                            t[fld::TempLog].asString()));
}

void DiveComputerPage::download()
{
    // The Download is built from the page's serial port, this pause and the data, then given
    // callbacks into this page and the window before it runs.
    WindowPause pause(m_window);
    dc::Download d{m_port, pause, m_data};
    d.supportAddress = supportMailAddress();
    if (m_window)
        d.showConfiguration = [this] { m_window->showConfiguration(); };
    d.enableDownload = [this](bool on) { m_download->setEnabled(on); };
    d.createDiveLog = [this] { dc::Button5Click(m_data); };
    const dc::ModelInfo* model = dc::modelInfo(config().diveComputerModel);
    // The test window is made once, on first need, as a child of the page; only debug mode with a
    // MatrixMaster model shows it and feeds it.
    if (appState().debugMode && model && model->protocol == dc::Protocol::MatrixMaster) {
        if (!m_testWindow)
            m_testWindow = new PelagicTestWindow(this);
        m_testWindow->begin();
        d.testWindow = [this](const QString& text) { m_testWindow->add(text); };
    }
    {
        // The long-operation scope exists only with a window, and it ends at the closing brace,
        // before the button is re-enabled and the chart is redrawn.
        std::optional<LongOperation> operation;
        if (m_window) {
            operation.emplace(*m_window);
            d.progress = &*operation;
        }
        run([&] { dc::Button19Click(d); });
    }
    // Re-enabled whatever state the download's enableDownload calls left it in.
    m_download->setEnabled(true);
    update_dive_graph();
}

void DiveComputerPage::createDiveLog()
{
    run([this] { dc::Button5Click(m_data); });
}

// A depth point, or a second-series point when the graph has no notes, only puts its description
// in the status bar; a note point opens the bookmark editor only when its label is a bookmark.
void DiveComputerPage::pointClicked(bool depth, int index)
{
    const dc::ProfileGraph& graph = m_chart->graph();
    if (depth || !graph.notes()) {
        ui().setStatus(dc::pointDescription(graph, depth, index));
        return;
    }
    // The index is checked against the second series' size before at() reads it.
    if (index < graph.second.size() && dc::isBookmark(graph.second.at(index).label))
        editBookmark(index);
}

void DiveComputerPage::editBookmark(int index)
{
    const dc::ProfileGraph& graph = m_chart->graph();
    // The input box starts from the bookmark's own text and edits it in place; cancelling leaves
    // the record untouched.
    QString text = dc::bookmarkText(graph.second.at(index).label);
    if (!ui().inputBox(QStringLiteral("Dive Log Bookmark"), QString(), text))
        return;
    // The depth-log line of this note, or -1 when noteLines has no entry for the index.
    const int line = graph.noteLines.value(index, -1);
    // Rewrites DepthLog of the current DiveComputer record with the bookmark and posts it; the
    // chart is then rebuilt from the stored text.
    run([&] {
        store::Table& t = m_data.DiveComputer_Table;
        t.edit();
        t[fld::DepthLog].setAsString(dc::withBookmark(t[fld::DepthLog].asString(), line, text));
        t.post();
    });
    update_dive_graph();
}

// The button is parented to the row of `besides`, and laid out only when that row uses a box
// layout.
QPushButton* addGraphButton(QPushButton* besides, const QString& objectName)
{
    QWidget* row = besides->parentWidget();
    auto* button = new QPushButton(QStringLiteral("Graph"), row);
    button->setObjectName(objectName);
    button->setToolTip(QStringLiteral("Show the dive computer profile of this dive"));
    if (auto* layout = qobject_cast<QBoxLayout*>(row->layout())) {
        const int at = layout->indexOf(besides);
        // When `besides` is not in the layout, indexOf gives -1 and the button goes first, at
        // index 0.
        layout->insertWidget(at + 1, button);
    }
    return button;
}

} // namespace zaf::gui
