/*
 * Tests the dive computer page of the main window on a started program with a diver logged in,
 * shown at a fixed size. store() appends raw dive computer records in one bulk write. The cases
 * then open the page, move the dive computer table's cursor, and check several parts of the page:
 * the profile chart and its notes, the style box, the buttons to and from the dive log, the port
 * and device boxes against a folder of device files and the settings file, and a download from a
 * simulated computer with and without debug mode.
 */
#include "core/dive_computer_models.h"
#include "core/ini_settings.h"
#include "divecomputer/com_port.h"
#include "divecomputer/dive_computer_record.h"
#include "store/field_names.h"
#include "ui/divecomputer/dive_computer_page.h"
#include "ui/divecomputer/pelagic_test_window.h"
#include "ui/divecomputer/profile_chart.h"
#include "core/app_state.h"
#include "core/cancel_flag.h"
#include "divecomputer/matrix_master_simulator.h"
#include "divecomputer/printer_port_line.h"
#include "ui/widgets/table_grid.h"
#include "ui_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QItemSelectionModel>
#include <QPushButton>

namespace zaf::test {
namespace {

namespace dc = divecomputer;
namespace fld = store::fld;

class DiveComputerPageTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        start();
        logInJo();
        main->resize(1100, 760);
        main->show();
        login->hide();
        main->setEnabled(true); // as a login leaves it
        // Lets the show and resize events run before a case reads sizes or widgets.
        QCoreApplication::processEvents();
    }

    void store(const dc::DiveComputerRecord& r)
    {
        // The append runs inside bulkWrite, and the assertion fails the test when it reports
        // failure.
        data->bulkWrite([&] { ASSERT_TRUE(dc::appendDiveComputerRecord(*data, r)); });
    }

    static dc::DiveComputerRecord suunto()
    {
        dc::DiveComputerRecord r;
        r.diveStamp = QStringLiteral("0200003257453600");
        r.computerType = 2;
        r.format = QStringLiteral("0");
        r.diveNumber = 4;
        r.startTime = 45360.4;
        r.endTime = 45360.42;
        // With 20 seconds per sample, the third sample (index 2) is at 40 s, 0.666… minutes, as
        // the status text below shows.
        r.sampleRate = 20;
        r.percentO2 = 32;
        r.maxDepth = 30;
        // Five lines give five depth points; the notes on the second and fourth lines are the
        // codes the chart shows as its two labels, in log order.
        r.depthLog = QStringLiteral("0  |\r\n10  |125\r\n30  |\r\n20  |  124\r\n0  |");
        return r;
    }

    gui::ProfileChart* chart() { return widget<gui::ProfileChart>(main.get(), "Chart1"); }
};

TEST_F(DiveComputerPageTest, ShowsTheCurrentRecordsProfileWithItsNotes)
{
    store(suunto());
    main->showPage(Page::DiveComputer);
    data->DiveComputer_Table.first();
    QCoreApplication::processEvents();
    gui::ProfileChart* c = chart();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->chart()->title(), QStringLiteral("Suunto Cobra Dive Log Graph"));
    EXPECT_EQ(c->graph().depth.size(), 5);
    EXPECT_EQ(c->shownLabels(), (QStringList{"Surfaced,", "Bookmark"}));
    EXPECT_EQ(c->chart()->series().size(), 2);

    // A click on a depth point tells its depth and time; one on the bookmark opens its editor.
    Q_EMIT c->pointClicked(true, 2);
    // Index 2 is the third sample: depth 30 at 2 × 20 s = 40 s, printed in minutes at full
    // precision.
    EXPECT_EQ(ui.statuses.last(), QStringLiteral("Depth 30 at 0.666666666666667 Minutes"));
    ui.inputs = {QStringLiteral("  wreck  ")};
    // The second label is the bookmark; the typed note is trimmed and replaces the note on the
    // fourth log line as "Bookmark: …", which refresh() then reads back from the store.
    Q_EMIT c->pointClicked(false, 1);
    EXPECT_EQ(ui.prompts.size(), 1);
    data->DiveComputer_Table.refresh();
    EXPECT_EQ(data->DiveComputer_Table[fld::DepthLog].asString(),
              QStringLiteral("0  |\r\n10  |125\r\n30  |\r\n20  |  Bookmark: wreck\r\n0  |"));
    EXPECT_EQ(c->shownLabels(), (QStringList{"Surfaced,", "Bookmark: wreck"}));
}

TEST_F(DiveComputerPageTest, ChoosingADiveInTheListDrawsIt)
{
    dc::DiveComputerRecord watch;
    watch.diveStamp = QStringLiteral("0120240315");
    watch.computerType = 1;
    watch.format = QStringLiteral("A6");
    watch.startTime = 45361.5; // after the Suunto dive: second in date order
    // The 999 sample is left out, so four lines give three depth points, and two temperature lines
    // give the second series.
    watch.depthLog = QStringLiteral("5\r\n12\r\n999\r\n20");
    watch.tempLog = QStringLiteral("78\r\n75");
    store(suunto());
    store(watch);
    main->showPage(Page::DiveComputer);
    data->DiveComputer_Table.first();
    QCoreApplication::processEvents();
    auto* list = widget<gui::TableGrid>(main.get(), "DBGrid2");
    ASSERT_NE(list, nullptr);
    // Row 1 is the second dive in date order; making it current moves the table's cursor to it.
    list->selectionModel()->setCurrentIndex(list->model()->index(1, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QCoreApplication::processEvents();
    EXPECT_EQ(data->DiveComputer_Table[fld::DiveStamp].asString(), QStringLiteral("0120240315"));
    EXPECT_EQ(chart()->chart()->title(), QStringLiteral("Citizen HyperAqualand Dive Log Graph"));
    EXPECT_EQ(chart()->graph().depth.size(), 3); // the missing sample leaves a gap
    EXPECT_EQ(chart()->graph().second.size(), 2);
}

TEST_F(DiveComputerPageTest, StyleBoxAndDoubleClickChangeTheLook)
{
    store(suunto());
    main->showPage(Page::DiveComputer);
    gui::ProfileChart* c = chart();
    ASSERT_NE(c, nullptr);
    auto* style = widget<QComboBox>(main.get(), "ComboBox13");
    ASSERT_NE(style, nullptr);
    // Each style is chosen as a user would, and every style must still draw all five samples.
    for (const auto& [name, kind] : {std::pair{"Area", gui::ProfileChart::Style::Area},
                                     std::pair{"Bar", gui::ProfileChart::Style::Bar},
                                     std::pair{"Line", gui::ProfileChart::Style::Line}}) {
        style->setCurrentText(QString::fromLatin1(name));
        Q_EMIT style->textActivated(QString::fromLatin1(name));
        EXPECT_EQ(c->style(), kind);
        EXPECT_EQ(c->graph().depth.size(), 5); // the same dive in every style
    }
    EXPECT_EQ(c->toolTip(), QStringLiteral("Double click for 2D view"));
    // The tooltip names the view a double-click would switch to, so it flips with the raised
    // state.
    c->setRaised(false);
    EXPECT_EQ(c->toolTip(), QStringLiteral("Double click for 3D view"));
}

TEST_F(DiveComputerPageTest, GraphButtonAndCreateDiveLogGoBothWays)
{
    store::Table& divers = data->Divers_Table;
    divers.append();
    divers[fld::DiverName].setAsString(QStringLiteral("Jo"));
    divers.post();
    store(suunto());
    main->showPage(Page::DiveComputer);
    data->DiveComputer_Table.first();
    QCoreApplication::processEvents();
    auto* create = widget<QPushButton>(main.get(), "Button5");
    ASSERT_NE(create, nullptr);
    EXPECT_TRUE(create->isVisibleTo(main.get()));
    // The new dive log takes the record's stamp, and its 32% oxygen gives Nitrox as the gas.
    create->click();
    EXPECT_EQ(main->currentPage(), Page::DiveLog) << ui.messages.join('|').toStdString();
    EXPECT_EQ(data->DiveLog_Table[fld::Gas].asString(), QStringLiteral("Nitrox"));
    EXPECT_EQ(data->DiveLog_Table[fld::DiveStamp].asString(), QStringLiteral("0200003257453600"));

    // Button9 leads back to the dive computer page on the same record.
    click(main.get(), "Button9");
    EXPECT_EQ(main->currentPage(), Page::DiveComputer);
    EXPECT_EQ(data->DiveComputer_Table[fld::DiveNumber].asInteger(), 4);
}

TEST_F(DiveComputerPageTest, PortBoxShowsAndSetsTheConfiguredPort)
{
    // Set before the page is shown, so the box reads it on first display.
    config().downloadPort = QStringLiteral("COM5");
    main->showPage(Page::DiveComputer);
    auto* port = widget<QComboBox>(main.get(), "ComboBox15");
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->currentText(), QStringLiteral("COM5"));
    port->setCurrentText(QStringLiteral("COM2"));
    // textActivated is emitted only on user choice, not by setCurrentText, so the test emits it to
    // run the page's handler.
    Q_EMIT port->textActivated(QStringLiteral("COM2"));
    EXPECT_EQ(config().downloadPort, QStringLiteral("COM2"));
}

TEST_F(DiveComputerPageTest, DeviceBoxPicksTheDeviceBehindThePort)
{
    // A /dev of its own: one cable under its lasting name, others by number, and a built-in
    // port that is no cable.
    QTemporaryDir dev;
    ASSERT_TRUE(QDir(dev.path()).mkpath(QStringLiteral("serial/by-id")));
    // Empty files named as devices give the page a folder to list.
    for (const char* name : {"ttyUSB0", "ttyUSB10", "ttyUSB2", "ttyACM0", "ttyS0"}) {
        QFile f(dev.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString byId = dev.filePath(QStringLiteral("serial/by-id/usb-Cable_A-if00-port0"));
    // A relative link, as the system's by-id entries are, pointing at ttyUSB0.
    ASSERT_TRUE(QFile::link(QStringLiteral("../../ttyUSB0"), byId));

    config().downloadPort = QStringLiteral("COM2");
    auto* page = widget<gui::DiveComputerPage>(main.get(), "DiveComputerPage");
    ASSERT_NE(page, nullptr);
    // Set before showing the page, so the list is built from this folder.
    page->setDeviceFolder(dev.path());
    main->showPage(Page::DiveComputer);
    auto* devices = widget<QComboBox>(main.get(), "PortDeviceBox");
    ASSERT_NE(devices, nullptr);
    QStringList listed;
    for (int i = 0; i < devices->count(); ++i)
        listed << devices->itemText(i);
    // The port's default device comes first even though the folder lacks it, then the by-id name,
    // then the numbered devices with numbers ordered by value (USB2 before USB10); ttyS0 is not
    // listed.
    EXPECT_EQ(listed, (QStringList{"/dev/ttyUSB1", byId, dev.filePath("ttyACM0"), dev.filePath("ttyUSB0"),
                                   dev.filePath("ttyUSB2"), dev.filePath("ttyUSB10")}));
    EXPECT_EQ(devices->currentText(), QStringLiteral("/dev/ttyUSB1"));

    // The choice goes to the settings file, where the download finds it.
    Q_EMIT devices->textActivated(byId);
    // COM2 is index 1, as ports are counted from zero.
    EXPECT_EQ(dc::comDevicePath(1), byId);
    IniFile ini(quorvaneIniPath());
    ASSERT_TRUE(ini.load());
    EXPECT_EQ(ini.value(QStringLiteral("Serial Ports"), QStringLiteral("COM2")), byId);
    EXPECT_EQ(devices->currentText(), byId);

    // Another port shows its own device; the printer port its parallel-port devices and
    // the simulated computer, whose choice goes to the settings file as well.
    auto* port = widget<QComboBox>(main.get(), "ComboBox15");
    ASSERT_NE(port, nullptr);
    Q_EMIT port->textActivated(QStringLiteral("COM6"));
    EXPECT_EQ(devices->currentText(), QStringLiteral("/dev/ttyS1"));
    // Created before LPT1 is chosen, so it appears in that port's list.
    QFile(dev.filePath("parport1")).open(QIODevice::WriteOnly);
    Q_EMIT port->textActivated(QStringLiteral("LPT1"));
    EXPECT_TRUE(devices->isEnabled());
    listed.clear();
    for (int i = 0; i < devices->count(); ++i)
        listed << devices->itemText(i);
    EXPECT_EQ(listed, (QStringList{"/dev/parport0", dev.filePath("parport1"), "simulated"}));
    Q_EMIT devices->textActivated(QStringLiteral("simulated"));
    EXPECT_EQ(dc::lptDevicePath(), QStringLiteral("simulated"));
}

TEST_F(DiveComputerPageTest, DownloadOfASimulatedMatrixMasterStoresItsDives)
{
    config().diveComputerModel = int(dc::Model::MatrixMaster);
    config().downloadPort = QStringLiteral("COM1");
    // COM1 is index 0; pointing it at the simulated device makes the download talk to the
    // simulator.
    ASSERT_TRUE(dc::setComDevicePath(0, dc::simulatedComputerDevice()));
    const QString hold = QStringLiteral("Hold down the button on the dive computer until EA is displayed then click \"OK\"");
    main->showPage(Page::DiveComputer);

    // In debug mode the test window shows every half-byte read: the first page is all
    // zeros. Cancel ends the download there, with nothing stored.
    appState().debugMode = true;
    gui::PelagicTestWindow* testWindow = nullptr;
    // The hook runs each time the download lets events run: it finds the test window once it
    // exists and sets the cancel flag after more than 200 characters, that is, after the first
    // page.
    ui.onProcessEvents = [&] {
        if (!testWindow)
            testWindow = main->findChild<gui::PelagicTestWindow*>(QStringLiteral("PelagicTestWindow"));
        if (testWindow && testWindow->text().size() > 200)
            setCancel(true);
    };
    click(main.get(), "Button19");
    // Cleared so the second download below runs to its end.
    ui.onProcessEvents = {};
    EXPECT_EQ(ui.messages, QStringList{hold});
    EXPECT_EQ(data->DiveComputer_Table.recordCount(), 0);
    ASSERT_NE(testWindow, nullptr);
    EXPECT_TRUE(testWindow->isVisible());
    // Sixteen zero half-bytes followed by two more open the shown text.
    EXPECT_TRUE(testWindow->text().startsWith(QStringLiteral("0 ").repeated(16) + QStringLiteral("0 0 ")));

    appState().debugMode = false;
    ui.messages.clear();
    click(main.get(), "Button19");
    EXPECT_EQ(ui.messages,
              (QStringList{hold, "Download Complete.  Now select the record and press the \"Create Dive Log from "
                                 "Data\" button to create your dive log."}));
    // Without debug mode and the cancelling hook, the whole download stores the simulator's three
    // dives.
    EXPECT_EQ(data->DiveComputer_Table.recordCount(), 3);
    auto* download = widget<QPushButton>(main.get(), "Button19");
    ASSERT_NE(download, nullptr);
    // The download button is enabled again once the download ends.
    EXPECT_TRUE(download->isEnabled());
}

} // namespace
} // namespace zaf::test
