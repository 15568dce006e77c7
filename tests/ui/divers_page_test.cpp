/*
 * Tests the Divers page's certification grid against a real store, with "Jo" logged in. The
 * diver's memo holds one line per certification, six fields joined by " -- ", and the grid shows
 * it under a heading row with one spare row. Cell edits are posted when the current cell changes
 * or the grid loses focus to the sink line edit. Add and Delete go through scripted input boxes
 * and questions, and another owner's diver is read-only. Each test calls showDiver first, which
 * posts the record and calls enterPage so the grid is filled before it is checked.
 */
#include "ui_fixture.h"

#include "store/rules/certifications.h"
#include "store/engine/errors.h"
#include "store/engine/schema.h"
#include "store/rules/login_steps.h"
#include "support/fake_view_state.h"
#include "ui/pages/certification_grid.h"
#include "ui/pages/divers_page.h"
#include "ui/widgets/table_grid.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zaf::test {
namespace {

/// Records the window title and the starting text of every input box as well.
class InputRecordingUi : public ScriptedUi {
public:
    // Records the caption, prompt and starting value before the scripted answer replaces the
    // value, so tests can check the defaults each question offers.
    bool inputBox(const QString& caption, const QString& prompt, QString& value, bool password) override
    {
        asked.append({caption, prompt, value});
        return ScriptedUi::inputBox(caption, prompt, value, password);
    }
    QList<QStringList> asked;
};

/// The Divers page in an active window over a real store, "Jo" logged in.
class DiversPageTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        setUi(&recording);
        start();
        logInJo();
        view = std::make_unique<FakeViewState>(); // after the window, so that it is the view in force
        view->page = Page::Divers;
        page = new gui::DiversPage(*data);
        // The sink is the widget that focus() moves to, so the grid loses focus in the tests that
        // need it.
        host = hostWindow({600, 480}, {page}, sink);
    }

    void TearDown() override
    {
        // The window goes first, then the view state, in reverse of SetUp, and both before the
        // fixture tears down the store.
        host.reset();
        view.reset();
        UiFixture::TearDown();
    }

    store::Table& divers() { return data->Divers_Table; }

    /// Stores a diver record with that owner and memo and shows it on the page.
    void showDiver(const QString& name, const QString& owner, const QString& email, const QString& certifications)
    {
        // An existing diver is edited in place. A new one is appended with its name set, so
        // calling this twice for one name never makes a duplicate.
        if (!divers().locate({QStringLiteral("DiverName")}, {name})) {
            divers().append();
            divers()[fld::DiverName].setAsString(name);
        } else {
            divers().edit();
        }
        divers()[fld::OwnerName].setAsString(owner);
        divers()[fld::OwnerEmail].setAsString(email);
        divers()[fld::Certifications].setAsString(certifications);
        divers().post();
        // Locating again leaves the cursor on this diver, so enterPage fills the page from it.
        ASSERT_TRUE(divers().locate({QStringLiteral("DiverName")}, {name}));
        page->enterPage();
    }
    void showOwnDiver(const QString& certifications)
    {
        showDiver(QStringLiteral("Jo"), QStringLiteral("Jo"), QStringLiteral("jo@example.org"), certifications);
    }

    /// The memo as stored on disk for the shown diver.
    QString storedMemo()
    {
        // A second table over the same file reads only what reached disk, so edits that were not
        // posted do not show here.
        store::Table copy(QStringLiteral("copy"));
        copy.setDefinition(store::schema::divers());
        copy.setPath(divers().path());
        copy.open();
        EXPECT_TRUE(copy.locate({QStringLiteral("DiverName")}, {divers()[fld::DiverName].asString()}));
        return copy[fld::Certifications].asString();
    }

    gui::CertificationGrid* grid() { return widget<gui::CertificationGrid>(page, "CertificationGrid"); }

    static void focus(QWidget* w)
    {
        w->setFocus(Qt::OtherFocusReason);
        // Processing events delivers the focus-out and focus-in events before the check, which is
        // when the grid stores its edits.
        QCoreApplication::processEvents();
        ASSERT_TRUE(w->hasFocus()) << w->objectName().toStdString();
    }

    InputRecordingUi recording;
    std::unique_ptr<FakeViewState> view;
    std::unique_ptr<QWidget> host;
    gui::DiversPage* page = nullptr;
    QLineEdit* sink = nullptr;
};

// The second line has empty third and fifth fields, which show as a double space between
// separators: it splits into Nitrox, 5/5/05, "", Lee, "", Dock.
const QString kTwoLines = QStringLiteral("OW -- 1/15/00 -- 11 -- Kim -- 7 -- Reef Shop\nNitrox -- 5/5/05 --  -- Lee --  -- Dock");

TEST_F(DiversPageTest, GridShowsTheMemoUnderItsHeadings)
{
    showOwnDiver(kTwoLines);
    gui::CertificationGrid* g = grid();
    // There are 4 rows: a heading, two memo lines and an empty spare row. There are 7 columns: a
    // narrow leading column and the six fields.
    ASSERT_EQ(g->rowCount(), 4);
    ASSERT_EQ(g->columnCount(), 7);
    const QStringList headings{"", "Cert", "Date", "ID #", "Instructor", "Ins ID", "Shop"};
    const QStringList second{"", "Nitrox", "5/5/05", "", "Lee", "", "Dock"};
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(g->item(0, c)->text(), headings[c]);
        EXPECT_EQ(g->item(2, c)->text(), second[c]);
        EXPECT_EQ(g->item(3, c)->text(), "");
    }
    const int widths[] = {10, 140, 60, 60, 80, 60, 80};
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(g->columnWidth(c), widths[c]);
    EXPECT_NE(g->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(DiversPageTest, EditedCellIsStoredWhenAnotherCellIsChosenAndWhenTheGridIsLeft)
{
    showOwnDiver(kTwoLines);
    gui::CertificationGrid* g = grid();
    g->setCurrentCell(1, 4);
    g->item(1, 4)->setText(QStringLiteral("Kim Ray"));
    // Moving from row 1, column 4 (the first line's instructor) to another cell stores the edit
    // and ends the table's edit state.
    g->setCurrentCell(2, 1);
    EXPECT_EQ(storedMemo(), QStringLiteral("OW -- 1/15/00 -- 11 -- Kim Ray -- 7 -- Reef Shop\n"
                                           "Nitrox -- 5/5/05 --  -- Lee --  -- Dock"));
    EXPECT_FALSE(divers().isEditing());

    // A new certification typed into the spare row becomes a third line once the grid is left.
    focus(g);
    g->item(3, 1)->setText(QStringLiteral("Rescue"));
    focus(sink);
    EXPECT_EQ(store::memoLines(storedMemo()).value(2), QStringLiteral("Rescue --  --  --  --  -- "));
    // There are now 5 rows: a heading, three lines and a fresh spare row.
    EXPECT_EQ(g->rowCount(), 5) << "the grid is filled again after storing";
}

TEST_F(DiversPageTest, GridIsNotStoredAwayFromTheDiversPage)
{
    showOwnDiver(kTwoLines);
    gui::CertificationGrid* g = grid();
    // The view now reports a different page, so the cell change below must leave the stored memo
    // untouched.
    view->page = Page::DiveLog;
    g->setCurrentCell(1, 1);
    g->item(1, 1)->setText(QStringLiteral("Changed"));
    g->setCurrentCell(2, 1);
    EXPECT_EQ(storedMemo(), kTwoLines);
}

TEST_F(DiversPageTest, AddAsksSixQuestionsAndAppendsTheAnswers)
{
    showOwnDiver(kTwoLines);
    auto* add = widget<QPushButton>(page, "AddCertButton");
    ASSERT_FALSE(add->isHidden());
    // Answers are used in question order. The empty third answer becomes an empty Diver ID field,
    // which shows as " --  -- " in the stored line.
    for (const char* answer : {"Rescue", "3/3/03", "", "Ann", "42", "Blue Water"})
        recording.inputs.push_back(QLatin1String(answer));
    add->click();

    // Each entry is a caption, a prompt and the value the box starts with. Only the certification
    // and the date have defaults.
    const QList<QStringList> expected{
        {"Enter Certification Level", "Certification", "PADI : Open Water"},
        {"Enter Date Certified", "Certification Date", "1/15/00"},
        {"Enter Diver ID # (if applicable)", "Diver ID # (if applicable)", ""},
        {"Enter Instructor Name", "Instructor Name", ""},
        {"Enter Instructor #", "Instructor #", ""},
        {"Enter Dive Shop", "Dive Shop", ""},
    };
    EXPECT_EQ(recording.asked, expected);
    EXPECT_EQ(storedMemo(), kTwoLines + QStringLiteral("\nRescue -- 3/3/03 --  -- Ann -- 42 -- Blue Water"));
    // The new line sits in row 3, after the heading and the two old lines, with the spare row
    // below it.
    EXPECT_EQ(grid()->rowCount(), 5);
    EXPECT_EQ(grid()->item(3, 6)->text(), "Blue Water");
}

TEST_F(DiversPageTest, CancellingAQuestionAddsNothing)
{
    showOwnDiver(kTwoLines);
    recording.inputs = {QStringLiteral("Rescue"), QStringLiteral("3/3/03")}; // the third is cancelled
    widget<QPushButton>(page, "AddCertButton")->click();
    // Asking stops at the cancelled third question and nothing is appended.
    EXPECT_EQ(recording.asked.size(), 3);
    EXPECT_EQ(storedMemo(), kTwoLines);
}

TEST_F(DiversPageTest, DeleteRemovesTheCurrentRowsLineOnlyOnYes)
{
    showOwnDiver(kTwoLines);
    // Row 1 is the first memo line ("OW"). It is chosen again before the second click, and the
    // same question is asked both times.
    grid()->setCurrentCell(1, 2);
    recording.answers.push_back(Answer::No);
    widget<QPushButton>(page, "DeleteCertButton")->click();
    EXPECT_EQ(storedMemo(), kTwoLines);

    grid()->setCurrentCell(1, 2);
    recording.answers.push_back(Answer::Yes);
    widget<QPushButton>(page, "DeleteCertButton")->click();
    EXPECT_EQ(recording.questions, QStringList(2, QStringLiteral("Delete Certification.  Are you sure?")));
    EXPECT_EQ(storedMemo(), QStringLiteral("Nitrox -- 5/5/05 --  -- Lee --  -- Dock"));
    // There are 3 rows left: a heading, the Nitrox line and the spare row.
    EXPECT_EQ(grid()->rowCount(), 3);
}

TEST_F(DiversPageTest, AnotherDiversCertificationsAreReadOnly)
{
    const QString memo = QStringLiteral("Cave -- 1/1/01 --  -- Ray --  -- ");
    // Al's owner is Al, not the logged-in Jo, so the grid takes no edits and the Add and Delete
    // buttons are hidden.
    showDiver(QStringLiteral("Al"), QStringLiteral("Al"), QStringLiteral("al@example.org"), memo);
    gui::CertificationGrid* g = grid();
    EXPECT_EQ(g->item(1, 1)->text(), "Cave");
    EXPECT_EQ(g->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_TRUE(widget<QPushButton>(page, "AddCertButton")->isHidden());
    EXPECT_TRUE(widget<QPushButton>(page, "DeleteCertButton")->isHidden());

    g->setCurrentCell(1, 1);
    // Even text set directly through code is not posted when the cell changes.
    g->item(1, 1)->setText(QStringLiteral("Changed"));
    g->setCurrentCell(1, 2);
    EXPECT_EQ(storedMemo(), memo);
    EXPECT_FALSE(divers().isEditing());
}

TEST_F(DiversPageTest, AFailedPostReachesTheApplicationsErrorHandler)
{
    showOwnDiver(kTwoLines);
    // A watcher of the diver that cannot keep up refuses every post of it.
    store::DataLink failing(data->Divers_DataSource);
    // The throw happens during the post that the cell change below triggers.
    failing.onUpdateRecord = [] { throw store::DatabaseError(QStringLiteral("Disk full.")); };
    grid()->setCurrentCell(1, 1);
    grid()->item(1, 1)->setText(QStringLiteral("Changed"));
    grid()->setCurrentCell(2, 1);
    ASSERT_FALSE(recording.messages.isEmpty());
    // The page passes the error to the handler, which shows the text followed by "\r" and its
    // support note.
    EXPECT_TRUE(recording.messages.last().startsWith(QStringLiteral("Disk full.\r"))) << recording.messages.last().toStdString();
}

TEST_F(DiversPageTest, DoubleClickOnADiveShowsItsLogPage)
{
    // Jo's own dive, and a dive of Al's that Al logged (so it lives among others' logs).
    store::Table raw(QStringLiteral("raw"));
    // The dives are written through a separate handle, so the page's tables are moved to their
    // first records afterwards.
    raw.setDefinition(store::schema::diveLog());
    raw.setPath(data->DiveLog_Table.path());
    raw.open();
    const std::tuple<const char*, const char*, const char*, int> seeded[] = {
        {"Jo", "Jo", "jo@example.org", 7}, {"Al", "Al", "al@example.org", 3}};
    for (const auto& [diver, owner, email, number] : seeded) {
        raw.append();
        raw[fld::DiverName].setAsString(QLatin1String(diver));
        raw[fld::OwnerName].setAsString(QLatin1String(owner));
        raw[fld::OwnerEmail].setAsString(QLatin1String(email));
        raw[fld::DiveNumber].setAsInteger(number);
        raw.post();
    }
    data->DiveLog_Table.first();
    data->OthersLog_Table.first();

    showOwnDiver(QString());
    auto* dives = widget<gui::TableGrid>(page, "DiverDivesGrid");
    // Only Jo's dive, number 7, belongs to the diver shown.
    EXPECT_EQ(data->divers_log_table.recordCount(), 1);
    // Row 1 is the first dive row. Jo's own dive opens the DiveLog page on that dive.
    Q_EMIT dives->rowDoubleClicked(1);
    EXPECT_EQ(view->shownPages, QList<Page>{Page::DiveLog});
    EXPECT_EQ(data->DiveLog_Table[fld::DiveNumber].asInteger(), 7);

    showDiver(QStringLiteral("Al"), QStringLiteral("Al"), QStringLiteral("al@example.org"), QString());
    EXPECT_EQ(data->divers_log_table[fld::DiverName].asString(), "Al");
    Q_EMIT dives->rowDoubleClicked(1);
    // Al's dive opens as the second page shown, OthersLogs, with dive 3 current.
    EXPECT_EQ(view->shownPages.value(1), Page::OthersLogs);
    EXPECT_EQ(data->OthersLog_Table[fld::DiveNumber].asInteger(), 3);
}

} // namespace
} // namespace zaf::test
