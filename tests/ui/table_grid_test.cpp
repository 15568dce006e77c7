/*
 * Tests that a table grid and its model read a long store table a little at a time and follow the
 * table's position, order and filter, and that a record page shows its bound form, toggles its
 * table view and handles take-ownership and shading. LongTableTest creates a file of 3000 numbered
 * rows in a temporary directory, opens it and leaves the table on its first record. Each grid test
 * builds a TableGrid over the fixture's DataSource. RecordPageTest adds four dive sites to the
 * RecordWidgetsTest store, builds a RecordPage over the dive-site data source and records every
 * tableViewToggled signal in toggles, so tests can check the order of showing and hiding.
 */
#include "record_widgets_fixture.h"

#include "store/engine/table.h"
#include "store/engine/table_file.h"
#include "ui/widgets/bound_widgets.h"
#include "ui/widgets/record_navigator.h"
#include "ui/pages/record_page.h"
#include "ui/widgets/table_grid.h"
#include "ui/widgets/table_model.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

namespace zaf::test {
namespace {

// Large enough that reading every row would show in the move count checked below: with 3000 rows,
// the model may cause fewer than 750 cursor moves in all.
constexpr int kRows = 3000;

/// A long table of numbered rows ("Row 0001" …), in a directory of its own.
class LongTableTest : public ::testing::Test {
protected:
    // Name is the primary key, so records come in name order; with the zero-padded names from
    // name() that order is also Number order, which the row arithmetic in the tests relies on.
    static store::TableDef def()
    {
        store::TableDef d;
        d.name = QStringLiteral("Rows");
        d.fields = {{QStringLiteral("Name"), store::FieldType::Text, 20, true, {}},
                    {QStringLiteral("Number"), store::FieldType::Int32, 0, false, {}}};
        d.primaryKey = {QStringLiteral("Name")};
        return d;
    }
    // Pads to four digits so that, for example, name(9) is "Row 0009" and sorts before name(10),
    // "Row 0010"; name(3000) is "Row 3000".
    static QString name(int n) { return QStringLiteral("Row %1").arg(n, 4, 10, QLatin1Char('0')); }

    // The same definition creates the file and is given to the Table, so file and table agree. Any
    // failed append stops SetUp. first() leaves the cursor on record 1, which the grid tests
    // expect as the first selected record.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Rows"));
        store::table_file::create(path, def());
        table.setPath(path);
        table.setDefinition(def());
        table.open();
        for (int n = 1; n <= kRows; ++n)
            ASSERT_TRUE(table.appendRecord({name(n), n}));
        table.first();
    }

    // Members are destroyed in reverse order, so the data source goes first, then the table, and
    // the temporary directory with the table's file is removed last.
    QTemporaryDir dir;
    store::Table table{QStringLiteral("Rows")};
    store::DataSource source{&table};
};

TEST_F(LongTableTest, ModelReadsOnlyTheRowsAskedForEvenAtTheEnd)
{
    // onAfterScroll fires on each cursor move, so moves counts how far the model walks the table
    // to answer these four reads.
    int moves = 0;
    table.onAfterScroll = [&](store::Table&) { ++moves; };
    gui::TableModel model(table);
    ASSERT_EQ(model.rowCount(), kRows);
    EXPECT_EQ(model.data(model.index(kRows - 1, 0)).toString(), name(kRows));
    // Rows are zero-based and Number equals the record's position: row kRows - 40 is row 2960,
    // which holds record 2961, that is kRows - 39.
    EXPECT_EQ(model.data(model.index(kRows - 40, 1)).toInt(), kRows - 39);
    EXPECT_EQ(model.data(model.index(1500, 0)).toString(), name(1501));
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), name(1));
    // A few runs of rows were read, never the whole table.
    EXPECT_LT(moves, kRows / 4);
}

TEST_F(LongTableTest, GridFollowsTheTablesOrderAndFilterAndSelectsItsRecord)
{
    // Each column gives field, header and width. Number is headed "No." and is 60 wide; Name has
    // an empty header, which the grid fills with the field's name, as the header check below
    // shows.
    gui::TableGrid grid(source, {{QStringLiteral("Number"), QStringLiteral("No."), 60}, {QStringLiteral("Name"), {}, 0}});
    // Filter and position are set on the table before reload, so the grid must take both from the
    // table. Number >= 1001 leaves 2000 rows, and record 1500 of that filtered set is Row 2500.
    table.setFilter(QStringLiteral("Number >= 1001"));
    table.setRecNo(1500);
    grid.resize(600, 400);
    grid.reload();
    ASSERT_EQ(grid.model()->rowCount(), kRows - 1000);
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("No."));
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Name"));
    EXPECT_EQ(grid.columnWidth(0), 60);
    EXPECT_EQ(grid.selectedRecNo(), 1500);
    // Row 1499 is the 1500th filtered record, so its Name column holds name(2500).
    EXPECT_EQ(grid.model()->data(grid.model()->index(1499, 1)).toString(), name(2500));

    // Scrolled to the very end, the last rows show.
    grid.show();
    grid.scrollToBottom();
    // Lets layout and scrolling settle before indexAt looks up the row under a point near the
    // viewport's bottom edge.
    QCoreApplication::processEvents();
    const QModelIndex lastShown = grid.indexAt(QPoint(5, grid.viewport()->height() - 5));
    ASSERT_TRUE(lastShown.isValid());
    // The last of the 2000 filtered rows is row index 1999, that is kRows - 1001, and its Number
    // is 3000.
    EXPECT_EQ(lastShown.row(), kRows - 1001);
    EXPECT_EQ(lastShown.data().toInt(), kRows);
}

TEST_F(LongTableTest, GridMovesTheTableToTheChosenRowAndTellsOfDoubleClicks)
{
    gui::TableGrid grid(source, {});
    grid.resize(600, 400);
    grid.show();
    grid.reload();
    EXPECT_EQ(grid.selectedRecNo(), 1);
    // selectRow moves only the grid's selection; moveTableToSelection is the step that moves the
    // table's cursor, here to zero-based row 2499, which is Row 2500.
    grid.selectRow(2499);
    grid.moveTableToSelection();
    EXPECT_EQ(table.field(QStringLiteral("Name")).asString(), name(2500));

    int clicked = 0;
    QObject::connect(&grid, &gui::TableGrid::rowDoubleClicked, [&](int recNo) { clicked = recNo; });
    grid.scrollToTop();
    // Row index 2 is the third row, record number 3. The double click is sent straight to the
    // viewport, where the view takes mouse input; the grid reports that record through
    // rowDoubleClicked and selects it.
    const QRect cell = grid.visualRect(grid.model()->index(2, 0));
    QMouseEvent dbl(QEvent::MouseButtonDblClick, cell.center(), grid.viewport()->mapToGlobal(cell.center()),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid.viewport(), &dbl);
    EXPECT_EQ(clicked, 3);
    EXPECT_EQ(grid.selectedRecNo(), 3);
}

TEST_F(LongTableTest, AShownGridFollowsTheTableAndLetsGoOfItWhenItCloses)
{
    // Held by unique_ptr so the test can destroy the grid partway through and check that it
    // unlinks from the data source.
    auto grid = std::make_unique<gui::TableGrid>(source, QVector<gui::TableGrid::Column>{});
    grid->resize(600, 400);
    grid->show();
    grid->reload();

    // Moved, added to and filtered by others: the grid shows it at once.
    table.setRecNo(2000);
    EXPECT_EQ(grid->selectedRecNo(), 2000);
    ASSERT_TRUE(table.appendRecord({QStringLiteral("Row 9999"), 9999}));
    EXPECT_EQ(grid->model()->rowCount(), kRows + 1);
    EXPECT_EQ(grid->selectedRecNo(), kRows + 1);
    table.setFilter(QStringLiteral("Number <= 10"));
    EXPECT_EQ(grid->model()->rowCount(), 10);

    // Closing the table empties the model. Reopening brings back 10 rows, so the filter set before
    // the close still applies.
    table.close();
    EXPECT_EQ(grid->model()->rowCount(), 0);
    table.open();
    EXPECT_EQ(grid->model()->rowCount(), 10);

    // A hidden grid reads nothing until it is shown again; a destroyed one is told nothing.
    grid->hide();
    // Cleared while the grid is hidden: the count stays at 10, showing that the hidden grid has
    // not reloaded.
    table.clearFilter();
    EXPECT_EQ(grid->model()->rowCount(), 10);
    grid.reset();
    // After the grid is destroyed no link to the source remains, and last() then moves the table
    // with no grid linked.
    EXPECT_EQ(source.linkCount(), 0);
    table.last();
}

// ---------------------------------------------------------------- the record page frame

class RecordPageTest : public RecordWidgetsTest {
protected:
    void SetUp() override
    {
        // Four sites are added, the last with its own owner. first() puts the table on Angel Reef
        // before the page is built, and the navigator gets first, prior, next, last, insert and
        // delete buttons.
        RecordWidgetsTest::SetUp();
        for (const char* name : {"Angel Reef", "Blue Hole", "Coral Garden"})
            addSite(QString::fromUtf8(name));
        addSite(QStringLiteral("Devil's Throat"), QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
        data->DiveSite_Table.first();
        page = add(new gui::RecordPage(Page::DiveSites, data->DiveSite_DataSource, QStringLiteral("DiveSiteNavigator")));
        page->setNavigatorButtons(NavFirst | NavPrior | NavNext | NavLast | NavInsert | NavDelete);
        QObject::connect(page, &gui::RecordPage::tableViewToggled, [this](bool shown) { toggles.append(shown); });
    }
    // The DiveSite field of the current dive-site record, which is the record the page shows.
    QString shown() { return data->DiveSite_Table[fld::DiveSite].asString(); }

    gui::RecordPage* page = nullptr;
    QList<bool> toggles;
};

TEST_F(RecordPageTest, FormNamesFieldsAndCaptionsAndGivesEveryTextFieldTheEntryRules)
{
    // The "DiveSite" prefix names widgets "DiveSite_<field>" and their captions "<name>_Caption".
    // readOnly is given its own name, "Owner", so its widget is "Owner" and its caption
    // "Owner_Caption". All five widgets get a caption.
    gui::FieldForm form(page->form(), page->binder(), QStringLiteral("DiveSite"));
    QLineEdit* site = form.text(fld::DiveSite, QStringLiteral("Dive Site"), 0, 0, 2);
    gui::ListField* diveType = form.list(fld::DiveType, QStringLiteral("Dive Type"), {"Reef", "Wall"}, 1, 0);
    gui::MemoField* comments = form.memo(fld::Comments, QStringLiteral("Comments"), 2, 0, 2, 2);
    QLineEdit* owner = form.readOnly(fld::OwnerName, QStringLiteral("Owner"), 1, 1, 1, QStringLiteral("Owner"));
    QCheckBox* shared = form.check(fld::Shared, QStringLiteral("Shared"), 4, 0);

    EXPECT_EQ(site->objectName(), QStringLiteral("DiveSite_DiveSite"));
    EXPECT_EQ(diveType->objectName(), QStringLiteral("DiveSite_DiveType"));
    EXPECT_EQ(owner->objectName(), QStringLiteral("Owner"));
    for (const char* caption : {"DiveSite_DiveSite_Caption", "DiveSite_DiveType_Caption", "DiveSite_Comments_Caption",
                                "Owner_Caption", "DiveSite_Shared_Caption"})
        EXPECT_NE(page->findChild<QLabel*>(QLatin1String(caption)), nullptr) << caption;
    EXPECT_EQ(form.captions().size(), 5);
    EXPECT_EQ(site->text(), QStringLiteral("Angel Reef"));
    EXPECT_EQ(owner->text(), kJo);
    EXPECT_TRUE(owner->isReadOnly());
    // The read-only owner field is drawn with a different base colour from an editable field.
    EXPECT_NE(owner->palette().color(QPalette::Base), site->palette().color(QPalette::Base));

    // The caret is put at the end before typing. The stored values show that both the line edit
    // and the memo turn the typed apostrophe into a backquote, so the form installs the entry
    // rules on each text field it makes.
    site->end(false);
    type(site, QStringLiteral("'s"));
    type(comments, QStringLiteral("Ann's"));
    EXPECT_EQ(data->DiveSite_Table[fld::DiveSite].asString(), QStringLiteral("Angel Reef`s"));
    EXPECT_EQ(data->DiveSite_Table[fld::Comments].asString(), QStringLiteral("Ann`s"));

    page->setCaptionColour(QColor(Qt::darkBlue));
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("DiveSite_DiveType_Caption"))->palette().color(QPalette::WindowText),
              QColor(Qt::darkBlue));
    (void)shared;
}

TEST_F(RecordPageTest, TableViewTogglesAndHidesAgainOnADoubleClickMovingToTheRow)
{
    focus(page);
    EXPECT_FALSE(page->tableViewShown());
    EXPECT_FALSE(page->tableView()->isVisible());

    // The page holds all four sites, so the shown table view has 4 rows.
    page->toggleTableView();
    EXPECT_TRUE(page->tableViewShown());
    EXPECT_TRUE(page->tableView()->isVisible());
    EXPECT_EQ(page->tableView()->model()->rowCount(), 4);

    QCoreApplication::processEvents();
    // A double click on row index 2, Coral Garden, both hides the view and moves the table to that
    // row; toggles then reads shown, then hidden.
    const QRect cell = page->tableView()->visualRect(page->tableView()->model()->index(2, 0));
    QMouseEvent dbl(QEvent::MouseButtonDblClick, cell.center(), page->tableView()->viewport()->mapToGlobal(cell.center()),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(page->tableView()->viewport(), &dbl);
    EXPECT_FALSE(page->tableViewShown());
    EXPECT_EQ(shown(), QStringLiteral("Coral Garden"));
    EXPECT_EQ(toggles, (QList<bool>{true, false}));
}

TEST_F(RecordPageTest, LeavingTheTableViewHidesItOnTheChosenRow)
{
    auto* elsewhere = add(new QLineEdit);
    focus(page);
    // Showing the view gives it focus. Moving focus to another widget hides it and leaves the
    // table on the selected row 1, Blue Hole.
    page->setTableViewShown(true);
    ASSERT_TRUE(page->tableView()->hasFocus());
    page->tableView()->selectRow(1);
    focus(elsewhere);
    EXPECT_FALSE(page->tableViewShown());
    EXPECT_EQ(shown(), QStringLiteral("Blue Hole"));
    EXPECT_EQ(toggles, (QList<bool>{true, false}));
}

TEST_F(RecordPageTest, DoubleClickOnThePageBackgroundTogglesTheTableView)
{
    focus(page);
    // A double click on the form itself, away from any field, shows the table view.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), page->form()->mapToGlobal(QPointF(5, 5)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(page->form(), &dbl);
    EXPECT_TRUE(page->tableViewShown());
}

TEST_F(RecordPageTest, NavigatorPutsTheTableViewAwayAndStoresWhatWasTyped)
{
    gui::FieldForm form(page->form(), page->binder(), QStringLiteral("DiveSite"));
    // Rating is typed into the first record. Clicking Next both hides the view and stores the
    // typed 7, which first() then reads back.
    QLineEdit* rating = form.text(fld::Rating, QStringLiteral("Rating"), 0, 0);
    type(rating, QStringLiteral("7"));
    page->setTableViewShown(true);
    page->navigator()->button(NavNext)->click();
    EXPECT_FALSE(page->tableViewShown());
    EXPECT_EQ(shown(), QStringLiteral("Blue Hole"));
    data->DiveSite_Table.first();
    EXPECT_EQ(data->DiveSite_Table[fld::Rating].asInteger(), 7);
}

TEST_F(RecordPageTest, TakeOwnershipShowsOnRequestAndMakesTheRecordTheDivers)
{
    // The button is found by the navigator name given to the page plus "_TakeOwnership". It stays
    // hidden until setControlShown asks for it.
    QPushButton* take = page->findChild<QPushButton*>(QStringLiteral("DiveSiteNavigator_TakeOwnership"));
    ASSERT_EQ(take, page->takeOwnershipButton());
    EXPECT_FALSE(take->isVisibleTo(page));
    page->setControlShown(PageControl::TakeOwnership, true);
    EXPECT_TRUE(take->isVisibleTo(page));

    data->DiveSite_Table.last();
    ASSERT_EQ(shown(), QStringLiteral("Devil's Throat"));
    // On the last site, whose owner is not the logged-in diver, a click sets OwnerName to kJo and
    // raises no message.
    take->click();
    EXPECT_EQ(data->DiveSite_Table[fld::OwnerName].asString(), kJo);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('|')).toStdString();
}

TEST_F(RecordPageTest, ShadingDarkensThePageButKeepsItReadable)
{
    QPixmap picture(40, 30);
    picture.fill(QColor(200, 220, 240));
    page->setBackground(picture);
    window->show();
    // Reads the lightness of the page pixel at (4, 4), which lies over the background picture.
    const auto lightness = [this] { return page->grab().toImage().pixelColor(4, 4).lightness(); };
    const int normal = lightness();
    page->setShaded(true);
    EXPECT_TRUE(page->shaded());
    const int shadedLightness = lightness();
    // Shading must lower that lightness by more than 20, yet keep it above 110.
    EXPECT_LT(shadedLightness, normal - 20);
    EXPECT_GT(shadedLightness, 110); // black captions still read on it
}

} // namespace
} // namespace zaf::test
