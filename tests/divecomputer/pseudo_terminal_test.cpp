// The port and the downloads over a real pseudo-terminal, against the simulator processes.
// These run in real time: each Suunto download takes some seconds of the protocol's waits.
#include "divecomputer/com_port.h"
#include "divecomputer/dive_computer_record.h"
#include "divecomputer/download.h"

#include "core/ini_settings.h"
#include "simulator_process.h"
#include "store/field_names.h"
#include "store/store_rules_fixture.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>

namespace zaf::test {
namespace {

namespace dc = divecomputer;
namespace fld = store::fld;

/// Points "COM4" at a device through the settings file, as a diver would.
void pointPort(const QString& device)
{
    // Makes COM4 the download port and points it at the device through the settings file; a failed
    // save ends only this helper, since ASSERT_TRUE returns from the void function it is in.
    IniFile ini(quorvaneIniPath());
    ini.load();
    ini.setValue(QString::fromLatin1(dc::kSerialPortsSection), QStringLiteral("COM4"), device);
    ASSERT_TRUE(ini.save());
    config().downloadPort = QStringLiteral("COM4");
}

// Each test starts from a fresh store; download() builds a new Download over the same real port,
// with an event loop pause for the protocol's waits.
class PseudoTerminalTest : public StoreRulesTest {
protected:

    int storedDives()
    {
        // Refreshed first so rows the download wrote since the last read are counted.
        data.DiveComputer_Table.refresh();
        return data.DiveComputer_Table.recordCount();
    }
    dc::Download download() { return dc::Download{port, pause, data}; }

    dc::TComPort port;
    dc::EventLoopPause pause;
};

TEST_F(PseudoTerminalTest, PortCarriesRawBytesAndIsHeldAlone)
{
    int master = -1, slave = -1;
    // The port opens the slave end as its serial line; the test reads and writes the master end as
    // the dive computer would.
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    pointPort(QString::fromLocal8Bit(::ttyname(slave)));
    // Port 3 is COM4, as COM8 is 7, so the device path comes from the settings entry pointPort
    // wrote.
    port.settings().Port = 3;
    EXPECT_EQ(port.devicePath(), QString::fromLocal8Bit(::ttyname(slave)));
    port.open();
    EXPECT_EQ(port.inputCount(), 0);
    EXPECT_TRUE(port.read(0, true).isEmpty());
    port.setDtr(true); // a pseudo-terminal has no modem lines: nothing happens
    port.setRts(false);
    EXPECT_FALSE(port.dsr());

    // Every byte value passes, zero, line ends and the flow control bytes included.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // The bytes are gathered in up to 50 polls of 100 ms, as the pseudo-terminal may hand them
    // over in pieces.
    EXPECT_EQ(port.write(all, true), 256);
    QByteArray seen;
    for (int tries = 0; tries < 50 && seen.size() < 256; ++tries) {
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, 100) > 0) {
            char buffer[512];
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n > 0)
                seen.append(buffer, n);
        }
    }
    EXPECT_EQ(seen, all);
    ASSERT_EQ(::write(master, all.constData(), size_t(all.size())), 256);
    // Waits up to 50 rounds of 10 ms for the port to count all 256 bytes before reading them.
    for (int tries = 0; tries < 50 && port.inputCount() < 256; ++tries)
        ::usleep(10000);
    EXPECT_EQ(port.inputCount(), 256);
    EXPECT_EQ(port.read(300, true), all);

    // A second opener of the same line is refused while this one holds it.
    dc::TComPort second;
    second.setDevicePath(port.devicePath());
    try {
        second.open();
        ADD_FAILURE() << "a second open succeeded";
    } catch (const dc::EComPort& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Unable to open com port: "))) << e.message().toStdString();
    }
    EXPECT_FALSE(second.isOpen());
    port.close();
    port.close(); // closing a closed port does nothing
    // Once the first holder has closed, the same line opens for the second.
    second.open();
    EXPECT_TRUE(second.isOpen());
    second.close();
    ::close(slave);
    ::close(master);
}

TEST_F(PseudoTerminalTest, MissingDeviceCannotBeOpened)
{
    port.setDevicePath(home.path() + QStringLiteral("/no-such-tty"));
    try {
        port.open();
        ADD_FAILURE() << "opened a missing device";
    } catch (const dc::EComPort& e) {
        // The number after the colon is the system error, 2, the code for a file that does not
        // exist.
        EXPECT_EQ(e.message(), QStringLiteral("Unable to open com port: 2"));
    }
    EXPECT_FALSE(port.isOpen());
    // A port that never opened throws on use instead of reporting no input.
    EXPECT_THROW(port.inputCount(), dc::EComPort);
}

TEST_F(PseudoTerminalTest, DefaultDevicesAreUsbCablesThenBuiltInPorts)
{
    // Numbers 0 to 3 are USB cables and 4 to 7 the built-in ports; a COM name maps to one less
    // than its number, and COM9 or a name that is no COM port gets -1.
    EXPECT_EQ(dc::comDevicePath(0), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(dc::comDevicePath(3), QStringLiteral("/dev/ttyUSB3"));
    EXPECT_EQ(dc::comDevicePath(4), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(dc::comDevicePath(7), QStringLiteral("/dev/ttyS3"));
    EXPECT_EQ(dc::comPortNumber(QStringLiteral("COM8")), 7);
    EXPECT_EQ(dc::comPortNumber(QStringLiteral("COM9")), -1);
    EXPECT_EQ(dc::comPortNumber(QStringLiteral("LPT1")), -1);
}

TEST_F(PseudoTerminalTest, CobraDownloadEndToEnd)
{
    SimulatorProcess simulator(QStringLiteral("suunto_sim.py"), {});
    ASSERT_FALSE(simulator.path().isEmpty());
    pointPort(simulator.path());
    dc::Download d = download();
    // The simulator holds dives 11 and 12; the first run stores both and shows the completion
    // message.
    dc::process_Cobra_data(d, QStringLiteral("Cobra"));
    EXPECT_EQ(ui.messages, QStringList{"Download Complete.  Now select the record and press the \"Create Dive Log "
                                       "from Data\" button to create your dive log."});
    ASSERT_EQ(storedDives(), 2);
    store::Table& t = data.DiveComputer_Table;
    ASSERT_TRUE(t.locate({QStringLiteral("DiveNumber")}, {11}));
    // The dive that starts with an event, on an ice-cold day.
    const QStringList lines = dc::profileLines(t[fld::DepthLog].asString());
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.at(1), QStringLiteral("8  |125"));
    EXPECT_NEAR(t[fld::MinTemp].asFloat(), 30.2, 1e-9); // -1 °C
    EXPECT_NEAR(t[fld::AirTemp].asFloat(), 28.4, 1e-9); // -2 °C
    EXPECT_EQ(t[fld::PercentO2].asInteger(), 0);
    // The stamp opens with the type, 02, and the simulator's identification.
    EXPECT_TRUE(t[fld::DiveStamp].asString().startsWith(QStringLiteral("0200003257")));
    ASSERT_TRUE(t.locate({QStringLiteral("DiveNumber")}, {12}));
    EXPECT_EQ(t[fld::PercentO2].asInteger(), 32);
    EXPECT_EQ(t[fld::SampleRate].asInteger(), 20);
    EXPECT_EQ(t[fld::SurfaceInterval].asInteger(), 90);

    ui.messages.clear();
    // Both dives are already stored, so the second run finds nothing new and the count stays at 2.
    dc::process_Cobra_data(d, QStringLiteral("Cobra"));
    EXPECT_EQ(ui.messages.join('|').toStdString(), "No data was downloaded.  Either there was an error or there are no new dives "
                                       "logged in the dive computer.");
    EXPECT_EQ(storedDives(), 2);
}

TEST_F(PseudoTerminalTest, CobraDownloadThroughAnEchoingCable)
{
    // With --echo the line sends back what the download writes, and the download must still store
    // both dives.
    SimulatorProcess simulator(QStringLiteral("suunto_sim.py"), {QStringLiteral("--echo")});
    ASSERT_FALSE(simulator.path().isEmpty());
    pointPort(simulator.path());
    dc::Download d = download();
    // The Vyper name goes through the same Cobra download.
    dc::process_Cobra_data(d, QStringLiteral("Vyper"));
    EXPECT_EQ(ui.messages, QStringList{"Download Complete.  Now select the record and press the \"Create Dive Log "
                                       "from Data\" button to create your dive log."});
    EXPECT_EQ(storedDives(), 2);
}

TEST_F(PseudoTerminalTest, APortThatCannotBeOpenedSaysWhy)
{
    int master = -1, slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    const QString held = QString::fromLocal8Bit(::ttyname(slave));
    dc::TComPort holder; // another program's hold on the line
    holder.setDevicePath(held);
    holder.open();
    const QString missing = home.path() + QStringLiteral("/no-such-tty");
    // For a missing device and for one another port holds, both downloads give the same message,
    // naming COM4 and the device behind it with \r between sentences, and nothing is stored.
    const struct {
        QString device;
        QString message;
    } cases[] = {
        {missing, QStringLiteral("COM4 (%1) is not present.\rPlug in the dive computer's cable, or pick the device "
                                 "behind COM4 beside the Port box on the Dive Computer page.").arg(missing)},
        {held, QStringLiteral("COM4 (%1) is in use by another program.\rClose the program that holds it, then try "
                              "again.").arg(held)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device.toStdString());
        pointPort(c.device);
        ui.messages.clear();
        dc::Download d = download();
        dc::process_Cobra_data(d, QStringLiteral("Cobra"));
        EXPECT_EQ(ui.messages, QStringList{c.message});
        ui.messages.clear();
        dc::process_ha_data(d);
        EXPECT_EQ(ui.messages, QStringList{c.message});
    }
    EXPECT_EQ(storedDives(), 0);
    holder.close();
    ::close(slave);
    ::close(master);
}

TEST_F(PseudoTerminalTest, SpyderDownloadEndToEnd)
{
    // The --id bytes 12, 34, 56 and 78 show up in the stamp as 12345678 after the Spyder's type
    // 04.
    SimulatorProcess simulator(QStringLiteral("suunto_sim.py"), {QStringLiteral("--spyder"), QStringLiteral("--id"),
                                                                  QStringLiteral("12,34,56,78")});
    ASSERT_FALSE(simulator.path().isEmpty());
    pointPort(simulator.path());
    dc::Download d = download();
    dc::process_Spyder_data(d);
    ASSERT_EQ(storedDives(), 2) << ui.messages.join('|').toStdString();
    store::Table& t = data.DiveComputer_Table;
    ASSERT_TRUE(t.locate({QStringLiteral("DiveNumber")}, {12}));
    EXPECT_EQ(t[fld::ComputerType].asInteger(), 4);
    EXPECT_TRUE(t[fld::DiveStamp].asString().startsWith(QStringLiteral("0412345678")));
    // The Spyder's layout holds no tank pressure, so the end pressure stays null.
    EXPECT_TRUE(t[fld::EndPressure].isNull());
}

TEST_F(PseudoTerminalTest, ASimulatorThatFallsSilentMidDiveLeavesNoHalfDive)
{
    // The simulator goes silent inside a dive; the diver is told it stopped answering and that one
    // dive was damaged, and only dive 12, which came whole, is stored.
    SimulatorProcess simulator(QStringLiteral("suunto_sim.py"), {QStringLiteral("--stop-in-dive"), QStringLiteral("1")});
    ASSERT_FALSE(simulator.path().isEmpty());
    pointPort(simulator.path());
    dc::Download d = download();
    dc::process_Cobra_data(d, QStringLiteral("Stinger"));
    ASSERT_EQ(ui.messages.size(), 3);
    EXPECT_TRUE(ui.messages.at(0).startsWith(QStringLiteral("The dive computer stopped answering.")));
    EXPECT_TRUE(ui.messages.at(1).startsWith(QStringLiteral("1 dive arrived damaged and was not stored;")));
    ASSERT_EQ(storedDives(), 1);
    EXPECT_EQ(data.DiveComputer_Table[fld::DiveNumber].asInteger(), 12);
    EXPECT_EQ(data.DiveComputer_Table[fld::ComputerType].asInteger(), 6);
}

TEST_F(PseudoTerminalTest, HyperAqualandDownloadEndToEnd)
{
    SimulatorProcess simulator(QStringLiteral("aqualand_sim.py"), {QStringLiteral("--metric")});
    ASSERT_FALSE(simulator.path().isEmpty());
    pointPort(simulator.path());
    dc::Download d = download();
    ui.answers = {Answer::No};
    dc::process_ha_data(d);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join('|').toStdString();
    ASSERT_EQ(storedDives(), 1);
    store::Table& t = data.DiveComputer_Table;
    EXPECT_EQ(t[fld::Format].asString(), QStringLiteral("AD"));
    // The stamp is the type, 01, followed by the dive's date.
    EXPECT_EQ(t[fld::DiveStamp].asString(), QStringLiteral("0120240314"));
    EXPECT_DOUBLE_EQ(t[fld::MaxDepth].asFloat(), 18.5);
    EXPECT_DOUBLE_EQ(t[fld::MaxTemp].asFloat(), 23.1);
    EXPECT_DOUBLE_EQ(t[fld::MinTemp].asFloat(), 21.9) << t[fld::TempLog].asString().toStdString();
    EXPECT_EQ(dc::profileLines(t[fld::DepthLog].asString()).size(), 17); // 18 samples, one of them 0

    ui.messages.clear();
    // The same dive downloaded again is refused with a message, and the count stays at 1.
    dc::process_ha_data(d);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages.at(0).startsWith(QStringLiteral("This dive was already downloaded.")));
    EXPECT_EQ(storedDives(), 1);
}

} // namespace
} // namespace zaf::test
