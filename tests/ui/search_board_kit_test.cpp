/*
 * Tests the server, search and message-board features of the main window against a running sharing
 * server kit, and skips when no kit is configured. SetUp empties the kit's shared tables with raw
 * SQL, logs the diver in, turns sharing and internet on and stores the diver's own profile. It
 * then builds the transfer and configuration windows and the three features; search and messages
 * take the server commands' account check. Tests seed server rows with put, then check what the
 * app copied locally, what the scripted Ui asked or showed, and which page is current.
 */
#include "core/app_state.h"
#include "core/config_record.h"
#include "core/day_count.h"
#include "core/new_diver.h"
#include "server/server_schema.h"
#include "server/server_statements.h"
#include "store/field_names.h"
#include "support/test_kit.h"
#include "ui/dialogs/configuration_form.h"
#include "ui/messages/message_board_page.h"
#include "ui/messages/message_commands.h"
#include "ui/messages/message_forms.h"
#include "ui/messages/news_window.h"
#include "ui/search/search_commands.h"
#include "ui/search/search_page.h"
#include "ui/server/file_transfer_window.h"
#include "ui/server/server_commands.h"
#include "ui/widgets/bound_widgets.h"
#include "ui_fixture.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTreeWidget>
#include <stdexcept>

using namespace zaf;
using namespace zaf::test;

namespace {

/// The main window with the server, search and message features on the kit's server, whose
/// shared tables start empty.
class SearchBoardTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        // Without kit settings the test fails if the kit is required and is skipped otherwise, so
        // the suite can run without a server.
        const std::optional<server::ServerSettings> kit = TestKit::settings();
        if (!kit) {
            if (TestKit::required())
                FAIL() << "ZAF_TEST_KIT_DIR names no running sharing server kit";
            GTEST_SKIP() << "no sharing server kit: set ZAF_TEST_KIT_DIR or run scripts/test.sh";
        }
        // A separate connection for seeding and reading rows, apart from the sessions the app
        // itself uses.
        raw = server::makeMariaDbConnection();
        ASSERT_TRUE(raw->connect(*kit)) << raw->errorText().toStdString();
        // Shared tables are emptied so that each test starts with no server rows; DiveComputer is
        // emptied only by the test that uses it.
        for (const char* table : {"Divers", "DiveLog", "DiveSite", "MessageBoard", "Registration", "Feedback"})
            ASSERT_TRUE(raw->query(QStringLiteral("DELETE FROM ") + QLatin1String(table)));
        // start and login come after the server is cleared and before the local profile is stored.
        start();
        logInJo();
        config().enableRecordSharing = true;
        config().enableInternet = true;
        // Jo's diver profile, which the account check looks for.
        store::Table& divers = data->Divers_Table;
        divers.append();
        divers[fld::DiverName].setAsString("Jo");
        divers[fld::Email].setAsString("jo@example.org");
        divers[fld::OwnerName].setAsString("Jo");
        divers[fld::OwnerEmail].setAsString("jo@example.org");
        divers.post();
        // The transfer window and the server commands each get the kit's settings on their own
        // session.
        transfer = std::make_unique<gui::TFTP_Form>(*main, *data);
        transfer->session().setSettings(*kit);
        configuration = std::make_unique<gui::TConfiguration_form>(main.get(), data.get());
        main->setConfigurationWindow(configuration.get());
        // The raw pointers kept here refer to objects added to features, which TearDown resets.
        commands = &features->add(std::make_unique<gui::ServerCommands>(*main, *data, *transfer, *login, *configuration));
        commands->session().setSettings(*kit);
        search = &features->add(std::make_unique<gui::SearchFeature>(*main, *data, commands->accountCheck(), configuration.get()));
        board = &features->add(std::make_unique<gui::MessagesFeature>(*main, *data, commands->accountCheck(), *login));
        main->setNetworkFunctionsVisible(true);
    }
    void TearDown() override
    {
        // Features and configuration are detached from main before they are destroyed, since main
        // lives on until UiFixture::TearDown.
        if (main) {
            main->setFeatures(nullptr);
            main->setConfigurationWindow(nullptr);
        }
        features.reset();
        configuration.reset();
        transfer.reset();
        UiFixture::TearDown();
    }
    // Builds the row in the column order of the shared table's definition, with empty values for
    // columns not given. For a table without a definition the keys' order is used. Values are
    // escaped through the raw connection.
    void put(const QString& table, QHash<QString, QString> values)
    {
        const server::ServerTable* t = server::sharedServerTable(table);
        QStringList row;
        QStringList columns = t ? t->columns : values.keys();
        for (const QString& c : columns)
            row << values.value(c);
        ASSERT_TRUE(raw->query(server::insertInto(table, columns, row, [&](const QString& v) { return raw->escape(v); })))
            << raw->errorText().toStdString();
    }
    // A shared dive of the other diver numbered n. n also fills the day of the start and end
    // times, padded to two digits, so 2 becomes 02.
    void annsDive(int n)
    {
        put("DiveLog", {{"DiverName", "Ann"}, {"DiveNumber", QString::number(n)}, {"OwnerName", "Ann"},
                        {"OwnerEmail", "ann@example.org"}, {"Shared", "1"}, {"CopyOnServer", "0"},
                        {"Location", "Bonaire"}, {"StartTime", QStringLiteral("2024-02-%1 09:00:00").arg(n, 2, 10, QLatin1Char('0'))},
                        {"EndTime", QStringLiteral("2024-02-%1 10:00:00").arg(n, 2, 10, QLatin1Char('0'))},
                        {"LastModified", "2024-03-01 12:00:00"}});
    }
    /// The kit's own sample records, as it loads them when it is made.
    void loadKitSampleData()
    {
        QFile sample(QStringLiteral(ZAF_SOURCE_DIR "/tools/server_kit/database/sample_data.sql"));
        ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
        QString sql;
        // Lines starting with -- are dropped before the text is split on semicolons, so a
        // semicolon inside a comment cannot split a statement; blank pieces are skipped.
        for (const QString& line : QString::fromUtf8(sample.readAll()).split(QLatin1Char('\n')))
            if (!line.startsWith(QLatin1String("--")))
                sql += line + QLatin1Char('\n');
        for (const QString& statement : sql.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (!statement.trimmed().isEmpty()) {
                ASSERT_TRUE(raw->query(statement)) << raw->errorText().toStdString();
            }
        }
    }
    /// Stores a local record owned by Ann (a copy from the server, as a search makes).
    void putLocalOfAnn(store::Table& table, QHash<QString, QVariant> values)
    {
        // The record is set field by field from QVariants and then given the other diver as owner.
        table.append();
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            table.field(it.key()).setValue(it.value());
        table[fld::OwnerName].setAsString("Ann");
        table[fld::OwnerEmail].setAsString("ann@example.org");
        table.post();
    }
    /// Double clicks into a line edit, as the mouse does.
    static void doubleClick(QLineEdit* edit)
    {
        // The centre of the edit, mapped to global coordinates for the event.
        const QPointF at(edit->width() / 2.0, edit->height() / 2.0);
        QMouseEvent event(QEvent::MouseButtonDblClick, at, edit->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(edit, &event);
    }
    template <typename W>
    W* child(QObject* parent, const char* name)
    {
        // A missing child is recorded as a test failure but null is still returned, so callers
        // check it where they go on to use it.
        W* w = parent->findChild<W*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    std::unique_ptr<server::SqlConnection> raw;
    std::unique_ptr<gui::TFTP_Form> transfer;
    std::unique_ptr<gui::TConfiguration_form> configuration;
    gui::ServerCommands* commands = nullptr;
    gui::SearchFeature* search = nullptr;
    gui::MessagesFeature* board = nullptr;
};

} // namespace

TEST_F(SearchBoardTest, FindListsTheSharedDivesAndADoubleClickShowsTheCopyAmongOthersLogs)
{
    annsDive(1);
    annsDive(2);
    gui::SearchPage& page = search->page();
    page.setTable("DiveLog");
    // Find stays disabled until a criterion is set.
    auto* find = child<QPushButton>(&page, "Button4");
    EXPECT_FALSE(find->isEnabled());
    page.setCriterion(0, "Location", "Bonaire");
    EXPECT_TRUE(find->isEnabled());
    find->click();
    auto* grid = child<QTableWidget>(&page, "strGrid");
    ASSERT_EQ(grid->rowCount(), 2);
    // Rows come in dive order: the second row's column 1 holds dive number 2.
    EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("2"));
    // With two result rows, selectRow(2) picks the second; the owner fields then show that dive's
    // owner.
    page.selectRow(2);
    EXPECT_EQ(child<QLineEdit>(&page, "Edit3")->text(), QStringLiteral("Ann"));
    EXPECT_EQ(child<QLineEdit>(&page, "Edit4")->text(), QStringLiteral("ann@example.org"));

    // The double click copies the selected row into OthersLog and shows that page.
    ASSERT_TRUE(search->strGridDblClick());
    EXPECT_EQ(main->currentPage(), Page::OthersLogs);
    EXPECT_EQ(data->OthersLog_Table[fld::DiveNumber].asInteger(), 2);
    EXPECT_EQ(data->OthersLog_Table.recordCount(), 1);
    // The same row again copies nothing and shows the record stored.
    ASSERT_TRUE(search->strGridDblClick());
    EXPECT_EQ(data->OthersLog_Table.recordCount(), 1);
}

TEST_F(SearchBoardTest, DownloadAllListedCopiesEveryRowAndStopsOnCancel)
{
    for (int n = 1; n <= 6; ++n)
        annsDive(n);
    gui::SearchPage& page = search->page();
    page.setTable("DiveLog");
    page.setCriterion(0, "DiverName", "Ann");
    search->Button4Click();
    int rows = 0;
    // The scripted Ui calls this while the download runs. Once three rows are copied it clicks
    // Cancel, and the rows counter makes that happen only once.
    ui.onProcessEvents = [&] {
        // Cancel is pressed while the fourth row is being copied.
        if (data->OthersLog_Table.recordCount() == 3 && ++rows == 1)
            child<QPushButton>(main.get(), "CancelButton")->click();
    };
    search->Button33Click();
    ui.onProcessEvents = nullptr;
    const int afterCancel = data->OthersLog_Table.recordCount();
    // Cancel stops the download after the third row but before all six; the exact count is not
    // fixed.
    EXPECT_GE(afterCancel, 3);
    EXPECT_LT(afterCancel, 6);
    // A second run copies the rest without duplicating rows already copied, giving six in total.
    search->Button33Click();
    EXPECT_EQ(data->OthersLog_Table.recordCount(), 6);
}

TEST_F(SearchBoardTest, WithRecordSharingOffACopyOpensTheConfiguration)
{
    annsDive(1);
    // Sharing is switched off again after SetUp turned it on.
    config().enableRecordSharing = false;
    search->page().setTable("DiveLog");
    search->page().setCriterion(0, "DiverName", "Ann");
    search->Button4Click();
    search->page().selectRow(1);
    EXPECT_FALSE(search->strGridDblClick());
    EXPECT_EQ(ui.messages.last(), "You must enable Record Sharing before you will be able to view downloaded records.");
    // Refusing the copy opens the configuration window, where sharing can be turned on.
    EXPECT_TRUE(configuration->isVisible());
    EXPECT_EQ(data->OthersLog_Table.recordCount(), 0);
}

TEST_F(SearchBoardTest, TheBoardShowsThreadsAndPostsAndRepliesReadBack)
{
    // Messages are dated now, so they fall within what the board loads.
    const QString now = fromDayCount(nowDayCount()).toString("yyyy-MM-dd HH:mm:ss");
    auto message = [&](const char* mid, const char* rid, const char* subject) {
        put("MessageBoard", {{"MID", mid}, {"RID", rid}, {"Section", "Diving"}, {"Subject", subject},
                             {"DateTime", now}, {"TZ", "0"}, {"FromName", "Ann"}, {"FromEmail", "ann@example.org"},
                             {"ToName", ""}, {"ToEmail", ""}, {"Message", "text"}});
    };
    message("10", "0", "First");
    message("11", "10", "Re: First");
    message("12", "3", "Answer to an old one"); // message 3 is older than 30 days, not here
    message("13", "0", "Second");
    main->showPage(Page::MessageBoard);
    EXPECT_EQ(main->currentPage(), Page::MessageBoard);
    // Four messages are loaded; the status lines are printed if the count differs.
    EXPECT_EQ(data->MessageBoard_Table.recordCount(), 4) << ui.statuses.join(" | ").toStdString();
    QTreeWidget* tree = board->page().tree();
    // Two top-level items for the two messages with RID 0. The reply to the absent message 3 shows
    // among the first thread's children next to the real reply, in no fixed order, hence the sort.
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    QTreeWidgetItem* first = tree->topLevelItem(0);
    // An item's text is the subject followed by the sender in angle brackets.
    EXPECT_TRUE(first->text(0).startsWith(QLatin1String("First  < Ann >  ")));
    ASSERT_EQ(first->childCount(), 2);
    QStringList children = {first->child(0)->text(0).section("  <", 0, 0), first->child(1)->text(0).section("  <", 0, 0)};
    children.sort();
    EXPECT_EQ(children, (QStringList{"Answer to an old one", "Re: First"}));

    // A reply quotes the message, and Jo's apostrophe goes as a backquote.
    tree->setCurrentItem(first);
    // Replying to the selected message opens the send window titled with its subject, with the
    // message quoted in > lines.
    board->Button57Click();
    gui::TSendMessage_Form& form = board->sendWindow();
    EXPECT_EQ(form.title(), QStringLiteral("First"));
    EXPECT_EQ(form.text(), QStringLiteral("\n>On %1 Ann Wrote:\n>text").arg(data->MessageBoard_Table[fld::DateTime].asString()));
    auto* text = child<QPlainTextEdit>(&form, "MessageEdit");
    // The apostrophe typed comes back from form.text() as a backquote.
    text->setPlainText("It's fine" + form.text());
    EXPECT_TRUE(form.text().startsWith(QLatin1String("It`s fine")));
    board->sendMessage();
    // Button56Click reuses the same form; the title is set before sending, and that post is later
    // found with RID 0.
    board->Button56Click();
    child<QLineEdit>(&form, "TitleEdit")->setText("New thread");
    board->sendMessage();

    // After Button55Click the local table holds both posts: the reply with RID 10 and the new
    // thread with RID 0.
    board->Button55Click();
    ASSERT_TRUE(data->MessageBoard_Table.locate({"Subject", "FromName"}, {"First", "Jo"}));
    EXPECT_EQ(data->MessageBoard_Table[fld::RID].asInteger(), 10);
    EXPECT_TRUE(data->MessageBoard_Table[fld::Message].asString().startsWith(QLatin1String("It`s fine")));
    EXPECT_TRUE(data->MessageBoard_Table.locate({"Subject"}, {"New thread"}));
    EXPECT_EQ(data->MessageBoard_Table[fld::RID].asInteger(), 0);
}

TEST_F(SearchBoardTest, FeedbackIsStoredOnTheServer)
{
    board->SendFeedback1Click();
    gui::TFeedback* feedback = board->feedbackWindow();
    ASSERT_NE(feedback, nullptr);
    EXPECT_TRUE(feedback->isVisible());
    // The apostrophe is stored as a backquote; the backslash survives escaping unchanged.
    child<QPlainTextEdit>(feedback, "FeedbackText")->setPlainText("Jo's wish: \\ more");
    board->submitFeedback();
    // Read straight from the server table, not through the app.
    ASSERT_TRUE(raw->query("SELECT Name,Memo,ZAFVersion FROM Feedback"));
    auto result = raw->storeResult();
    ASSERT_TRUE(result);
    const std::optional<QStringList> row = result->fetchRow();
    ASSERT_TRUE(row);
    EXPECT_EQ(*row, (QStringList{"Jo", "Jo`s wish: \\ more", "Beta 0.67"}));
}

TEST_F(SearchBoardTest, TheNewsCheckShowsANewMessageOnceAndAlertsAgainOnRequest)
{
    // Clearing both ids makes the alert and the message of the day new to this diver.
    config().lastAlertId.clear();
    config().lastMessageOfDayId.clear();
    // Each timer tick shows at most one new item and records its id: the alert first, then the
    // message of the day, then nothing.
    board->WebTimerTimer();
    gui::TWebBrowser_Form* browser = board->browser();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->isVisible()) << "the kit's alert page is new to this diver";
    EXPECT_FALSE(config().lastAlertId.isEmpty());
    browser->hide();
    board->WebTimerTimer();
    EXPECT_TRUE(browser->isVisible()) << "then the message of the day";
    EXPECT_FALSE(config().lastMessageOfDayId.isEmpty());
    browser->hide();
    board->WebTimerTimer();
    EXPECT_FALSE(browser->isVisible()) << "nothing new";
    // The two menu actions show the browser whatever ids are stored.
    board->ReadZAFAlerts1Click();
    EXPECT_TRUE(browser->isVisible());
    browser->hide();
    board->ReadZAFnews1Click();
    EXPECT_TRUE(browser->isVisible());
}

TEST_F(SearchBoardTest, TheKitsSampleDivesAreOfferedToANearlyEmptyLog)
{
    loadKitSampleData();
    // An ASSERT inside the helper returns only from the helper, so HasFatalFailure stops the test
    // here.
    if (HasFatalFailure())
        return;
    config().enableRecordSharing = false;
    QList<int> helpTopics;
    // Requested help topics are recorded; the scope guard removes the hook even if the test ends
    // early.
    setHelpHook([&helpTopics](int topic) { helpTopics << topic; });
    const auto forgetHook = qScopeGuard([] { setHelpHook({}); });
    // The help on the offer shows beside the question; No fetches nothing.
    ui.answers = {Answer::No};
    // OK in the configuration with a nearly empty log makes the offer. No asks once, shows one
    // help topic and copies nothing.
    configuration->OkClick();
    EXPECT_EQ(ui.questions, QStringList{QStringLiteral("Would you like to download some sample data from the server?")});
    EXPECT_EQ(helpTopics, QList<int>{9000});
    EXPECT_EQ(data->OthersLog_Table.recordCount(), 0);
    EXPECT_FALSE(appState().sampleDataRequested);

    // Yes: the help on the download follows, and the update check waits while it shows.
    helpTopics.clear();
    ui.questions.clear();
    ui.answers = {Answer::Yes};
    configuration->OkClick();
    EXPECT_EQ(ui.questions.value(0), QStringLiteral("Would you like to download some sample data from the server?"));
    EXPECT_EQ(helpTopics, (QList<int>{9000, 9001}));
    EXPECT_TRUE(appState().sampleDataRequested);
    EXPECT_EQ(main->currentPage(), Page::OthersLogs);
    // Yes copies the kit's two sample dives into OthersLog and shows that page.
    EXPECT_EQ(data->OthersLog_Table.recordCount(), 2);
    EXPECT_EQ(data->OthersLog_Table[fld::DiverName].asString(), QStringLiteral("Dive Log"));
    EXPECT_EQ(data->OthersLog_Table[fld::DiveNumber].asInteger(), 1);
    EXPECT_FALSE(config().enableRecordSharing) << "the diver's own switch is left as it was";

    // With two dives here the offer is not made again.
    configuration->OkClick();
    // With two dives present, no further question is added.
    EXPECT_EQ(ui.questions.size(), 1);
}

// Yes to the sample data with no server to be reached (no network): one message, not one
// for each sample dive, and nothing copied.
TEST_F(SearchBoardTest, ASampleOfferToAServerOutOfReachSaysSoOnce)
{
    // The kit's settings with both ports set to 1. SetUp has already skipped the test when no kit
    // exists.
    server::ServerSettings away = *TestKit::settings();
    away.databasePort = 1; // nothing listens there
    away.ftpPort = 1;
    commands->session().setSettings(away);
    transfer->session().setSettings(away);
    ui.answers = {Answer::Yes};
    configuration->OkClick();
    // Exactly one connect message, however many dives the offer covers; the message list is
    // printed on failure.
    EXPECT_EQ(ui.messages.count(QStringLiteral("Could not connect to server.")), 1) << ui.messages.join(" | ").toStdString();
    EXPECT_EQ(data->OthersLog_Table.recordCount(), 0);
}

// The copy of the sample dives turns record sharing on for itself; a copy that breaks off
// must not leave the diver's records being sent to the server.
TEST_F(SearchBoardTest, ASampleCopyThatBreaksOffLeavesRecordSharingAsItWas)
{
    loadKitSampleData();
    if (HasFatalFailure())
        return;
    config().enableRecordSharing = false;
    ui.answers = {Answer::Yes};
    // The search breaks off as it starts, outside any wait on the server.
    ui.onProcessEvents = [this] {
        if (ui.statuses.value(ui.statuses.size() - 1) == QLatin1String("Searching."))
            throw std::runtime_error("the store went away");
    };
    configuration->OkClick();
    ui.onProcessEvents = nullptr;
    EXPECT_EQ(ui.questions, QStringList{QStringLiteral("Would you like to download some sample data from the server?")});
    // Sharing, which the copy turned on for itself, must be off again after the throw.
    EXPECT_FALSE(config().enableRecordSharing);
}

TEST_F(SearchBoardTest, GraphFetchesTheDiveComputerRecordOfAnotherDiversDive)
{
    // SetUp does not clear DiveComputer, so this test empties it itself.
    ASSERT_TRUE(raw->query("DELETE FROM DiveComputer"));
    put("DiveComputer", {{"DiveStamp", "2024-02-01 09:00"}, {"ComputerType", "1"}, {"DiveNumber", "7"},
                         {"OwnerName", "Ann"}, {"OwnerEmail", "ann@example.org"}, {"Shared", "1"},
                         {"CopyOnServer", "0"}, {"DepthLog", "10\n20\n10"}, {"LastModified", "2024-03-01 12:00:00"}});
    EXPECT_TRUE(search->fetchDiveComputerRecord("2024-02-01 09:00", "Ann"));
    EXPECT_EQ(main->currentPage(), Page::DiveComputer);
    store::Table& computer = data->DiveComputer_Table;
    // The filter is cleared so that locate searches all records, not only those shown.
    computer.clearFilter();
    ASSERT_TRUE(computer.locate({"DiveStamp"}, {"2024-02-01 09:00"}));
    EXPECT_EQ(computer[fld::OwnerName].asString(), QStringLiteral("Ann"));
    EXPECT_EQ(computer[fld::DepthLog].asString(), QStringLiteral("10\n20\n10"));
    // A record the server does not have is told, not fetched.
    EXPECT_TRUE(search->fetchDiveComputerRecord("1999-01-01 00:00", "Ann"));
    EXPECT_EQ(ui.statuses.last(), QStringLiteral("No Records found matching the search."));
}

// "Get Dives" on another diver's record lists that diver's shared dives on the Search page.
TEST_F(SearchBoardTest, GetDivesListsTheShownDiversSharedDives)
{
    annsDive(1);
    annsDive(2);
    // An unshared dive of the same diver and a shared dive of another diver must both stay out of
    // the results.
    put("DiveLog", {{"DiverName", "Ann"}, {"DiveNumber", "3"}, {"OwnerName", "Ann"}, {"OwnerEmail", "ann@example.org"},
                    {"Shared", "0"}, {"CopyOnServer", "0"}, {"StartTime", "2024-02-03 09:00:00"},
                    {"LastModified", "2024-03-01 12:00:00"}});
    put("DiveLog", {{"DiverName", "Ann Other"}, {"DiveNumber", "1"}, {"OwnerName", "Ann Other"},
                    {"OwnerEmail", "other@example.org"}, {"Shared", "1"}, {"CopyOnServer", "0"},
                    {"StartTime", "2024-02-04 09:00:00"}, {"LastModified", "2024-03-01 12:00:00"}});
    store::Table& divers = data->Divers_Table;
    // A local profile of the other diver, for selection on the Divers page.
    putLocalOfAnn(divers, {{"DiverName", "Ann"}});
    main->showPage(Page::Divers);
    auto* getDives = child<QPushButton>(main.get(), "GetDivesButton");
    ASSERT_NE(getDives, nullptr);

    // The button is hidden on the user's own profile and shown on the other diver's.
    ASSERT_TRUE(divers.locate({"DiverName"}, {"Jo"}));
    EXPECT_TRUE(getDives->isHidden()) << "Jo's own dives are here already";
    ASSERT_TRUE(divers.locate({"DiverName"}, {"Ann"}));
    ASSERT_FALSE(getDives->isHidden());
    getDives->click();

    EXPECT_EQ(main->currentPage(), Page::Search);
    gui::SearchPage& page = search->page();
    EXPECT_EQ(page.table(), QStringLiteral("DiveLog"));
    // Get Dives sets the table to DiveLog and the limit box to 500 before searching.
    EXPECT_EQ(child<QComboBox>(&page, "ComboBox5")->currentText(), QStringLiteral("500"));
    auto* grid = child<QTableWidget>(&page, "strGrid");
    ASSERT_EQ(grid->rowCount(), 2) << "Ann's shared dives, not the unshared one nor another diver's";
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(grid->item(row, 0)->text(), QStringLiteral("Ann"));
        EXPECT_EQ(grid->item(row, 1)->text(), QString::number(row + 1));
    }
}

// A dive site typed into Jo's dive that Jo does not have (storing the dive would make it one
// of Jo's sites): Yes fetches Ann's shared site, its name's apostrophe and all, and shows it;
// once it is here the double click shows it without asking. No leaves a site on the server.
TEST_F(SearchBoardTest, AnUnknownSiteOfADiveIsOfferedAndFetched)
{
    // Two shared sites whose names contain an apostrophe, to check that the fetch escapes it.
    for (const char* name : {"Ann's Reef", "Ann's Wall"})
        put("DiveSite", {{"DiveSite", name}, {"Location", "Bonaire"}, {"OwnerName", "Ann"},
                         {"OwnerEmail", "ann@example.org"}, {"Shared", "1"}, {"CopyOnServer", "0"},
                         {"LastModified", "2024-03-01 12:00:00"}});
    store::Table& log = data->DiveLog_Table;
    // A dive with no site yet, which typeSite edits.
    log.append();
    log[fld::DiveNumber].setAsInteger(1);
    log.post();
    main->showPage(Page::DiveLog);
    auto* site = child<gui::LinkField>(main.get(), "DiveLog_DiveSite");
    ASSERT_NE(site, nullptr);
    // Leaves the log in edit state with the site set; the link field must already show the name.
    auto typeSite = [&](const char* name) {
        log.edit();
        log[fld::DiveSite].setAsString(QLatin1String(name));
        ASSERT_EQ(site->currentText(), QLatin1String(name));
    };
    const QString question =
        QStringLiteral("No local data found on this Dive Site.  Would you like to download the data from the server now?");
    store::Table& sites = data->DiveSite_Table;

    typeSite("Ann's Reef");
    ui.answers = {Answer::Yes};
    // Yes fetches the site and switches to the sites page on it; the Search page used for the
    // fetch is left with no table.
    doubleClick(site->lineEdit());
    EXPECT_EQ(ui.questions, QStringList{question});
    EXPECT_EQ(main->currentPage(), Page::DiveSites);
    EXPECT_EQ(sites[fld::DiveSite].asString(), QStringLiteral("Ann's Reef"));
    EXPECT_EQ(sites[fld::OwnerName].asString(), QStringLiteral("Ann"));
    EXPECT_EQ(sites[fld::Location].asString(), QStringLiteral("Bonaire"));
    EXPECT_TRUE(search->page().table().isEmpty()) << "the Search page is left empty";

    main->showPage(Page::DiveLog);
    ASSERT_EQ(site->currentText(), QStringLiteral("Ann's Reef"));
    // The site is now local, so the double click shows it without a new question.
    doubleClick(site->lineEdit());
    EXPECT_EQ(ui.questions.size(), 1);
    EXPECT_EQ(main->currentPage(), Page::DiveSites);

    main->showPage(Page::DiveLog);
    typeSite("Ann's Wall");
    ui.answers = {Answer::No};
    // No keeps the dive log page and copies nothing.
    doubleClick(site->lineEdit());
    EXPECT_EQ(ui.questions, (QStringList{question, question}));
    EXPECT_EQ(main->currentPage(), Page::DiveLog);
    EXPECT_FALSE(sites.locate({"DiveSite", "OwnerName"}, {"Ann's Wall", "Ann"}));
}
