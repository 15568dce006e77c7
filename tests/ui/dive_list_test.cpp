#include "ui_fixture.h"

#include "core/day_count.h"
#include "core/program_dir.h"
#include "store/engine/schema.h"
#include "store/engine/table_watch.h"
#include "ui/pages/dive_list.h"
#include "ui/pages/dive_list_model.h"
#include "ui/pages/dive_log_page.h"
#include "ui/pages/glance_slot.h"
#include "ui/divecomputer/profile_chart.h"
#include "ui/pages/others_log_page.h"
#include "ui/widgets/record_navigator.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QAccessible>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QToolButton>

namespace zaf::test {
namespace {

const QString kJo = QStringLiteral("Jo");
const QString kJoMail = QStringLiteral("jo@example.org");

using Values = std::initializer_list<std::pair<const char*, QVariant>>;

/// Jo logged in with Jo's diver record, the main window shown on the Dive Log page.
class DiveListTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        start();
        logInJo();
        append(data->Divers_Table, {{"DiverName", kJo}}, kJo);
        main->show();
        login->hide();
        main->setEnabled(true);
        main->showPage(Page::DiveLog);
        QCoreApplication::processEvents();
    }

    static void append(store::Table& table, Values values, const QString& owner)
    {
        table.append();
        for (const auto& [name, value] : values)
            table.field(QLatin1String(name)).setValue(value);
        table[fld::OwnerName].setAsString(owner);
        table[fld::OwnerEmail].setAsString(owner.toLower() + QStringLiteral("@example.org"));
        table.post();
    }

    /// Stores one of Jo's dives (the number next in the log unless given).
    void addDive(Values values)
    {
        store::Table& log = data->DiveLog_Table;
        log.append();
        log[fld::DiverName].setAsString(kJo);
        log[fld::DiveNumber].setAsInteger(log.recordCount() + 1);
        // The people and the place carried from the dive before are each test's own choice.
        for (store::FieldName carried : {fld::DiveBuddy1, fld::DiveBuddy2, fld::DiveBuddy3, fld::Divebuddy4, fld::Location})
            log[carried].setValue(QVariant());
        for (const auto& [name, value] : values)
            log.field(QLatin1String(name)).setValue(value);
        log[fld::OwnerName].setAsString(kJo);
        log[fld::OwnerEmail].setAsString(kJoMail);
        log.post();
    }

    static double day(int y, int m, int d, int hour = 10) { return toDayCount(QDateTime(QDate(y, m, d), QTime(hour, 0))); }

    gui::DiveLogPage& page() { return *dynamic_cast<gui::DiveLogPage*>(main->recordPage(Page::DiveLog)); }
    gui::DiveList& list() { return *page().diveList(); }
    QTableView& view() { return *widget<QTableView>(main.get(), "DiveLogList_Table"); }

    /// Shows the list as the toolbar's table view button does.
    void showList()
    {
        page().setTableViewShown(true);
        QCoreApplication::processEvents();
        ASSERT_TRUE(list().isVisible());
    }

    /// The texts of one column, top row first, by the column's title.
    QStringList column(const QString& title)
    {
        const QAbstractItemModel& m = *view().model();
        int section = -1;
        for (int c = 0; c < m.columnCount(); ++c)
            if (m.headerData(c, Qt::Horizontal).toString() == title)
                section = c;
        EXPECT_GE(section, 0) << title.toStdString();
        QStringList texts;
        for (int r = 0; r < m.rowCount(); ++r)
            texts.append(m.index(r, section).data().toString());
        return texts;
    }

    void clickTitle(const QString& title)
    {
        const QAbstractItemModel& m = *view().model();
        for (int c = 0; c < m.columnCount(); ++c)
            if (m.headerData(c, Qt::Horizontal).toString() == title)
                Q_EMIT view().horizontalHeader()->sectionClicked(c);
    }
};

// A dive downloaded late from 2024 is numbered after two dives of 2026: the list by date
// still puts it first, and a click on a title sorts by that column, a second click the other way.
TEST_F(DiveListTest, ATitleClickSortsTheLogAndTheDateOrderPutsTheOldDiveFirst)
{
    addDive({{"StartTime", day(2026, 3, 1)}, {"DiveSite", "North Wall"}});
    addDive({{"StartTime", day(2026, 5, 2)}, {"DiveSite", "anchor Bay"}});
    addDive({{"StartTime", day(2024, 7, 10)}, {"DiveSite", "Blue Hole"}});
    showList();

    EXPECT_EQ(column("#"), (QStringList{"3", "1", "2"}));
    EXPECT_EQ(column("Date"), (QStringList{"10 Jul 2024", "1 Mar 2026", "2 May 2026"}));
    clickTitle("#");
    EXPECT_EQ(column("#"), (QStringList{"1", "2", "3"}));
    clickTitle("#");
    EXPECT_EQ(column("#"), (QStringList{"3", "2", "1"}));
    clickTitle("Dive Site");
    EXPECT_EQ(column("Dive Site"), (QStringList{"anchor Bay", "Blue Hole", "North Wall"})) << "letter case aside";
    EXPECT_EQ(view().horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
}

// Dives logged by their date alone have no time to tell them apart: on one day they keep
// the order of their numbers (in either direction), whatever order they were stored in.
TEST_F(DiveListTest, DivesOfOneDayLoggedByDateKeepTheirNumbersOrder)
{
    addDive({{"DiveNumber", 12}, {"StartTime", day(2025, 4, 4, 0)}, {"DiveSite", "Canyon"}});
    addDive({{"DiveNumber", 10}, {"StartTime", day(2025, 4, 4, 0)}, {"DiveSite", "Canyon"}});
    addDive({{"DiveNumber", 11}, {"StartTime", day(2025, 4, 4, 0)}, {"DiveSite", "Canyon"}});
    showList();
    EXPECT_EQ(column("#"), (QStringList{"10", "11", "12"}));
    list().sortBy(gui::DiveColumn::Date, true);
    EXPECT_EQ(column("#"), (QStringList{"12", "11", "10"}));
    list().sortBy(gui::DiveColumn::Site, false);
    EXPECT_EQ(column("#"), (QStringList{"10", "11", "12"}));
}

// The filter narrows the list as the diver types, in sites, locations, buddies and comments
// alike, without regard to case; the wildcards of the store's text match are plain text here.
TEST_F(DiveListTest, TheFilterFindsABuddyAndEveryOtherSearchedField)
{
    addDive({{"DiveSite", "Blue Hole"}, {"Location", "Dahab"}, {"DiveBuddy1", "Mara Lind"}});
    addDive({{"DiveSite", "Canyon"}, {"Location", "Dahab"}, {"Divebuddy4", "Tom Reef"}});
    addDive({{"DiveSite", "Wreck"}, {"Location", "Gozo"}, {"Comments", "Visibility 50% at best"}});
    addDive({{"DiveSite", "Höhle"}, {"Location", "Blautopf"}, {"DiveBuddy2", "Jörg"}});
    showList();
    QLineEdit* filter = list().filterBox();
    struct Case {
        const char* typed;
        QStringList sites;
    } cases[] = {
        {"mara", {"Blue Hole"}},
        {"REEF", {"Canyon"}},
        {"dahab", {"Blue Hole", "Canyon"}},
        {"50%", {"Wreck"}},
        {"5_%", {}},
        {"JÖRG", {"Höhle"}},
        {"", {"Blue Hole", "Canyon", "Wreck", "Höhle"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        filter->clear();
        type(filter, QString::fromUtf8(c.typed));
        EXPECT_EQ(column("Dive Site"), c.sites);
    }
    filter->clear();
    type(filter, QStringLiteral("mara"));
    EXPECT_EQ(column("Buddy"), QStringList{"Mara Lind"});
    EXPECT_EQ(widget<QLabel>(main.get(), "DiveLogList_Count")->text(), QStringLiteral("1 of 4 dives"));
}

// Typing on looks for the text among the few dives shown rather than in the whole log; what
// it finds is still what the whole log holds, a dive another writer stored meanwhile
// included, and taking a letter back widens the list again.
TEST_F(DiveListTest, TypingOnFindsWhatTheWholeLogHolds)
{
    data->bulkWrite([&] {
        for (int n = 1; n <= 40; ++n)
            addDive({{"StartTime", day(2025, 1, 1) + n},
                     {"DiveSite", n == 7 ? "Manta Point" : n == 9 ? "Mantis Reef" : "Canyon"}});
    });
    showList();
    QLineEdit* filter = list().filterBox();
    type(filter, QStringLiteral("MAnt"));
    EXPECT_EQ(column("Dive Site"), (QStringList{"Manta Point", "Mantis Reef"}));

    store::Table other(QStringLiteral("DiveLog"));
    other.setPath(data->DiveLog_Table.path());
    other.setDefinition(store::schema::diveLog());
    other.open();
    ASSERT_TRUE(other.appendRecord({kJo, 41, day(2026, 1, 1), QVariant(), QVariant(), "Mantas", kJo, kJoMail}));
    type(filter, QStringLiteral("a"));
    EXPECT_EQ(column("Dive Site"), (QStringList{"Manta Point", "Mantas"}));
    type(filter, QStringLiteral(" p"));
    EXPECT_EQ(column("Dive Site"), (QStringList{"Manta Point"}));

    for (int i = 0; i < 3; ++i)
        pressKey(filter, Qt::Key_Backspace);
    EXPECT_EQ(column("Dive Site"), (QStringList{"Manta Point", "Mantis Reef", "Mantas"}));
    EXPECT_EQ(widget<QLabel>(main.get(), "DiveLogList_Count")->text(), QStringLiteral("3 of 41 dives"));
}

// Each cell says its value in its own record's units, whatever the other dives use.
TEST_F(DiveListTest, UnitsInTheCellsFollowEachRecord)
{
    addDive({{"StartTime", day(2025, 1, 1)}, {"Format", 1}, {"MaximumDepth", 18.5}, {"BottomTime", 42}});
    addDive({{"StartTime", day(2025, 1, 2)}, {"Format", 0}, {"MaximumDepth", 60}, {"BottomTime", 35}});
    addDive({{"StartTime", day(2025, 1, 3)}, {"Format", 1}});
    showList();
    EXPECT_EQ(column("Max. Depth"), (QStringList{"18.5 m", "60 ft", ""}));
    EXPECT_EQ(column("Dive Time"), (QStringList{"42 min", "35 min", ""}));

    // 60 ft is 18.3 m: shallower than 18.5 m, whatever the bare numbers say; no depth goes last.
    list().sortBy(gui::DiveColumn::MaxDepth, true);
    EXPECT_EQ(column("Max. Depth"), (QStringList{"18.5 m", "60 ft", ""}));
    list().sortBy(gui::DiveColumn::MaxDepth, false);
    EXPECT_EQ(column("Max. Depth"), (QStringList{"60 ft", "18.5 m", ""}));
}

// Choosing a row shows its dive in the form; moving in the form chooses its row; Enter
// goes back to the form.
TEST_F(DiveListTest, TheListAndTheFormFollowEachOther)
{
    addDive({{"StartTime", day(2026, 3, 1)}});
    addDive({{"StartTime", day(2026, 5, 2)}});
    addDive({{"StartTime", day(2024, 7, 10)}});
    showList();
    store::Table& log = data->DiveLog_Table;
    EXPECT_EQ(view().currentIndex().row(), 0) << "the last dive stored is shown: number 3, the oldest";

    view().setCurrentIndex(view().model()->index(2, 0));
    EXPECT_EQ(log[fld::DiveNumber].asInteger(), 2);
    log.first(); // dive 1 in the log's own order
    EXPECT_EQ(view().currentIndex().row(), 1);

    pressKey(&view(), Qt::Key_Return);
    EXPECT_FALSE(page().tableViewShown());
    EXPECT_EQ(log[fld::DiveNumber].asInteger(), 1);
}

// Three dives chosen and deleted: one question, and the diver's totals are worked out once,
// at the end of the one bulk write, not after every dive.
TEST_F(DiveListTest, DeletingThreeChosenDivesAsksOnceAndUpdatesTheTotalsOnce)
{
    for (int n = 1; n <= 5; ++n)
        addDive({{"StartTime", day(2025, 2, n)}, {"BottomTime", 10 * n}});
    store::Table& divers = data->Divers_Table;
    ASSERT_TRUE(divers.locate({"DiverName"}, {kJo}));
    ASSERT_EQ(divers[fld::NumberofDives].asInteger(), 5);
    showList();

    int postsToDivers = 0;
    store::TableWatch watch(divers);
    watch.posted = [&](store::Table&) { ++postsToDivers; };
    QItemSelectionModel& chosen = *view().selectionModel();
    chosen.clearSelection();
    for (int row : {0, 2, 4})
        chosen.select(view().model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ui.answers = {Answer::Yes};
    pressKey(&view(), Qt::Key_Delete);

    EXPECT_EQ(ui.questionsDefaultNo, QStringList{"Delete the 3 selected dives?"});
    EXPECT_EQ(postsToDivers, 1);
    EXPECT_EQ(column("#"), (QStringList{"2", "4"}));
    ASSERT_TRUE(divers.locate({"DiverName"}, {kJo}));
    EXPECT_EQ(divers[fld::NumberofDives].asInteger(), 2);
    EXPECT_EQ(divers[fld::TotalBottomTime].asInteger(), 60);

    // No: nothing goes.
    chosen.select(view().model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ui.answers = {Answer::No};
    pressKey(&view(), Qt::Key_Delete);
    EXPECT_EQ(data->DiveLog_Table.recordCount(), 2);
    EXPECT_EQ(widget<QLabel>(main.get(), "DiveLogList_Count")->text(), QStringLiteral("2 dives"));

    // One of the two deleted: one dive is left, and the count says so.
    chosen.clearSelection();
    chosen.select(view().model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ui.answers = {Answer::Yes};
    pressKey(&view(), Qt::Key_Delete);
    EXPECT_EQ(data->DiveLog_Table.recordCount(), 1);
    EXPECT_EQ(widget<QLabel>(main.get(), "DiveLogList_Count")->text(), QStringLiteral("1 dive"));
}

// The chosen dives go to a spreadsheet file, in the order the list shows them, and the
// diver is told where.
TEST_F(DiveListTest, ExportWritesTheChosenDivesInTheListsOrder)
{
    addDive({{"StartTime", day(2026, 3, 1)}, {"DiveSite", "North Wall"}});
    addDive({{"StartTime", day(2026, 5, 2)}, {"DiveSite", "Anchor Bay"}});
    addDive({{"StartTime", day(2024, 7, 10)}, {"DiveSite", "Blue Hole"}});
    showList();
    QItemSelectionModel& chosen = *view().selectionModel();
    chosen.clearSelection();
    for (int row : {2, 0})
        chosen.select(view().model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    click(main.get(), "DiveLogList_Export");

    const QString path = exportDirectory() + QStringLiteral("zaf_chosen_dives.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << "the titles and two dives";
    EXPECT_TRUE(lines[1].contains(QStringLiteral("Blue Hole")));
    EXPECT_TRUE(lines[2].contains(QStringLiteral("Anchor Bay")));
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("2 dives were written to ") + QDir::toNativeSeparators(path)});
}

// The columns chosen, their order and widths and the sort are kept in the settings file
// and read back; what a hand-edited file holds wrongly falls back to the standard.
TEST_F(DiveListTest, TheLayoutIsKeptInTheSettingsFile)
{
    using gui::DiveColumn;
    showList();
    list().setColumnShown(DiveColumn::Gas, false);
    list().sortBy(DiveColumn::MaxDepth, true);
    view().setColumnWidth(0, 77);
    ASSERT_TRUE(list().layout().save(QStringLiteral("Dive Log List")));
    const gui::DiveListLayout read = gui::DiveListLayout::load(QStringLiteral("Dive Log List"));
    EXPECT_EQ(read.columnsText(), list().layout().columnsText());
    EXPECT_EQ(read.sortText(), QStringLiteral("MaxDepth descending"));
    EXPECT_FALSE(read.columnsText().contains(QStringLiteral("Gas")));
    EXPECT_TRUE(read.columnsText().startsWith(QStringLiteral("Number:77,")));
    EXPECT_TRUE(list().openOnList()) << "the log was left on its list: it opens on it next time";
    page().setTableViewShown(false);
    EXPECT_FALSE(list().openOnList());

    struct Case {
        const char* columns;
        const char* sort;
        const char* expectColumns;
        const char* expectSort;
    } cases[] = {
        {"Site:120,Date,Site:90,Bogus:50", "Bogus", "Site:120,Date", "Date"},
        {"", "Rating descending", nullptr, "Rating descending"},
        {"Date:5,Number:99999", "number", "Date,Number", "Number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        const gui::DiveListLayout l = gui::DiveListLayout::fromText(QLatin1String(c.columns), QLatin1String(c.sort));
        EXPECT_EQ(l.columnsText(), c.expectColumns ? QLatin1String(c.expectColumns)
                                                   : gui::DiveListLayout::standard().columnsText());
        EXPECT_EQ(l.sortText(), QLatin1String(c.expectSort));
    }
}

// A screen reader reads every button by name, and walks the list's cells (after it was
// sorted and narrowed) without the accessibility layer losing its way.
TEST_F(DiveListTest, ButtonsHaveAccessibleNamesAndTheListIsWalkedCleanly)
{
    for (int n = 1; n <= 4; ++n)
        addDive({{"StartTime", day(2025, 3, n)}, {"DiveSite", QStringLiteral("Site %1").arg(n)},
                 {"DiveStamp", n == 2 ? QStringLiteral("S2") : QString()}});
    showList();
    for (const char* name : {"DiveLogNavigator", "OthersLogNavigator", "DiveLogList", "OthersLogList"}) {
        QWidget* holder = widget<QWidget>(main.get(), name);
        ASSERT_NE(holder, nullptr);
        for (QAbstractButton* button : holder->findChildren<QAbstractButton*>()) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(button);
            ASSERT_NE(a, nullptr);
            EXPECT_FALSE(a->text(QAccessible::Name).isEmpty())
                << name << " " << button->metaObject()->className() << " " << button->toolTip().toStdString();
        }
    }

    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        if (m.contains(QStringLiteral("QAccessible")))
            warnings.append(m);
    });
    auto walk = [&] {
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&view());
        EXPECT_NE(table, nullptr);
        if (!table)
            return QStringList();
        QStringList names;
        for (int i = 0; i < table->childCount(); ++i)
            if (QAccessibleInterface* cell = table->child(i))
                names.append(cell->text(QAccessible::Name));
        return names;
    };
    const QStringList all = walk();
    EXPECT_TRUE(all.contains(QStringLiteral("Dive Site")));
    EXPECT_TRUE(all.contains(QStringLiteral("profile"))) << "a mark is read as words";
    clickTitle("Dive Site");
    type(list().filterBox(), QStringLiteral("Site 3"));
    // The offscreen platform has no bridge to a screen reader, which would hand the view's
    // news of its new rows to the table's accessible interface: the test hands it over.
    QAccessibleTableModelChangeEvent reset(&view(), QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::queryAccessibleInterface(&view())->tableInterface()->modelChange(&reset);
    const QStringList narrowed = walk();
    EXPECT_TRUE(narrowed.contains(QStringLiteral("Site 3")));
    EXPECT_FALSE(narrowed.contains(QStringLiteral("Site 2")));
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

// The form shows the dive's profile beside it when its dive computer record is here, and
// nothing when the dive has none (or the record is missing).
TEST_F(DiveListTest, TheProfileOfTheShownDiveShowsBesideTheForm)
{
    store::Table& computers = data->DiveComputer_Table;
    computers.append();
    computers[fld::DiveStamp].setAsString(QStringLiteral("S1"));
    computers[fld::ComputerType].setAsInteger(3);
    computers[fld::Format].setAsString(QStringLiteral("1"));
    computers[fld::SampleRate].setAsInteger(20);
    computers[fld::DepthLog].setAsString(QStringLiteral("0\r\n6.5\r\n12\r\n11\r\n4\r\n0"));
    computers[fld::OwnerName].setAsString(kJo);
    computers.post();
    addDive({{"DiveStamp", "S1"}});
    addDive({{"DiveStamp", ""}});
    addDive({{"DiveStamp", "MISSING"}});
    main->resize(1100, 800);
    QCoreApplication::processEvents();
    auto* slot = widget<gui::GlanceSlot>(main.get(), "DiveLogGlance");
    auto* chart = widget<gui::ProfileChart>(main.get(), "DiveLogGlanceChart");
    ASSERT_TRUE(slot && chart);
    store::Table& log = data->DiveLog_Table;
    struct Case {
        int dive;
        bool shown;
    } cases[] = {{1, true}, {2, false}, {3, false}, {1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dive);
        ASSERT_TRUE(log.locate({"DiveNumber"}, {c.dive}));
        QCoreApplication::processEvents();
        EXPECT_EQ(slot->wanted(), c.shown);
        EXPECT_EQ(slot->isVisible(), c.shown);
    }
    EXPECT_EQ(chart->graph().depth.size(), 6);
    // A narrow window keeps the fields whole: the profile waits for room.
    main->resize(640, 700);
    QCoreApplication::processEvents();
    EXPECT_TRUE(slot->wanted());
    EXPECT_FALSE(slot->isVisible());
}

} // namespace
} // namespace zaf::test
