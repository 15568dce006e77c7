/*
 * Tests the debug viewer window on the store's trace table. The fixture turns debug mode on before
 * creating the store, so tracing writes to the table, and then adds three known lines. One test
 * reads the grid's model against the table's record count and those last three rows. The other
 * checks that purging leaves the table open, empty and writable, and that the grid follows it.
 */
#include "core/app_state.h"
#include "core/program_dir.h"
#include "store/rules/data_form.h"
#include "support/process_state.h"
#include "support/scripted_ui.h"
#include "ui/dialogs/debug_viewer.h"

#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zaf::test {
namespace {

class DebugViewerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(state.isValid());
        // Set before DataCreate, since tracing depends on it while the store opens.
        appState().debugMode = true;
        data.DataCreate();
        // Tracing is on, so the store's own reopening has written lines already; these are
        // the ones the grid is checked against.
        for (int i = 1; i <= 3; ++i)
            data.write_debug_message(QStringLiteral("Test.step"), QStringLiteral("line %1").arg(i));
    }
    ProcessState state;
    ScriptedUi ui;
    store::TData_Form data;
};

TEST_F(DebugViewerTest, GridShowsTheTraceTable)
{
    gui::TZAF_Debug_Form form(data);
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("ZAF Debugger"));
    auto* grid = form.findChild<QTableView*>(QStringLiteral("DBGrid1"));
    ASSERT_NE(grid, nullptr);
    const QAbstractItemModel* model = grid->model();
    // Taken from the table, not fixed at 3, because the store wrote lines of its own before the
    // test's three.
    const int rows = data.ZAF_Debug_Table.recordCount();
    ASSERT_EQ(model->rowCount(), rows);
    // Column 2 holds the procedure and column 3 the message, as the checks below read them.
    ASSERT_EQ(model->columnCount(), 4);
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Procedure"));
    // Read out of order, as a scrolling grid does.
    EXPECT_EQ(model->index(rows - 1, 3).data().toString(), QStringLiteral("line 3"));
    EXPECT_EQ(model->index(rows - 3, 3).data().toString(), QStringLiteral("line 1"));
    EXPECT_EQ(model->index(rows - 2, 3).data().toString(), QStringLiteral("line 2"));
    EXPECT_EQ(model->index(rows - 2, 2).data().toString(), QStringLiteral("Test.step"));

    form.findChild<QPushButton*>(QStringLiteral("Last"))->click();
    // The Last button moves the grid's current row to the final record.
    EXPECT_EQ(grid->currentIndex().row(), rows - 1);
}

TEST_F(DebugViewerTest, PurgeLeavesAnEmptyOpenTraceTable)
{
    gui::TZAF_Debug_Form form(data);
    form.show();
    auto* purge = form.findChild<QPushButton*>(QStringLiteral("Button1"));
    ASSERT_NE(purge, nullptr);
    EXPECT_EQ(purge->text(), QStringLiteral("Purge Debug Data"));
    purge->click();
    // Purging empties the table but keeps it open, which is why the write below succeeds.
    EXPECT_TRUE(data.ZAF_Debug_Table.isOpen());
    EXPECT_EQ(data.ZAF_Debug_Table.recordCount(), 0);
    EXPECT_EQ(form.findChild<QTableView*>(QStringLiteral("DBGrid1"))->model()->rowCount(), 0);

    // The purged table takes new lines at once.
    data.write_debug_message(QStringLiteral("Test.after"), QStringLiteral("enter"));
    EXPECT_EQ(data.ZAF_Debug_Table.recordCount(), 1);
}

} // namespace
} // namespace zaf::test
