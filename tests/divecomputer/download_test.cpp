// The downloads run in process against a computer simulated in virtual time.
#include "divecomputer/download.h"
#include "divecomputer/hyper_aqualand.h"
#include "divecomputer/com_port.h"
#include "divecomputer/matrix_master_simulator.h"
#include "divecomputer/printer_port_line.h"

#include "core/cancel_flag.h"
#include "core/dive_computer_models.h"
#include "core/progress.h"
#include "core/trace.h"
#include "fake_computer.h"
#include "store/field_names.h"
#include "store/store_rules_fixture.h"

#include <cerrno>

namespace zaf::test {
namespace {

namespace dc = divecomputer;
namespace fld = store::fld;

// Shown after a download that stored at least one dive.
const QString kComplete = QStringLiteral("Download Complete.  Now select the record and press the \"Create Dive Log "
                                         "from Data\" button to create your dive log.");
// Differs from the message below only in saying "new". One routine reports that no new dives were
// found, the other that no dives were found.
const QString kCobraNoData = QStringLiteral(
    "No data was downloaded.  Either there was an error or there are no new dives logged in the dive computer.");
const QString kSpyderNoData = QStringLiteral(
    "No data was downloaded.  Either there was an error or there are no dives logged in the dive computer.");

/// Keeps what a download tells its progress, in order.
struct RecordingProgress : Progress {
    // Every text in the order it was set.
    QStringList texts;
    QList<QPair<qint64, qint64>> counts;
    void setText(const QString& text) override { texts << text; }
    // Each pair is (done, total); the tests expect a total of 0 while the total is not yet known.
    void setCount(qint64 done, qint64 total) override { counts.append({done, total}); }
};

// Every dive gets the same profile, so dives differ only in their number and day.
SuuntoDiveBytes diveNumbered(int number, int day)
{
    SuuntoDiveBytes d;
    d.number = number;
    d.day = day;
    d.profile = {10, 20, 123, 246, 236};
    return d;
}

class DownloadTest : public StoreRulesTest {
protected:
    void SetUp() override
    {
        StoreRulesTest::SetUp();
        // COM3 is the port every test expects unless it sets another.
        config().downloadPort = QStringLiteral("COM3");
        // The fake line passes each command to the simulated device and returns its reply.
        line.answer = [this](const QByteArray& command) { return suunto(command); };
    }

    // The same fake fills both of the first two Download arguments, and the store is the
    // fixture's.
    dc::Download download() { return dc::Download{line, line, data}; }

    int storedDives()
    {
        store::Table& t = data.DiveComputer_Table;
        // Refreshed before counting, so rows written by the download are seen.
        t.refresh();
        return t.recordCount();
    }

    FakeComputer line;
    // Two dives, numbered 12 and 11, listed newest first.
    SuuntoDevice suunto{{diveNumbered(12, 9), diveNumbered(11, 8)}};
};

TEST_F(DownloadTest, CobraStoresEveryDiveOnceAndSaysSo)
{
    // Debug mode lets trace messages through. The writer keeps only those of one procedure, so the
    // expected list is exact.
    appState().debugMode = true;
    QStringList trace;
    setTraceWriter([&trace](const QString& procedure, const QString& message) {
        if (procedure == QLatin1String("TMain.process_Cobra_data"))
            trace << message;
    });
    dc::Download d = download();
    dc::process_Cobra_data(d, QStringLiteral("Vyper"));
    EXPECT_EQ(ui.messages, QStringList{kComplete});
    ASSERT_EQ(storedDives(), 2);
    // Three dive requests are logged but only two dives are downloaded.
    EXPECT_EQ(trace, (QStringList{"Enter", "Port Open", "Begin Get ID", "Got ID", "Getting dive", "Getting dive",
                                  "Getting dive", "Dives downloaded =1", "Dives downloaded =2", "Exit"}));
    EXPECT_EQ(view.shownPages.last(), Page::DiveComputer);
    // Odd parity at 2400 baud, both lines driven.
    EXPECT_EQ(line.settings().Baud, dc::BaudRate::br2400);
    EXPECT_EQ(line.settings().Parity.Bits, dc::ParityBits::prOdd);
    // COM3 becomes port index 2, the same index setComDevicePath takes for COM3 further down.
    EXPECT_EQ(line.settings().Port, 2);
    // The commands are compared byte for byte, in the order they were sent.
    EXPECT_EQ(line.commands.at(0), QByteArray::fromHex("05001E0E15"));
    EXPECT_EQ(line.commands.at(1), QByteArray::fromHex("08A5AD"));
    EXPECT_EQ(line.commands.at(2), QByteArray::fromHex("09A5AC"));
    // The port is closed again when the download ends.
    EXPECT_FALSE(line.isOpen());

    store::Table& t = data.DiveComputer_Table;
    // The row is found by dive number; the stored computer type is 3 for this call.
    ASSERT_TRUE(t.locate({QStringLiteral("DiveNumber")}, {12}));
    EXPECT_EQ(t[fld::ComputerType].asInteger(), 3);
    EXPECT_EQ(t[fld::Format].asString(), QStringLiteral("0"));
    EXPECT_TRUE(t[fld::DiveStamp].asString().startsWith(QStringLiteral("020000325745360")));
    // The depth log has one CRLF-separated row per sample.
    EXPECT_EQ(t[fld::DepthLog].asString(), QStringLiteral("0  |\r\n10  |\r\n30  |\r\n20  |  123\r\n0  |\r\n0  |"));
    EXPECT_EQ(t[fld::OwnerName].asString(), QStringLiteral("Jo"));
    EXPECT_EQ(t[fld::OwnerEmail].asString(), QStringLiteral("jo@example.org"));
    // A fresh download is not marked as copied to the server.
    EXPECT_FALSE(t[fld::CopyOnServer].asBoolean());
    EXPECT_TRUE(t[fld::TempLog].asString().isEmpty());

    ui.messages.clear();
    // A second run on the same device stores nothing more and says no data came, so dives already
    // stored are skipped.
    dc::process_Cobra_data(d, QStringLiteral("Vyper"));
    EXPECT_EQ(ui.messages, QStringList{kCobraNoData});
    EXPECT_EQ(storedDives(), 2);
}

TEST_F(DownloadTest, SpyderReadsItsOwnIdentificationAndLayout)
{
    // The other layout and a different identification reply, which the stamp below starts from.
    suunto.spyder = true;
    suunto.id = QByteArray::fromHex("0C22384E");
    dc::Download d = download();
    dc::process_Spyder_data(d);
    EXPECT_EQ(ui.messages, QStringList{kComplete});
    EXPECT_EQ(line.commands.at(0), QByteArray::fromHex("0500161605"));
    store::Table& t = data.DiveComputer_Table;
    ASSERT_TRUE(t.locate({QStringLiteral("DiveNumber")}, {11}));
    EXPECT_EQ(t[fld::ComputerType].asInteger(), 4);
    EXPECT_TRUE(t[fld::DiveStamp].asString().startsWith(QStringLiteral("0412345678")));
    // This layout stores no maximum temperature, so the field stays null.
    EXPECT_TRUE(t[fld::MaxTemp].isNull());

    ui.messages.clear();
    dc::process_Spyder_data(d);
    // A repeat run reports the other no-data wording.
    EXPECT_EQ(ui.messages, QStringList{kSpyderNoData});
}

TEST_F(DownloadTest, MetricDiverStoresMeters)
{
    // A diver with Format 1 makes the download store metric values.
    addRecord(data.Divers_Table, {{QStringLiteral("DiverName"), QStringLiteral("Jo")}, {QStringLiteral("Format"), "1"}});
    dc::Download d = download();
    dc::process_Cobra_data(d, QStringLiteral("Cobra"));
    store::Table& t = data.DiveComputer_Table;
    ASSERT_TRUE(t.locate({QStringLiteral("DiveNumber")}, {12}));
    EXPECT_EQ(t[fld::Format].asString(), QStringLiteral("1"));
    // The deepest profile depth is 30 feet (the 30 in the imperial depth log), and 30 × 0.3048
    // gives 9.144 metres.
    EXPECT_DOUBLE_EQ(t[fld::MaxDepth].asFloat(), 9.144);
    EXPECT_DOUBLE_EQ(t[fld::StartPressure].asFloat(), 200);
}

TEST_F(DownloadTest, FailuresBeforeTheDives)
{
    struct Case {
        const char* what;
        std::function<void(FakeComputer&)> setUp;
        QString message;
    };
    const QString communication = QStringLiteral("There was an error communicating to the dive computer.\rPlease check "
                                                 "connections and port settings then try again.");
    // Each case sets one fault on a fresh fake. The four open errors give their own messages, with
    // COM3 named together with its device /dev/ttyUSB2; any other errno gets the general text with
    // its number. A missing or too early answer gives the communication message.
    const Case cases[] = {
        {"device missing", [](FakeComputer& l) { l.openError = ENOENT; },
         QStringLiteral("COM3 (/dev/ttyUSB2) is not present.\rPlug in the dive computer's cable, or pick the device "
                        "behind COM3 beside the Port box on the Dive Computer page.")},
        {"permission refused", [](FakeComputer& l) { l.openError = EACCES; },
         QStringLiteral("You may not use COM3 (/dev/ttyUSB2): permission denied.\rSerial ports are open to the "
                        "members of the dialout group: add yourself to it (sudo adduser $USER dialout), then log out "
                        "and back in.")},
        {"held by another program", [](FakeComputer& l) { l.openError = EBUSY; },
         QStringLiteral("COM3 (/dev/ttyUSB2) is in use by another program.\rClose the program that holds it, then "
                        "try again.")},
        {"another failure", [](FakeComputer& l) { l.openError = EIO; },
         QStringLiteral("COM Port not present or in use.\r(Unable to open com port: 5)")},
        {"no answer", [](FakeComputer& l) { l.answer = nullptr; }, communication},
        // An answer that comes before the line turns round is purged with the echo.
        {"answer too early", [](FakeComputer& l) { l.delayMs = 50; }, communication},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh fake for each case, so no fault or open state carries into the next case.
        FakeComputer fresh;
        fresh.answer = [this](const QByteArray& command) { return suunto(command); };
        c.setUp(fresh);
        ui.messages.clear();
        dc::Download d{fresh, fresh, data};
        dc::process_Cobra_data(d, QStringLiteral("Cobra"));
        EXPECT_EQ(ui.messages, QStringList{c.message});
        // Each failure comes before any dive, so nothing is stored.
        EXPECT_EQ(storedDives(), 0);
        // The port is closed even when the download fails.
        EXPECT_FALSE(fresh.isOpen());
    }
}

TEST_F(DownloadTest, DamagedDivesAreCountedAndToldOnceAtTheEnd)
{
    // A noisy line: two of four dives arrive with a wrong check byte.
    suunto.dives.push_back(diveNumbered(10, 7));
    // Four dives now: 12, 11, 10 and 9.
    suunto.dives.push_back(diveNumbered(9, 6));
    // n counts dive replies from 0. Replies 1 and 2, dives 11 and 10, get bit 0x20 of byte 5
    // flipped, so those two fail their check and dives 12 and 9 are stored.
    suunto.tamper = [](int n, QByteArray& reply) {
        if (n == 1 || n == 2)
            reply[5] = char(reply[5] ^ 0x20);
    };
    dc::Download d = download();
    dc::process_Cobra_data(d, QStringLiteral("Cobra"));
    // The damage is reported once, before the completion message, not once per dive.
    EXPECT_EQ(ui.messages, (QStringList{"2 dives arrived damaged and were not stored; the dives that arrived whole "
                                        "are stored.\rCheck the connection and download again to fetch them.",
                                        kComplete}));
    EXPECT_EQ(storedDives(), 2);
    EXPECT_FALSE(data.DiveComputer_Table.locate({QStringLiteral("DiveNumber")}, {11}));
    EXPECT_FALSE(data.DiveComputer_Table.locate({QStringLiteral("DiveNumber")}, {10}));
}

TEST_F(DownloadTest, AnEchoingCableStillDeliversEveryDive)
{
    for (const bool spyder : {false, true}) {
        SCOPED_TRACE(spyder ? "Spyder" : "Cobra");
        FakeComputer echoing;
        // The fake repeats each command back before the reply, as an echoing cable does.
        echoing.echo = true;
        SuuntoDevice device{{diveNumbered(12, 9), diveNumbered(11, 8)}};
        device.spyder = spyder;
        echoing.answer = [&device](const QByteArray& command) { return device(command); };
        ui.messages.clear();
        dc::Download d{echoing, echoing, data};
        if (spyder)
            dc::process_Spyder_data(d);
        else
            dc::process_Cobra_data(d, QStringLiteral("Vyper"));
        EXPECT_EQ(ui.messages, QStringList{kComplete});
        // The table is not emptied between passes: the first pass stores 2 dives and the second
        // adds 2 more under its own stamps, giving 4.
        EXPECT_EQ(storedDives(), spyder ? 4 : 2);
    }
}

TEST_F(DownloadTest, AComputerThatFallsSilentMidDiveKeepsTheDivesBefore)
{
    bool silent = false;
    // Reply 1, the second dive, is cut in half, and every command after it gets an empty answer.
    suunto.tamper = [&silent](int n, QByteArray& reply) {
        if (n == 1) {
            reply.truncate(reply.size() / 2);
            silent = true;
        }
    };
    line.answer = [this, &silent](const QByteArray& command) {
        return silent ? QByteArray() : suunto(command);
    };
    dc::Download d = download();
    dc::process_Cobra_data(d, QStringLiteral("Cobra"));
    // Three messages in order: the computer stopped answering, one damaged dive, and complete.
    // Only dive 12 is kept.
    ASSERT_EQ(ui.messages.size(), 3);
    EXPECT_TRUE(ui.messages.at(0).startsWith(QStringLiteral("The dive computer stopped answering.")));
    EXPECT_TRUE(ui.messages.at(1).startsWith(QStringLiteral("1 dive arrived damaged and was not stored;")));
    EXPECT_EQ(ui.messages.at(2), kComplete);
    EXPECT_EQ(storedDives(), 1);
}

TEST_F(DownloadTest, ALineThatFailsMidDiveKeepsTheDivesBefore)
{
    line.readsBeforeFailure = 2; // the identification and the first dive
    dc::Download d = download();
    dc::process_Cobra_data(d, QStringLiteral("Cobra"));
    ASSERT_EQ(ui.messages.size(), 2);
    // The read failure's number appears in the message, and the dive cut off is not stored.
    EXPECT_EQ(ui.messages.at(0), QStringLiteral("The connection to the dive computer was lost (Operation aborted: 5).\r"
                                                "The dive it was sending was not stored; the dives it sent before are "
                                                "kept."));
    EXPECT_EQ(ui.messages.at(1), kComplete);
    EXPECT_EQ(storedDives(), 1);
    // The port is closed after the lost connection too.
    EXPECT_FALSE(line.isOpen());
}

TEST_F(DownloadTest, CancelEndsAtTheNextStepKeepingWholeDives)
{
    // Cancel is set while the third command, the second dive request, is being answered. The reply
    // is returned, but the download stops before storing it or sending anything more, so only one
    // dive is stored.
    line.answer = [this](const QByteArray& command) {
        if (line.commands.size() == 3) // the second dive is being asked for
            setCancel(true);
        return suunto(command);
    };
    dc::Download d = download();
    dc::process_Cobra_data(d, QStringLiteral("Cobra"));
    EXPECT_EQ(ui.messages, QStringList{kComplete});
    EXPECT_EQ(storedDives(), 1);
    EXPECT_EQ(line.commands.size(), 3);
}

TEST_F(DownloadTest, TheDownloadCommandDispatchesOnTheConfiguredComputer)
{
    // Counts how often the configuration page is shown and records every state the download button
    // is set to.
    int configurations = 0;
    QList<bool> buttonStates;
    dc::Download d = download();
    d.showConfiguration = [&configurations] { ++configurations; };
    d.enableDownload = [&buttonStates](bool on) { buttonStates << on; };
    struct Case {
        int model;
        const char* port;
        QStringList messages;
        int configurations;
        int stored;
    };
    // By model and port: 10 only shows the message, 8 shows the configuration, 2 on LPT1 shows the
    // configuration, and 6 on COM2 downloads both dives.
    const Case cases[] = {
        {10, "COM1", {"Not Finshed"}, 0, 0},
        {8, "COM1", {}, 1, 0},
        {2, "LPT1", {}, 1, 0},
        {6, "COM2", {kComplete}, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        config().diveComputerModel = c.model;
        config().downloadPort = QString::fromLatin1(c.port);
        ui.messages.clear();
        // Reset per case so each count belongs to one press.
        configurations = 0;
        dc::Button19Click(d);
        EXPECT_EQ(ui.messages, c.messages);
        EXPECT_EQ(configurations, c.configurations);
        EXPECT_EQ(storedDives(), c.stored);
    }
    // Three off and on pairs for four presses, so one of the presses leaves the button alone.
    EXPECT_EQ(buttonStates, (QList<bool>{false, true, false, true, false, true}));
    data.DiveComputer_Table.first();
    // The stored computer type is the configured model number, 6.
    EXPECT_EQ(data.DiveComputer_Table[fld::ComputerType].asInteger(), 6);

    // A user name of blanks only ends the command without any message.
    config().userName = QStringLiteral("  ");
    ui.messages.clear();
    dc::Button19Click(d);
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(DownloadTest, ProgressTellsTheDiveBeingReadAndCountsThem)
{
    RecordingProgress progress;
    dc::Download d = download();
    d.progress = &progress;
    dc::process_Cobra_data(d, QStringLiteral("Cobra"));
    // "Downloading dive 3" appears although two dives are stored: the count follows the requests,
    // not the stored dives.
    EXPECT_EQ(progress.texts, (QStringList{"Connecting to the dive computer", "Downloading dive 1", "Downloading dive 2",
                                           "Downloading dive 3", "Storing the downloaded dives"}));
    // How many dives the computer holds is not known before the last: a busy bar with a count.
    EXPECT_EQ(progress.counts, (QList<QPair<qint64, qint64>>{{0, 0}, {1, 0}, {2, 0}}));
}

TEST_F(DownloadTest, MatrixMasterDownloadsOnTheDeviceBehindItsPort)
{
    QList<bool> buttonStates;
    dc::Download d = download();
    d.enableDownload = [&buttonStates](bool on) { buttonStates << on; };
    // The model is set through the enum, not a bare number.
    config().diveComputerModel = int(dc::Model::MatrixMaster);
    const QString hold = QStringLiteral("Hold down the button on the dive computer until EA is displayed then click \"OK\"");

    // A printer port that is not there is refused with its device named.
    config().downloadPort = QStringLiteral("LPT1");
    // The printer port is pointed at a path in the test home that does not exist. Opening it fails
    // with the system's error text, after the hold prompt, and no command is sent.
    ASSERT_TRUE(dc::setLptDevicePath(home.filePath(QStringLiteral("parport7"))));
    dc::Button19Click(d);
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages.at(0), hold);
    EXPECT_TRUE(ui.messages.at(1).startsWith(QStringLiteral("LPT1 (%1) cannot be opened: No such file or directory.")
                                                 .arg(home.filePath(QStringLiteral("parport7")))));
    EXPECT_TRUE(line.commands.isEmpty());

    // The simulated computer behind a COM port: its three dives are stored, the button off meanwhile.
    ui.messages.clear();
    buttonStates.clear();
    config().downloadPort = QStringLiteral("COM3");
    // COM3 (index 2) is routed to the simulated computer. Its three dives are stored, with the
    // button off during the download and on again after.
    ASSERT_TRUE(dc::setComDevicePath(2, dc::simulatedComputerDevice()));
    dc::Button19Click(d);
    EXPECT_EQ(ui.messages, (QStringList{hold, kComplete}));
    EXPECT_EQ(storedDives(), 3);
    EXPECT_EQ(buttonStates, (QList<bool>{false, true}));
}

// --- Hyper Aqualand

QByteArray watchDive()
{
    const QString digits = QStringLiteral("20240315A6202403130514100014453002000620000330350000000000000000"
                                          "005012020999033020000EF078075F");
    // The watch's bytes come from the hex string.
    return QByteArray::fromHex(digits.toLatin1());
}

class AqualandDownloadTest : public DownloadTest {
protected:
    void SetUp() override
    {
        DownloadTest::SetUp();
        // A 50 ms delay for each answer.
        line.delayMs = 50;
        // Only the single-byte request 0xF0 is answered, with the next 32 bytes of the watch. A
        // shorter portion ends the data and resets the position to 0, so the next download reads
        // the watch from the start. A 47-byte watch gives 32 bytes, then 15 and a reset.
        line.answer = [this](const QByteArray& command) {
            if (command != QByteArray(1, char(0xF0)))
                return QByteArray();
            const QByteArray portion = watch.mid(at, 32);
            at = portion.size() < 32 ? 0 : at + 32;
            return portion;
        };
    }
    // A test may replace the bytes before starting the download.
    QByteArray watch = watchDive();
    qsizetype at = 0;
};

TEST_F(AqualandDownloadTest, StoresTheWatchDiveOnceAndOffersADiveLog)
{
    int created = 0;
    dc::Download d = download();
    // Called only when the question about adding a dive is answered Yes.
    d.createDiveLog = [&created] { ++created; };
    ui.answers = {Answer::Yes};
    dc::process_ha_data(d);
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(ui.questions, QStringList{"Would you like to add a new dive using the data from this download?"});
    EXPECT_EQ(created, 1);
    EXPECT_EQ(line.settings().Baud, dc::BaudRate::br4800);
    // Two requests read the whole dive, and the short second portion ends the transfer.
    EXPECT_EQ(line.commands.size(), 2); // 32 + 15 bytes
    store::Table& t = data.DiveComputer_Table;
    ASSERT_EQ(storedDives(), 1);
    // The stamp is the same value the dive log link tests store for this kind of record.
    EXPECT_EQ(t[fld::DiveStamp].asString(), QStringLiteral("0120240315"));
    EXPECT_EQ(t[fld::DepthLog].asString(), QStringLiteral("5\r\n12\r\n20\r\n999\r\n33\r\n20"));
    EXPECT_EQ(t[fld::TempLog].asString(), QStringLiteral("78\r\n75"));
    EXPECT_EQ(t[fld::Format].asString(), QStringLiteral("A6"));
    // The minimum and maximum come from the temperature log, 75 and 78.
    EXPECT_DOUBLE_EQ(t[fld::MinTemp].asFloat(), 75);
    EXPECT_DOUBLE_EQ(t[fld::MaxTemp].asFloat(), 78);
    EXPECT_TRUE(ui.statuses.contains(QStringLiteral("Finished processing watch data")));

    ui.questions.clear();
    // The same dive downloaded again is refused with a message and a "DataBase error." status, no
    // question is asked, and the stored row is unchanged.
    dc::process_ha_data(d);
    EXPECT_EQ(ui.messages, QStringList{"This dive was already downloaded.  Press the watch LIGHT button to go to then "
                                       "next dive or the SET button to go to the prior dive.  Then download again."});
    EXPECT_TRUE(ui.questions.isEmpty());
    EXPECT_TRUE(ui.statuses.contains(QStringLiteral("DataBase error.")));
    EXPECT_EQ(storedDives(), 1);
    EXPECT_EQ(t[fld::DiveStamp].asString(), QStringLiteral("0120240315"));
}

TEST_F(AqualandDownloadTest, ProgressCountsTheBytesRead)
{
    RecordingProgress progress;
    dc::Download d = download();
    d.progress = &progress;
    ui.answers = {Answer::No};
    dc::process_ha_data(d);
    EXPECT_EQ(progress.texts.mid(0, 3),
              (QStringList{"Downloading watch data", "Reading the watch: 32 bytes", "Reading the watch: 47 bytes"}));
    EXPECT_TRUE(progress.texts.contains(QStringLiteral("Adding Record to Database")));
    EXPECT_EQ(progress.counts, (QList<QPair<qint64, qint64>>{{0, 0}, {32, 0}, {47, 0}}));
}

TEST_F(AqualandDownloadTest, TooLittleDataTellsHowToConnectTheWatch)
{
    // Two bytes are too few for a dive, so after one request the error and the connection hint are
    // shown and nothing is stored.
    watch = QByteArray::fromHex("2024");
    dc::Download d = download();
    dc::process_ha_data(d);
    EXPECT_EQ(ui.messages, (QStringList{"Error in the data received from the Hyper Aqualand.",
                                        "Did you press and hold the Mode button on the watch for 3 seconds and insert "
                                        "the watch into the communication unit?"}));
    EXPECT_EQ(line.commands.size(), 1);
    EXPECT_EQ(storedDives(), 0);
}

TEST_F(AqualandDownloadTest, ALineThatFailsMidTransferStoresNothing)
{
    // The line fails after the first read, in the middle of the dive, so nothing is stored and the
    // port is closed.
    line.readsBeforeFailure = 1;
    dc::Download d = download();
    dc::process_ha_data(d);
    EXPECT_EQ(ui.messages, QStringList{"The connection to the watch was lost (Operation aborted: 5).\rThe dive was "
                                       "not stored."});
    EXPECT_TRUE(ui.questions.isEmpty());
    EXPECT_EQ(storedDives(), 0);
    EXPECT_FALSE(line.isOpen());
}

TEST_F(AqualandDownloadTest, AWatchThatNeverStopsIsCutOffAtTheCapacity)
{
    // 4000 extra bytes keep every answer full, so only the capacity limit ends the reading.
    watch = watchDive() + QByteArray(4000, '\x11');
    dc::Download d = download();
    ui.answers = {Answer::No};
    dc::process_ha_data(d);
    // (capacity + 31) / 32 is the capacity divided by 32 and rounded up, the number of 32-byte
    // requests that fill it.
    EXPECT_EQ(line.commands.size(), (dc::kAqualandCapacity + 31) / 32);
    // The dive read before the cut-off is still stored.
    EXPECT_EQ(storedDives(), 1);
}

} // namespace
} // namespace zaf::test
