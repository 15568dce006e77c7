// The main window with its record pages on a real store: the page change rule, the table
// views, records of other owners, Copy Record, the layouts and the Edit menu.
#include "ui_fixture.h"

#include "store/rules/login_steps.h"
#include "store/rules/ownership.h"
#include "ui/main_window/background_pictures.h"
#include "ui/main_window/page_icons.h"
#include "ui/widgets/record_navigator.h"
#include "ui/pages/record_page.h"
#include "ui/pages/statistics_page.h"
#include "ui/pages/statistics_page_chart.h"
#include "ui/pictures/picture_strip.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolBar>

namespace zaf::test {
namespace {

// Jo's name and email, used both as the logged-in diver and as the owner stamp on Jo's records.
const QString kJo = QStringLiteral("Jo Diver");
const QString kJoMail = QStringLiteral("jo@example.org");

class MainWindowPagesTest : public UiFixture {
protected:
    /// The window and store with Jo logged in and Jo's diver record stored.
    void startLoggedIn()
    {
        // Skips the login form: it sets the configuration a successful login would set, stores
        // Jo's diver record with seven dives, and then does by hand what a login does to the
        // windows.
        start();
        config().userName = kJo;
        config().userEmail = kJoMail;
        appendOwned(data->Divers_Table, {{"DiverName", kJo}, {"NumberofDives", 7}}, kJo, kJoMail);
        // As the login window leaves it: the dive log shows Jo's entries, the others' log the rest.
        store::closeLogin(*data);
        main->show();
        login->hide();
        // Enabled by hand, because the main window stays disabled until a login succeeds.
        main->setEnabled(true);
    }

    using Values = std::initializer_list<std::pair<const char*, QVariant>>;

    /// Appends and posts a record with these values and this owner stamp.
    static void appendOwned(store::Table& table, Values values, const QString& owner, const QString& email)
    {
        // append starts a new record in insert. The named fields and both owner stamps are set on
        // it, and post stores it.
        table.append();
        for (const auto& [name, value] : values)
            table.field(QLatin1String(name)).setValue(value);
        table[fld::OwnerName].setAsString(owner);
        table[fld::OwnerEmail].setAsString(email);
        table.post();
    }

    // Null for pages that have no record page, such as Search and ZafMain.
    gui::RecordPage* page(Page which) { return main->recordPage(which); }

    // Toolbar buttons are QActions, looked up on the main window by object name.
    QAction* toolButton(const char* name) { return widget<QAction>(main.get(), name); }
};

TEST_F(MainWindowPagesTest, EveryRecordPageSitsOnItsSheetWithItsNavigator)
{
    startLoggedIn();
    // Each record page, paired with the object name its navigator must carry.
    const std::pair<Page, const char*> pages[] = {
        {Page::DiveLog, "DiveLogNavigator"},     {Page::Divers, "DiversNavigator"},
        {Page::DiveSites, "DiveSiteNavigator"},  {Page::DiveResources, "DiveResourcesNavigator"},
        {Page::TripReport, "TravelNavigator"},   {Page::Equipment, "EquipmentNavigator"},
        {Page::DiveComputer, "DiveComputerNavigator"}, {Page::OthersLogs, "OthersLogNavigator"},
        {Page::Pictures, "PicturesNavigator"},
    };
    auto* sheets = widget<QTabWidget>(main.get(), "PageControl1");
    for (const auto& [which, navigator] : pages) {
        gui::RecordPage* record = page(which);
        ASSERT_NE(record, nullptr) << navigator;
        // The sheet index is the Page value itself, so the enum order must follow the order of the
        // tab sheets.
        EXPECT_TRUE(sheets->widget(int(which))->isAncestorOf(record)) << navigator;
        ASSERT_NE(record->navigator(), nullptr) << navigator;
        EXPECT_EQ(record->navigator()->objectName(), QLatin1String(navigator));
    }
    EXPECT_EQ(page(Page::Search), nullptr);
    EXPECT_EQ(page(Page::ZafMain), nullptr);
}

// A page whose incomplete record cannot be posted, with the one message the page change must show.
struct RefusedPost {
    const char* name;
    // Failure messages and test lists show a case by its name instead of its bytes.
    friend void PrintTo(const RefusedPost& c, std::ostream* os) { *os << c.name; }
    Page page;
    const char* message;
};

class RefusedPostTest : public MainWindowPagesTest, public ::testing::WithParamInterface<RefusedPost> {};

// An incomplete piece of equipment or an untitled picture cannot be stored: leaving its page
// sends the diver back to it with the reason, and the record stays in edit.
TEST_P(RefusedPostTest, LeavingThePageShowsTheReasonAndStays)
{
    startLoggedIn();
    const RefusedPost& c = GetParam();
    main->showPage(c.page);
    // Only Equipment and Pictures cases exist, so every other page falls to the Pictures table
    // here.
    store::Table& table = c.page == Page::Equipment ? data->Equipment_Table : data->Pictures_Table;
    // Showing an empty table's page can already start a record, so append is called only when no
    // record is in edit.
    if (!table.isEditing())
        table.append();
    // Equipment gets a Type and Model but no Make, and a picture gets a file name but no title.
    // Either record is touched but incomplete, unlike an untouched record, which is dropped
    // silently.
    if (c.page == Page::Equipment) {
        table[fld::Type].setAsString(QStringLiteral("Fins"));
        table[fld::Model].setAsString(QStringLiteral("Jet"));
    } else {
        table[fld::FileName].setAsString(QStringLiteral("Jo Diver\\1.jpg"));
    }
    ui.messages.clear();

    // Leaving the page runs the page change rule, which tries to post the record in edit.
    main->showPage(Page::Divers);

    EXPECT_EQ(ui.messages, QStringList{QLatin1String(c.message)});
    EXPECT_EQ(main->currentPage(), c.page);
    EXPECT_TRUE(table.isEditing()) << "the diver's typing is kept";
    // The picker must stay on the refused page and not move to Divers.
    EXPECT_EQ(widget<QComboBox>(main.get(), "PagePicker")->currentIndex(), int(c.page));
    EXPECT_EQ(widget<QLabel>(main.get(), "PageIcon")->pixmap().toImage(), gui::pageIcon(c.page, 24).toImage())
        << "the top bar shows the icon of the page that shows";
}

INSTANTIATE_TEST_SUITE_P(Pages, RefusedPostTest,
                         ::testing::Values(RefusedPost{"Equipment", Page::Equipment, "Type, Make and Model must have values."},
                                           RefusedPost{"Pictures", Page::Pictures, "Title must have a value."}),
                         [](const ::testing::TestParamInfo<RefusedPost>& c) { return std::string(c.param.name); });

// A record with Type, Make and Model is posted on the page change: no message appears, the table
// leaves edit with one record, and the last status text is the help hint.
TEST_F(MainWindowPagesTest, CompleteEquipmentIsStoredWhenThePageChanges)
{
    startLoggedIn();
    main->showPage(Page::Equipment);
    store::Table& equipment = data->Equipment_Table;
    ASSERT_TRUE(equipment.isEditing()) << "an empty table starts a record when its page shows";
    equipment[fld::Type].setAsString(QStringLiteral("Fins"));
    equipment[fld::Make].setAsString(QStringLiteral("Mares"));
    equipment[fld::Model].setAsString(QStringLiteral("Jet"));
    main->showPage(Page::DiveLog);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join('|').toStdString();
    EXPECT_FALSE(equipment.isEditing());
    EXPECT_EQ(equipment.recordCount(), 1);
    ASSERT_FALSE(ui.statuses.isEmpty());
    EXPECT_EQ(ui.statuses.last(), QStringLiteral("Press F1 for help"));
}

// A record started by showing the page but never typed into is cancelled, not posted. No refusal
// appears and the table stays empty.
TEST_F(MainWindowPagesTest, AnUntouchedNewRecordIsDroppedWhenThePageChanges)
{
    startLoggedIn();
    main->showPage(Page::Equipment);
    ASSERT_EQ(data->Equipment_Table.state(), store::Table::State::Insert);
    main->showPage(Page::DiveLog);
    EXPECT_TRUE(ui.messages.isEmpty()) << "nothing was typed, so nothing is missing";
    EXPECT_EQ(main->currentPage(), Page::DiveLog);
    EXPECT_FALSE(data->Equipment_Table.isEditing());
    EXPECT_TRUE(data->Equipment_Table.isEmpty());
}

// The program ends by taking the pages down before the store: nothing that a page holds may
// be touched once the tables are gone (the sanitizer build watches the memory here).
TEST_F(MainWindowPagesTest, PagesGoBeforeTheStoreDoes)
{
    startLoggedIn();
    main->showPage(Page::DiveSites);
    auto* name = widget<QLineEdit>(page(Page::DiveSites), "DiveSite_Edit");
    ASSERT_NE(name, nullptr);
    type(name, QStringLiteral("Shark Point"));
    // Removing the data form takes the record pages down, while the window keeps its own controls.
    main->setDataForm(nullptr);
    EXPECT_EQ(page(Page::DiveSites), nullptr);
    EXPECT_NE(widget<QComboBox>(main.get(), "ComboBox14"), nullptr) << "the window keeps its own controls";
    // With the pages gone first, the store can be released while the window still lives, and the
    // window afterwards.
    data.reset();
    main.reset();
}

// Showing the Dive Log page with no entries puts its table into insert, and the picker names the
// page.
TEST_F(MainWindowPagesTest, EnteringAnEmptyDiveLogStartsAnEntry)
{
    startLoggedIn();
    main->showPage(Page::DiveLog);
    EXPECT_EQ(data->DiveLog_Table.state(), store::Table::State::Insert);
    EXPECT_EQ(widget<QComboBox>(main.get(), "PagePicker")->currentText(), QStringLiteral("Dive Log"));
}

TEST_F(MainWindowPagesTest, PickerIgnoresSearchWhileNetworkFunctionsAreOff)
{
    startLoggedIn();
    main->setNetworkFunctionsVisible(false);
    main->showPage(Page::Divers);
    ui.statuses.clear();
    auto* picker = widget<QComboBox>(main.get(), "PagePicker");
    picker->setCurrentIndex(int(Page::Search));
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice. The signal
    // is emitted by hand so the picker's handler runs.
    Q_EMIT picker->activated(int(Page::Search));
    // With network functions off, the Search choice is ignored: the page stays on Divers and the
    // picker shows Divers again, while the status text shows that the rule ran.
    EXPECT_EQ(main->currentPage(), Page::Divers);
    EXPECT_EQ(picker->currentText(), QStringLiteral("Divers"));
    EXPECT_TRUE(ui.statuses.contains(QStringLiteral("Press F1 for help"))) << "the rule still ran";
}

TEST_F(MainWindowPagesTest, PressingAShownPagesButtonTogglesItsTableView)
{
    startLoggedIn();
    QAction* divers = toolButton("DiversButton");
    // The first press changes to Divers in form view. Each later press on the shown page flips
    // between the table view and the form view.
    divers->trigger();
    ASSERT_EQ(main->currentPage(), Page::Divers);
    EXPECT_FALSE(page(Page::Divers)->tableViewShown());
    divers->trigger();
    EXPECT_TRUE(page(Page::Divers)->tableViewShown());
    divers->trigger();
    EXPECT_FALSE(page(Page::Divers)->tableViewShown());
}

TEST_F(MainWindowPagesTest, MessageBoardButtonWithoutNetworkTellsWhy)
{
    startLoggedIn();
    main->setNetworkFunctionsVisible(false);
    toolButton("MessageBoardButton")->trigger();
    // With network functions off, the button shows one message and does not change to the Message
    // Board page.
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("You must connect to the internet for this feature to function.")});
    EXPECT_NE(main->currentPage(), Page::MessageBoard);
}

TEST_F(MainWindowPagesTest, AnotherOwnersSiteIsShadedReadOnlyUntilTakenOver)
{
    startLoggedIn();
    appendOwned(data->DiveSite_Table, {{"DiveSite", QStringLiteral("Blue Hole")}}, QStringLiteral("Max"),
                QStringLiteral("max@example.org"));
    main->showPage(Page::DiveSites);
    // Makes Max's site the record the page judges.
    data->DiveSite_Table.first();
    gui::RecordPage* site = page(Page::DiveSites);
    auto* name = widget<QLineEdit>(site, "DiveSite_Edit");
    auto* take = widget<QPushButton>(site, "DiveSiteNavigator_TakeOwnership");
    ASSERT_TRUE(name && take);
    EXPECT_TRUE(site->shaded());
    EXPECT_TRUE(name->isReadOnly());
    EXPECT_TRUE(take->isVisibleTo(site));

    // Max is not in the diver file here, so the take-over succeeds.
    // TakeOwnershipRefusesAnotherLocalDiversRecord covers the opposite case.
    take->click();

    EXPECT_EQ(data->DiveSite_Table[fld::OwnerName].asString(), kJo);
    EXPECT_FALSE(site->shaded());
    EXPECT_FALSE(name->isReadOnly());
    EXPECT_FALSE(take->isVisibleTo(site));
}

// The program opens its tables before anybody logs in, so the record each page shows first
// is judged for nobody. Once Jo logs in, Jo's own first site, trip and piece of equipment
// are Jo's: no shade, no "Take Ownership", and the equipment offers "Add Picture".
TEST_F(MainWindowPagesTest, TheFirstRecordsAreTheDiversOwnAfterLogin)
{
    start();
    config().userName = kJo;
    config().userEmail = kJoMail;
    appendOwned(data->DiveSite_Table, {{"DiveSite", QStringLiteral("Blue Hole")}}, kJo, kJoMail);
    appendOwned(data->Travel_Table, {{"TripNumber", 1}, {"Location", QStringLiteral("Bonaire")}}, kJo, kJoMail);
    appendOwned(data->Equipment_Table,
                {{"Type", QStringLiteral("Fins")}, {"Make", QStringLiteral("Jet")}, {"Model", QStringLiteral("Classic")}},
                kJo, kJoMail);
    // The next start: the window and the tables come up with nobody logged in.
    main->setFeatures(nullptr);
    features.reset();
    login.reset();
    main.reset();
    data.reset();
    config().userName.clear();
    config().userEmail.clear();
    // The same steps as startLoggedIn, but without a diver record.
    start();
    config().userName = kJo;
    config().userEmail = kJoMail;
    store::closeLogin(*data);
    main->show();
    login->hide();
    main->setEnabled(true);

    // Each page whose first record is Jo's, paired with its take-over button, which must be
    // hidden.
    const std::pair<Page, const char*> pages[] = {
        {Page::DiveSites, "DiveSiteNavigator_TakeOwnership"},
        {Page::TripReport, "TravelNavigator_TakeOwnership"},
        {Page::Equipment, "EquipmentNavigator_TakeOwnership"},
    };
    for (const auto& [which, takeName] : pages) {
        SCOPED_TRACE(takeName);
        main->showPage(which);
        ASSERT_EQ(main->currentPage(), which);
        gui::RecordPage* record = page(which);
        ASSERT_EQ(record->table()[fld::OwnerName].asString(), kJo) << "the page shows Jo's record";
        EXPECT_FALSE(record->shaded());
        auto* take = widget<QPushButton>(record, takeName);
        ASSERT_NE(take, nullptr);
        EXPECT_FALSE(take->isVisibleTo(record));
    }
    // Jo's equipment offers Add Picture once the page treats the record as Jo's.
    auto* addPicture = widget<QPushButton>(page(Page::Equipment), "EquipmentPictureAdd");
    ASSERT_NE(addPicture, nullptr);
    EXPECT_TRUE(addPicture->isVisibleTo(page(Page::Equipment)));
}

// A right click on a point of the Statistics chart, in any style, opens the Dive Log page on
// that dive through the page change rule.
TEST_F(MainWindowPagesTest, RightClickOnAStatisticsPointOpensThatDive)
{
    startLoggedIn();
    // Gives the chart a fixed size to place its points in.
    main->resize(1000, 760);
    store::Table& log = data->DiveLog_Table;
    // Three dives numbered 1 to 3, with maximum depths of 40, 80 and 60 and average depths of half
    // those.
    for (const auto& [number, depth] : {std::pair{1, 40.0}, std::pair{2, 80.0}, std::pair{3, 60.0}}) {
        log.append();
        log[fld::DiveNumber].setAsInteger(number);
        log[fld::Format].setAsInteger(0);
        log[fld::MaximumDepth].setAsFloat(depth);
        log[fld::AverageDepth].setAsFloat(depth / 2);
        log.post();
    }
    for (const char* style : {"Line", "Bar", "Bar Side", "Area"}) {
        SCOPED_TRACE(style);
        // The log returns to dive 1 before each style, so landing on dive 2 shows that the click
        // moved it.
        log.first();
        main->showPage(Page::Statistics);
        auto* statistics = dynamic_cast<gui::StatisticsPage*>(page(Page::Statistics));
        ASSERT_NE(statistics, nullptr);
        statistics->quantityList()->setCurrentText(QStringLiteral("Depth"));
        statistics->styleList()->setCurrentText(QLatin1String(style));
        statistics->applyStyle();
        // Lets queued events from the style change run before placeOf is asked for a point's
        // position.
        QCoreApplication::processEvents();
        gui::StatisticsChart* chart = statistics->chart();
        // placeOf gives a point's position in the viewport, or nothing when there is none. The
        // click there must leave the log on dive number 2.
        const auto at = chart->placeOf(0, 2);
        ASSERT_TRUE(at);
        // A press with the right button held and a release with no button held, sent straight to
        // the viewport, make one right click at that point.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, QPointF(*at), chart->viewport()->mapToGlobal(QPointF(*at)), Qt::RightButton,
                              type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(chart->viewport(), &event);
        }
        EXPECT_EQ(main->currentPage(), Page::DiveLog);
        EXPECT_EQ(log[fld::DiveNumber].asInteger(), 2);
    }
}

// Max is also a diver in the local diver file, so Max's site cannot be taken over. The one message
// gives the reason, and the owner stays Max.
TEST_F(MainWindowPagesTest, TakeOwnershipRefusesAnotherLocalDiversRecord)
{
    writeDivers({{kJo, QString(), kJoMail}, {QStringLiteral("Max"), QString(), QStringLiteral("max@example.org")}});
    // Reads the diver file written above before the window starts.
    diverTable().read();
    startLoggedIn();
    appendOwned(data->DiveSite_Table, {{"DiveSite", QStringLiteral("Blue Hole")}}, QStringLiteral("Max"),
                QStringLiteral("max@example.org"));
    main->showPage(Page::DiveSites);
    data->DiveSite_Table.first();
    click(page(Page::DiveSites), "DiveSiteNavigator_TakeOwnership");
    EXPECT_EQ(ui.messages, QStringList{store::kOwnedByLocalDiverMessage});
    EXPECT_EQ(data->DiveSite_Table[fld::OwnerName].asString(), QStringLiteral("Max"));
}

class CopyRecordTest : public MainWindowPagesTest {
protected:
    /// Jo's latest own dive, and Max's dive shown on the Others' Logs page naming Jo in
    /// `buddyField` (nowhere when null).
    void showOthersDive(const char* buddyField)
    {
        startLoggedIn();
        // Jo's own dive 7 has a weight of 6 and Max's dive 31 a weight of 12, so the copy can show
        // which weight it keeps.
        appendOwned(data->DiveLog_Table,
                    {{"DiverName", kJo}, {"DiveNumber", 7}, {"Weight", 6}, {"Wetsuit", true},
                     {"Computer", QStringLiteral("Wrist")}},
                    kJo, kJoMail);
        appendOwned(data->OthersLog_Table,
                    {{"DiverName", QStringLiteral("Max")}, {"DiveNumber", 31}, {"DiveSite", QStringLiteral("Blue Hole")},
                     {"MaximumDepth", 24.5}, {"AirPressureStart", 200}, {"Weight", 12}},
                    QStringLiteral("Max"), QStringLiteral("max@example.org"));
        if (buddyField) {
            data->OthersLog_Table.edit();
            data->OthersLog_Table.field(QLatin1String(buddyField)).setAsString(kJo);
            data->OthersLog_Table.post();
        }
        main->showPage(Page::OthersLogs);
        // Drops messages from showing the page, so each test sees only those of its own click.
        ui.messages.clear();
    }

    // Counts every dive log record. After showOthersDive that is Jo's one dive.
    int ownDives()
    {
        store::Table& log = data->DiveLog_Table;
        return log.recordCount();
    }
};

TEST_F(CopyRecordTest, ABuddyCopiesTheDiveIntoTheirOwnLog)
{
    showOthersDive("DiveBuddy1");
    // Button20 copies Max's dive into Jo's log and changes to the Dive Log. The copy takes Max's
    // site but Jo's weight of 6, names Max as the first buddy, and is numbered 2, after Jo's one
    // stored dive.
    click(page(Page::OthersLogs), "Button20");
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join('|').toStdString();
    EXPECT_EQ(main->currentPage(), Page::DiveLog);
    EXPECT_EQ(ownDives(), 2);
    store::Table& log = data->DiveLog_Table;
    // The copy is found by its site, Blue Hole, which Jo's own dive lacks.
    ASSERT_TRUE(log.locate({QStringLiteral("DiveSite")}, {QStringLiteral("Blue Hole")}));
    EXPECT_EQ(log[fld::DiveNumber].asInteger(), 2) << "after the one dive the diver's totals count";
    EXPECT_EQ(log[fld::DiveBuddy1].asString(), QStringLiteral("Max"));
    EXPECT_EQ(log[fld::DiveSite].asString(), QStringLiteral("Blue Hole"));
    EXPECT_EQ(log[fld::Weight].asString(), QStringLiteral("6")) << "the diver's own weight";
}

TEST_F(CopyRecordTest, ADiveThatDoesNotNameTheDiverIsRefused)
{
    showOthersDive(nullptr);
    // Without Jo in a buddy field, the copy is refused with one message. Jo's log keeps its one
    // dive, and the page does not change.
    click(page(Page::OthersLogs), "Button20");
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("You can not copy a dive if you are not in the Buddy list.")});
    EXPECT_EQ(ownDives(), 1);
    EXPECT_EQ(main->currentPage(), Page::OthersLogs);
}

TEST_F(CopyRecordTest, AnotherEntryShowsItsPicturesFromTheFirst)
{
    showOthersDive(nullptr);
    QStringList lines;
    // Eight picture paths, joined with CRLF, go into each of the two new entries.
    for (int i = 1; i <= 8; ++i)
        lines.append(QStringLiteral("Ma\\Max_max@example.org\\%1.jpg").arg(i));
    // Both entries list the same pictures: only the move itself starts the strip again.
    for (int number : {32, 33})
        appendOwned(data->OthersLog_Table,
                    {{"DiverName", QStringLiteral("Max")}, {"DiveNumber", number},
                     {"Pictures", lines.join(QStringLiteral("\r\n"))}},
                    QStringLiteral("Max"), QStringLiteral("max@example.org"));
    auto* strip = page(Page::OthersLogs)->findChild<gui::PictureStrip*>();
    ASSERT_TRUE(strip);
    // A QTabWidget keeps its pages in an internal stack, so the tab widget is the strip's
    // grandparent. Its tab is made current so that the strip shows.
    auto* tabs = qobject_cast<QTabWidget*>(strip->parentWidget()->parentWidget());
    ASSERT_TRUE(tabs);
    tabs->setCurrentWidget(strip);
    // With eight pictures listed, the scroll bar's maximum is 8. Moving it to 2 gives the move a
    // position to reset.
    ASSERT_EQ(strip->scrollBar()->maximum(), 8);
    strip->scrollBar()->setValue(2);
    ASSERT_EQ(strip->scrollBar()->value(), 2);

    // The last posted entry, 33, is current. prior moves to 32, and the strip goes back to 0 even
    // though 32 lists the same pictures.
    data->OthersLog_Table.prior();
    ASSERT_EQ(data->OthersLog_Table[fld::DiveNumber].asInteger(), 32);
    EXPECT_EQ(strip->scrollBar()->value(), 0);
}

// The expected frame for one screen layout: whether the top bar and toolbar show, the tab
// position, and whether the page control carries a style sheet.
struct LayoutCase {
    int layout;
    bool topBar, toolBar;
    QTabWidget::TabPosition tabs;
    bool buttons;
    // Failure messages and test lists show a case by its layout number instead of its bytes.
    friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << "layout " << c.layout; }
};

class LayoutTest : public MainWindowPagesTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, ArrangesTheFrameAndShowsTheDiveLog)
{
    startLoggedIn();
    main->showPage(Page::Divers);
    const LayoutCase& c = GetParam();
    // Every layout ends on the Dive Log page, even though Divers was showing before.
    main->applyScreenLayout(c.layout);
    EXPECT_EQ(widget<QWidget>(main.get(), "TopBar")->isVisibleTo(main.get()), c.topBar);
    EXPECT_EQ(widget<QToolBar>(main.get(), "ToolBar1")->isVisibleTo(main.get()), c.toolBar);
    auto* pages = widget<QTabWidget>(main.get(), "PageControl1");
    EXPECT_EQ(pages->tabPosition(), c.tabs);
    // buttons is checked as the page control having a non-empty style sheet.
    EXPECT_EQ(!pages->styleSheet().isEmpty(), c.buttons);
    EXPECT_EQ(main->currentPage(), Page::DiveLog);
}

// Layout 0 shows both bars with the tabs on the east, 2 moves the tabs north with a style sheet, 5
// hides the toolbar, 8 hides the top bar, and 10 hides both.
INSTANTIATE_TEST_SUITE_P(Layouts, LayoutTest,
                         ::testing::Values(LayoutCase{0, true, true, QTabWidget::East, false},
                                           LayoutCase{2, true, true, QTabWidget::North, true},
                                           LayoutCase{5, true, false, QTabWidget::East, false},
                                           LayoutCase{8, false, true, QTabWidget::North, true},
                                           LayoutCase{10, false, false, QTabWidget::North, false}),
                         [](const ::testing::TestParamInfo<LayoutCase>& c) { return "Layout" + std::to_string(c.param.layout); });

TEST(BackgroundFileTest, BitmapBeforeJpegBeforeNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Empty files are enough, since each QFile closes when it leaves scope. Number 4 has a bitmap
    // and a JPEG and must give the bitmap, 5 has only a JPEG, and 6 has neither and gives an empty
    // string.
    for (const char* name : {"4.bmp", "4.jpg", "5.jpg"}) {
        QFile file(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(gui::backgroundFile(dir.path(), 4), dir.filePath(QStringLiteral("4.bmp")));
    EXPECT_EQ(gui::backgroundFile(dir.path(), 5), dir.filePath(QStringLiteral("5.jpg")));
    EXPECT_EQ(gui::backgroundFile(dir.path(), 6), QString());
}

// Downloaded records are not typed in: whatever the record rules offer, the Dive Computer
// page's navigator has no Insert.
TEST_F(MainWindowPagesTest, DiveComputerNavigatorNeverOffersInsert)
{
    startLoggedIn();
    main->showPage(Page::DiveComputer);
    // The record is added after the page shows and then made current, so the navigator's rules run
    // for a record that Jo owns.
    appendOwned(data->DiveComputer_Table, {{"DiveStamp", QStringLiteral("1-2-3")}}, kJo, kJoMail);
    data->DiveComputer_Table.first();
    auto* navigator = page(Page::DiveComputer)->navigator();
    EXPECT_TRUE(widget<QWidget>(navigator, "DiveComputerNavigator_Delete")->isVisibleTo(main.get()))
        << "the rules ran and offered the diver's own record for deleting";
    EXPECT_FALSE(widget<QWidget>(navigator, "DiveComputerNavigator_Insert")->isVisibleTo(main.get()));
}

// Tab walks the Dive Log page row by row: the surface interval boxes at the start of their
// row come before the pressure group beside them, the dive rating after the label left of it.
TEST_F(MainWindowPagesTest, TabFollowsTheRowsOfTheDiveLogPage)
{
    startLoggedIn();
    main->showPage(Page::DiveLog);
    QWidget* field = widget<QWidget>(page(Page::DiveLog), "DiveLog_AverageDepth");
    ASSERT_NE(field, nullptr);
    QStringList order;
    // Walks the focus chain from the average depth field back around to it, keeping at most ten
    // widgets that Tab would stop at. Those take Tab focus, are visible in the window, are
    // enabled, and have no focus proxy that would take the focus instead.
    for (QWidget* next = field->nextInFocusChain(); next != field && order.size() < 10; next = next->nextInFocusChain()) {
        if ((next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(main.get()) && next->isEnabled()
            && !next->focusProxy())
            order << next->objectName();
    }
    const QStringList rows = {"SIDaysBox",    "SIHoursBox", "SIMinutesBox",   "DiveLog_PGStart", "DiveLog_PGEnd",
                              "DiveLog_Gas",  "DiveLog_Deco", "DiveLog_VFLabel", "DiveLog_Rating", "DiveLog_Comments"};
    EXPECT_EQ(order, rows);
}

TEST_F(MainWindowPagesTest, EditMenuPastesIntoTheFocusedField)
{
    startLoggedIn();
    main->showPage(Page::DiveSites);
    auto* name = widget<QLineEdit>(page(Page::DiveSites), "DiveSite_Edit");
    ASSERT_NE(name, nullptr);
    name->setFocus();
    // The window must be active for the focus to reach the field. Where the platform gives no
    // focus, the test is skipped instead of failing.
    QApplication::setActiveWindow(main.get());
    if (QApplication::focusWidget() != name)
        GTEST_SKIP() << "the platform gives no keyboard focus";
    QApplication::clipboard()->setText(QStringLiteral("Shark Point"));
    // Paste must act on whichever field holds the focus.
    widget<QAction>(main.get(), "PasteItem")->trigger();
    EXPECT_EQ(name->text(), QStringLiteral("Shark Point"));
}

} // namespace
} // namespace zaf::test
