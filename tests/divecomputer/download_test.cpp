// The downloads run in process against a computer simulated in virtual time.
#include "divecomputer/download.h"
#include "divecomputer/hyper_aqualand.h"

#include "core/cancel_flag.h"
#include "core/trace.h"
#include "fake_computer.h"
#include "store/field_names.h"
#include "store/store_rules_fixture.h"

namespace zaf::test {
namespace {

namespace dc = divecomputer;
namespace fld = store::fld;

const QString kComplete = QStringLiteral("Download Complete.  Now select the record and press the \"Create Dive Log "
                                         "from Data\" button to create your dive log.");
const QString kCobraNoData = QStringLiteral(
    "No data was downloaded.  Either there was an error or there are no new dives logged in the dive computer.");
const QString kSpyderNoData = QStringLiteral(
    "No data was downloaded.  Either there was an error or there are no dives logged in the dive computer.");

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
        config().downloadPort = QStringLiteral("COM3");
        line.answer = [this](const QByteArray& command) { return suunto(command); };
    }

    dc::Download download() { return dc::Download{line, line, data}; }

    int storedDives()
    {
        store::Table& t = data.DiveComputer_Table;
        t.refresh();
        return t.recordCount();
    }

    FakeComputer line;
    SuuntoDevice suunto{{diveNumbered(12, 9), diveNumbered(11, 8)}};
};

TEST_F(DownloadTest, CobraStoresEveryDiveOnceAndSaysSo)
{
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
    EXPECT_EQ(trace, (QStringList{"Enter", "Port Open", "Begin Get ID", "Got ID", "Getting dive", "Getting dive",
                                  "Getting dive", "Dives downloaded =1", "Dives downloaded =2", "Exit"}));
    EXPECT_EQ(view.shownPages.last(), Page::DiveComputer);
    // Odd parity at 2400 baud, both lines driven.
    EXPECT_EQ(line.settings().Baud, dc::BaudRate::br2400);
    EXPECT_EQ(line.settings().Parity.Bits, dc::ParityBits::prOdd);
    EXPECT_EQ(line.settings().Port, 2);
    EXPECT_EQ(line.commands.at(0), QByteArray::fromHex("05001E0E15"));
    EXPECT_EQ(line.commands.at(1), QByteArray::fromHex("08A5AD"));
    EXPECT_EQ(line.commands.at(2), QByteArray::fromHex("09A5AC"));
    EXPECT_FALSE(line.isOpen());

    store::Table& t = data.DiveComputer_Table;
    ASSERT_TRUE(t.locate({QStringLiteral("DiveNumber")}, {12}));
    EXPECT_EQ(t[fld::ComputerType].asInteger(), 3);
    EXPECT_EQ(t[fld::Format].asString(), QStringLiteral("0"));
    EXPECT_TRUE(t[fld::DiveStamp].asString().startsWith(QStringLiteral("020000325745360")));
    EXPECT_EQ(t[fld::DepthLog].asString(), QStringLiteral("0  |\r\n10  |\r\n30  |\r\n20  |  123\r\n0  |\r\n0  |"));
    EXPECT_EQ(t[fld::OwnerName].asString(), QStringLiteral("Jo"));
    EXPECT_EQ(t[fld::OwnerEmail].asString(), QStringLiteral("jo@example.org"));
    EXPECT_FALSE(t[fld::CopyOnServer].asBoolean());
    EXPECT_TRUE(t[fld::TempLog].asString().isEmpty());

    ui.messages.clear();
    dc::process_Cobra_data(d, QStringLiteral("Vyper"));
    EXPECT_EQ(ui.messages, QStringList{kCobraNoData});
    EXPECT_EQ(storedDives(), 2);
}

TEST_F(DownloadTest, SpyderReadsItsOwnIdentificationAndLayout)
{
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
    EXPECT_TRUE(t[fld::MaxTemp].isNull());

    ui.messages.clear();
    dc::process_Spyder_data(d);
    EXPECT_EQ(ui.messages, QStringList{kSpyderNoData});
}

TEST_F(DownloadTest, MetricDiverStoresMeters)
{
    addRecord(data.Divers_Table, {{QStringLiteral("DiverName"), QStringLiteral("Jo")}, {QStringLiteral("Format"), "1"}});
    dc::Download d = download();
    dc::process_Cobra_data(d, QStringLiteral("Cobra"));
    store::Table& t = data.DiveComputer_Table;
    ASSERT_TRUE(t.locate({QStringLiteral("DiveNumber")}, {12}));
    EXPECT_EQ(t[fld::Format].asString(), QStringLiteral("1"));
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
    const Case cases[] = {
        {"port missing or busy", [](FakeComputer& l) { l.openFails = true; },
         QStringLiteral("COM Port not present or in use.")},
        {"no answer", [](FakeComputer& l) { l.answer = nullptr; }, communication},
        // An answer that comes before the line turns round is purged with the echo.
        {"answer too early", [](FakeComputer& l) { l.delayMs = 50; }, communication},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeComputer fresh;
        fresh.answer = [this](const QByteArray& command) { return suunto(command); };
        c.setUp(fresh);
        ui.messages.clear();
        dc::Download d{fresh, fresh, data};
        dc::process_Cobra_data(d, QStringLiteral("Cobra"));
        EXPECT_EQ(ui.messages, QStringList{c.message});
        EXPECT_EQ(storedDives(), 0);
        EXPECT_FALSE(fresh.isOpen());
    }
}

TEST_F(DownloadTest, ADamagedDiveIsSkippedAndTheOthersAreStored)
{
    suunto.dives.push_back(diveNumbered(10, 7));
    suunto.tamper = [](int n, QByteArray& reply) {
        if (n == 1)
            reply[5] = char(reply[5] ^ 0x20);
    };
    dc::Download d = download();
    dc::process_Cobra_data(d, QStringLiteral("Cobra"));
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_TRUE(ui.messages.at(0).startsWith(QStringLiteral("There was an error in this dive transfer.\r")));
    EXPECT_EQ(ui.messages.at(1), kComplete);
    EXPECT_EQ(storedDives(), 2);
    EXPECT_FALSE(data.DiveComputer_Table.locate({QStringLiteral("DiveNumber")}, {11}));
}

TEST_F(DownloadTest, AComputerThatFallsSilentMidDiveKeepsTheDivesBefore)
{
    bool silent = false;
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
    ASSERT_EQ(ui.messages.size(), 3);
    EXPECT_TRUE(ui.messages.at(0).startsWith(QStringLiteral("There was an error in this dive transfer.\r")));
    EXPECT_TRUE(ui.messages.at(1).startsWith(QStringLiteral("The dive computer stopped answering.")));
    EXPECT_EQ(ui.messages.at(2), kComplete);
    EXPECT_EQ(storedDives(), 1);
}

TEST_F(DownloadTest, ALineThatFailsMidDiveKeepsTheDivesBefore)
{
    line.readsBeforeFailure = 2; // the identification and the first dive
    dc::Download d = download();
    dc::process_Cobra_data(d, QStringLiteral("Cobra"));
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages.at(0), QStringLiteral("The connection to the dive computer was lost (Operation aborted: 5).\r"
                                                "The dive it was sending was not stored; the dives it sent before are "
                                                "kept."));
    EXPECT_EQ(ui.messages.at(1), kComplete);
    EXPECT_EQ(storedDives(), 1);
    EXPECT_FALSE(line.isOpen());
}

TEST_F(DownloadTest, CancelEndsAtTheNextStepKeepingWholeDives)
{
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
        configurations = 0;
        dc::Button19Click(d);
        EXPECT_EQ(ui.messages, c.messages);
        EXPECT_EQ(configurations, c.configurations);
        EXPECT_EQ(storedDives(), c.stored);
    }
    EXPECT_EQ(buttonStates, (QList<bool>{false, true, false, true, false, true}));
    data.DiveComputer_Table.first();
    EXPECT_EQ(data.DiveComputer_Table[fld::ComputerType].asInteger(), 6);

    config().userName = QStringLiteral("  ");
    ui.messages.clear();
    dc::Button19Click(d);
    EXPECT_TRUE(ui.messages.isEmpty());
}

// --- Hyper Aqualand

QByteArray watchDive()
{
    const QString digits = QStringLiteral("20240315A6202403130514100014453002000620000330350000000000000000"
                                          "005012020999033020000EF078075F");
    return QByteArray::fromHex(digits.toLatin1());
}

class AqualandDownloadTest : public DownloadTest {
protected:
    void SetUp() override
    {
        DownloadTest::SetUp();
        line.delayMs = 50;
        line.answer = [this](const QByteArray& command) {
            if (command != QByteArray(1, char(0xF0)))
                return QByteArray();
            const QByteArray portion = watch.mid(at, 32);
            at = portion.size() < 32 ? 0 : at + 32;
            return portion;
        };
    }
    QByteArray watch = watchDive();
    qsizetype at = 0;
};

TEST_F(AqualandDownloadTest, StoresTheWatchDiveOnceAndOffersADiveLog)
{
    int created = 0;
    dc::Download d = download();
    d.createDiveLog = [&created] { ++created; };
    ui.answers = {Answer::Yes};
    dc::process_ha_data(d);
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(ui.questions, QStringList{"Would you like to add a new dive using the data from this download?"});
    EXPECT_EQ(created, 1);
    EXPECT_EQ(line.settings().Baud, dc::BaudRate::br4800);
    EXPECT_EQ(line.commands.size(), 2); // 32 + 15 bytes
    store::Table& t = data.DiveComputer_Table;
    ASSERT_EQ(storedDives(), 1);
    EXPECT_EQ(t[fld::DiveStamp].asString(), QStringLiteral("0120240315"));
    EXPECT_EQ(t[fld::DepthLog].asString(), QStringLiteral("5\r\n12\r\n20\r\n999\r\n33\r\n20"));
    EXPECT_EQ(t[fld::TempLog].asString(), QStringLiteral("78\r\n75"));
    EXPECT_EQ(t[fld::Format].asString(), QStringLiteral("A6"));
    EXPECT_DOUBLE_EQ(t[fld::MinTemp].asFloat(), 75);
    EXPECT_DOUBLE_EQ(t[fld::MaxTemp].asFloat(), 78);
    EXPECT_TRUE(ui.statuses.contains(QStringLiteral("Finished processing watch data")));

    ui.questions.clear();
    dc::process_ha_data(d);
    EXPECT_EQ(ui.messages, QStringList{"This dive was already downloaded.  Press the watch LIGHT button to go to then "
                                       "next dive or the SET button to go to the prior dive.  Then download again."});
    EXPECT_TRUE(ui.questions.isEmpty());
    EXPECT_TRUE(ui.statuses.contains(QStringLiteral("DataBase error.")));
    EXPECT_EQ(storedDives(), 1);
    EXPECT_EQ(t[fld::DiveStamp].asString(), QStringLiteral("0120240315"));
}

TEST_F(AqualandDownloadTest, TooLittleDataTellsHowToConnectTheWatch)
{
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
    watch = watchDive() + QByteArray(4000, '\x11');
    dc::Download d = download();
    ui.answers = {Answer::No};
    dc::process_ha_data(d);
    EXPECT_EQ(line.commands.size(), (dc::kAqualandCapacity + 31) / 32);
    EXPECT_EQ(storedDives(), 1);
}

} // namespace
} // namespace zaf::test
