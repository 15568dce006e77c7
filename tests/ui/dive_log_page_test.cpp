/*
 * Drives the Dive Log and Others' Logs pages of the program's own main window through their
 * widgets, with Jo logged in, and checks what the page rules do to the stored entry and to the
 * form. The fixture opens the store, logs Jo in, shows the window enabled and active, and turns to
 * the Dive Log page. Each test stores entries with addEntry, moves the table to one, and then
 * works on named fields: it focuses a field, types into it and leaves it for the page picker,
 * since leaving is what hands the text to the entry. Results are read from the table's fields and
 * from the widgets' texts, captions, palettes and geometry, and any message or question the rules
 * raise is collected in the fixture's ui record.
 */
#include "ui_fixture.h"

#include "core/day_count.h"
#include "store/rules/login_steps.h"
#include "ui/widgets/bound_widgets.h"
#include "ui/widgets/record_navigator.h"
#include "ui/pages/dive_log_form.h"
#include "ui/pages/dive_log_page.h"
#include "ui/pages/others_log_page.h"
#include "ui/widgets/record_navigator.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zaf::test {
namespace {

/// Jo logged in and the program's own main window shown on the Dive Log page: the rules
/// reach the two log pages through the window's view state, as in the program.
class DiveLogPageTest : public UiFixture {
protected:
    // The order matters: the log must be open before the login, and the window is enabled and
    // shown before the page is turned to, so that its fields can take the focus.
    void SetUp() override
    {
        UiFixture::SetUp();
        start();
        // A fatal failure in SetUp skips the test body, so a log that failed to open is reported
        // once here rather than in every field below.
        ASSERT_TRUE(log().isOpen());
        logInJo();
        main->show();
        login->hide();
        main->setEnabled(true);
        // A control beside the pages that takes the focus when a test leaves a field.
        sink = widget<QComboBox>(main.get(), "PagePicker");
        // Every leave() focuses this widget, so the test stops here if it is missing.
        ASSERT_NE(sink, nullptr);
        show(Page::DiveLog);
    }

    store::Table& log() { return data->DiveLog_Table; }
    // Both getters go through page<P>, so a page of another class is reported as a failure there.
    gui::DiveLogPage& dive() { return *page<gui::DiveLogPage>(Page::DiveLog); }
    gui::OthersLogPage& others() { return *page<gui::OthersLogPage>(Page::OthersLogs); }

    template <typename P>
    P* page(Page p) const
    {
        // dynamic_cast gives null when the window has no page for p or it is of another class; the
        // failure is recorded but not fatal, and the null pointer is handed back.
        auto* found = dynamic_cast<P*>(main->recordPage(p));
        EXPECT_NE(found, nullptr);
        return found;
    }

    /// Shows one of the two pages in the active main window, so that fields take the focus.
    void show(Page p)
    {
        main->showPage(p);
        // A widget in a window that is not active does not report hasFocus, so without this call
        // every focus() check would fail.
        QApplication::setActiveWindow(main.get());
        QCoreApplication::processEvents();
        // In a helper, ASSERT only returns from the helper; the test itself goes on.
        ASSERT_EQ(main->currentPage(), p);
    }

    template <typename W = QWidget>
    W* on(QWidget* page, const QString& name)
    {
        // findChild searches all descendants by object name, so fields on sub-pages that are not
        // shown are found too; a missing name is reported with the name and null is returned.
        W* found = page->findChild<W*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // Field widgets are named by the page's prefix and the store's field name, for example
    // DiveLog_MaximumDepth or OthersLog_O2pp.
    QLineEdit* diveField(const char* field) { return on<QLineEdit>(&dive(), QStringLiteral("DiveLog_") + QLatin1String(field)); }
    QLineEdit* othersField(const char* field)
    {
        return on<QLineEdit>(&others(), QStringLiteral("OthersLog_") + QLatin1String(field));
    }

    static void focus(QWidget* w)
    {
        w->setFocus(Qt::OtherFocusReason);
        // Processing events lets the field's focus-in handling run before the check; entering the
        // days box, for one, works out the interval.
        QCoreApplication::processEvents();
        ASSERT_TRUE(w->hasFocus()) << w->objectName().toStdString();
    }
    // Focusing the page picker moves the focus out of the form, which triggers the field's
    // focus-out handling.
    void leave() { focus(sink); }

    /// Enters a field, replaces its text by typing, and leaves it.
    void fill(QLineEdit* w, const QString& text)
    {
        focus(w);
        // Selecting all first makes the typed keys replace the old text rather than add to it.
        w->selectAll();
        type(w, text);
        leave();
    }

    static void doubleClick(QWidget* w)
    {
        // A memo takes its mouse clicks on its viewport.
        if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
            w = memo->viewport();
        // The event is aimed at the middle of the widget in its own coordinates, with the global
        // point mapped from it; sendEvent delivers it at once, and processEvents runs whatever it
        // posts.
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        QMouseEvent event(QEvent::MouseButtonDblClick, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(w, &event);
        QCoreApplication::processEvents();
    }

    /// Stores an entry of `owner` (posted) and shows it.
    void addEntry(const QString& owner, std::initializer_list<std::pair<const char*, QVariant>> values)
    {
        // Entries of the logged-in user go to the diver's own log and anyone else's to the others'
        // log.
        store::Table& t = owner == config().userName ? log() : data->OthersLog_Table;
        t.append();
        t[fld::DiverName].setAsString(owner);
        // recordCount is read while the new record is being appended, giving the next number;
        // values are set afterwards, so a DiveNumber, owner or email among them overrides these.
        t[fld::DiveNumber].setAsInteger(t.recordCount() + 1);
        t[fld::OwnerName].setAsString(owner);
        t[fld::OwnerEmail].setAsString(owner.toLower() + QStringLiteral("@example.org"));
        for (const auto& [name, value] : values)
            t.field(QLatin1String(name)).setValue(value);
        t.post();
        t.refresh();
    }

    // Set in SetUp; it is a child of the main window, which owns it.
    QWidget* sink = nullptr;
};

TEST_F(DiveLogPageTest, TypingADiveDerivesItsFiguresAndTheFirstEntryIsStored)
{
    ASSERT_TRUE(log().isEmpty());
    // Entering the page on an empty log starts an insert rather than showing nothing.
    dive().enterPage();
    ASSERT_EQ(log().state(), store::Table::State::Insert) << "an empty log starts a new entry";

    fill(diveField("StartTime"), QStringLiteral("2024-06-01 09:30"));
    // A start at 09:30 counts as Day. With a bottom time of 40 min, the end time becomes 10:10 and
    // is shown in the form's own date format.
    EXPECT_EQ(log()[fld::DayTime].asString(), QStringLiteral("Day"));
    fill(diveField("BottomTime"), QStringLiteral("40"));
    EXPECT_EQ(diveField("EndTime")->text(),
              formatDayCount(*parseDayCount(QStringLiteral("2024-06-01 10:10")), QStringLiteral("mmm dd, yyyy  h:mm am/pm")));

    fill(diveField("AirPressureStart"), QStringLiteral("3000"));
    fill(diveField("AirPressureEnd"), QStringLiteral("500"));
    fill(diveField("MaximumDepth"), QStringLiteral("66"));
    // Used is start minus end: 3000 − 500 = 2500.
    EXPECT_EQ(diveField("PSIUsed")->text(), QStringLiteral("2500"));
    // 2500 psi in 40 minutes at 66 ft: (2500 / 40 × 33) / (66 + 33) psi a minute; the same
    // figures read as metric would give (2500 / 40 × 10.0584) / (66 + 10.0584). The rate is
    // worked in the unit system the entry holds.
    const bool metric = log()[fld::Format].asInteger() == 1;
    // Imperial: 2500 / 40 = 62.5, × 33 = 2062.5, / (66 + 33) = 20.83. Metric: 62.5 × 10.0584 =
    // 628.65, / 76.0584 = 8.27.
    EXPECT_EQ(diveField("SACRate")->text(), metric ? QStringLiteral("8.27") : QStringLiteral("20.83"));
    EXPECT_EQ(diveField("T1SPSI")->text(), QStringLiteral("3000")) << "a single tank mirrors the dive";

    // Leaving the end time stores the log's first entry and offers the whole navigator.
    focus(diveField("EndTime"));
    leave();
    // Not in edit and one record stored: the insert was posted, not cancelled.
    EXPECT_FALSE(log().isEditing());
    EXPECT_EQ(log().recordCount(), 1);
    EXPECT_EQ(dive().navigator()->visibleButtons(),
              unsigned(NavFirst | NavPrior | NavNext | NavLast | NavInsert | NavDelete));
    EXPECT_EQ(log()[fld::PSIUsed].asFloat(), 2500.0);
}

// A new diver's first dive is often stored by turning to the list rather than by leaving the
// end time: the form that comes back must still offer Insert for the second dive.
TEST_F(DiveLogPageTest, TheFirstDiveStoredByTurningToTheListOffersTheWholeNavigator)
{
    dive().enterPage();
    ASSERT_EQ(log().state(), store::Table::State::Insert);
    fill(diveField("DiveNumber"), QStringLiteral("1"));
    fill(diveField("MaximumDepth"), QStringLiteral("60"));
    // Insert stays hidden while the first entry is unsaved, so the check below shows that the
    // navigator really is rebuilt.
    ASSERT_NE(dive().navigator()->visibleButtons() & NavInsert, unsigned(NavInsert)) << "nothing stored yet";

    // Turning to the list posts the pending insert; turning back is what must restore the whole
    // navigator.
    dive().setTableViewShown(true);
    dive().setTableViewShown(false);
    EXPECT_EQ(log().recordCount(), 1);
    EXPECT_EQ(dive().navigator()->visibleButtons(),
              unsigned(NavFirst | NavPrior | NavNext | NavLast | NavInsert | NavDelete));
}

TEST_F(DiveLogPageTest, ANumberTypedWrongNeverReachesTheEntryInPartNorItsRules)
{
    addEntry(QStringLiteral("Jo"), {{"Format", 0},
                                    {"StartTime", *parseDayCount(QStringLiteral("2024-06-01 09:00"))},
                                    {"EndTime", *parseDayCount(QStringLiteral("2024-06-01 09:40"))},
                                    {"BottomTime", 40},
                                    {"MaximumDepth", 66.0},
                                    {"AirPressureStart", 3000.0},
                                    {"AirPressureEnd", 500.0}});
    log().first();
    fill(diveField("MaximumDepth"), QStringLiteral("66")); // works out the rates
    // These stored rates are the reference that every wrong number below must leave untouched.
    const QString sac = log()[fld::SACRate].asString();
    const QString used = log()[fld::PSIUsed].asString();
    ASSERT_EQ(diveField("SACRate")->text(), QStringLiteral("20.83")) << "(2500 / 40 × 33) / (66 + 33), imperial";
    ASSERT_EQ(used, QStringLiteral("2500"));

    // Each converted in part would have stored its prefix (2, 3, 1) and run the gas and time
    // rules on it: a rate from a 2 ft dive, -797 psi used from 3, an end-time question.
    const struct {
        // field names both the store field and the widget; message is the one message expected;
        // kept is the stored value, which the field must show again.
        const char* field;
        const char* typed;
        const char* message;
        const char* kept;
    } cases[] = {
        {"MaximumDepth", "2O", "MaximumDepth: '2O' is not a valid floating point value", "66"},
        {"AirPressureStart", "3,200", "AirPressureStart: '3,200' is not a valid floating point value", "3000"},
        {"BottomTime", "1h5", "BottomTime: '1h5' is not a valid integer value", "40"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        ui.messages.clear();
        QLineEdit* w = diveField(c.field);
        focus(w);
        w->selectAll();
        type(w, QLatin1String(c.typed));
        // Typing alone must not write the text, nor any prefix of it, into the entry.
        EXPECT_EQ(log().field(QLatin1String(c.field)).asString(), QLatin1String(c.kept)) << "written while typing";
        // Tab moves the focus on, and leaving is when the text is converted and rejected.
        pressKey(w, Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_FALSE(w->hasFocus());

        // One message for each wrong field and no question: no rule ran on a partial value.
        EXPECT_EQ(ui.messages, QStringList{QLatin1String(c.message)});
        EXPECT_EQ(log().field(QLatin1String(c.field)).asString(), QLatin1String(c.kept));
        EXPECT_EQ(w->text(), QLatin1String(c.kept)) << "the field shows the entry's value again";
        EXPECT_EQ(log()[fld::SACRate].asString(), sac);
        EXPECT_EQ(log()[fld::PSIUsed].asString(), used);
        EXPECT_TRUE(ui.questions.isEmpty()) << ui.questions.join(QLatin1Char('|')).toStdString();
    }

    // Still in the field when the navigator moves on: the move stops, the entry stays in edit.
    ui.messages.clear();
    QLineEdit* depth = diveField("MaximumDepth");
    focus(depth);
    depth->selectAll();
    type(depth, QStringLiteral("2O"));
    // The move to the next entry is tried while the bad text is still in the field, before it has
    // ever been left.
    dive().navigator()->click(NavNext);
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("MaximumDepth: '2O' is not a valid floating point value")});
    EXPECT_TRUE(log().isEditing());
    EXPECT_EQ(log()[fld::MaximumDepth].asString(), QStringLiteral("66"));
    EXPECT_EQ(log()[fld::SACRate].asString(), sac);
    EXPECT_TRUE(ui.questions.isEmpty()) << ui.questions.join(QLatin1Char('|')).toStdString();
}

TEST_F(DiveLogPageTest, EveryUnitButtonConvertsTheEntryAndTheCaptionsFollow)
{
    // Format 0 holds imperial figures, so the depth of 100 is in feet and the caption says Feet.
    addEntry(QStringLiteral("Jo"), {{"Format", 0}, {"MaximumDepth", 100.0}, {"AirPressureStart", 3000.0}});
    log().first();
    ASSERT_EQ(on<QPushButton>(&dive(), QStringLiteral("DepthUnitButton"))->text(), QStringLiteral("Feet"));

    struct Case {
        const char* button;
        const char* depth;
        const char* caption;
        const char* startCaption;
    };
    // Each click flips the unit system, whichever of the five buttons it is.
    const Case cases[] = {
        {"DepthUnitButton", "30.48", "Meters", "Start BAR"},
        {"VisibilityUnitButton", "100", "Feet", "Start PSI"},
        {"AltitudeUnitButton", "30.48", "Meters", "Start BAR"},
        {"TemperatureUnitButton", "100", "Feet", "Start PSI"},
        {"WeightUnitButton", "30.48", "Meters", "Start BAR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        on<QPushButton>(&dive(), QLatin1String(c.button))->click();
        EXPECT_EQ(diveField("MaximumDepth")->text(), QLatin1String(c.depth));
        // Only the three buttons captioned Feet or Meters are compared each round; temperature and
        // weight have captions of their own, checked after the loop.
        for (const char* name : {"DepthUnitButton", "VisibilityUnitButton", "AltitudeUnitButton"})
            EXPECT_EQ(on<QPushButton>(&dive(), QLatin1String(name))->text(), QLatin1String(c.caption)) << name;
        EXPECT_EQ(on<QLabel>(&dive(), QStringLiteral("DiveLog_AirPressureStart_Caption"))->text(),
                  QLatin1String(c.startCaption));
    }
    // Five clicks, an odd number, leave the entry metric: Celsius, kg and BAR.
    EXPECT_EQ(on<QPushButton>(&dive(), QStringLiteral("TemperatureUnitButton"))->text(), QStringLiteral("Celsius"));
    EXPECT_EQ(on<QPushButton>(&dive(), QStringLiteral("WeightUnitButton"))->text(), QStringLiteral("kg"));
    EXPECT_EQ(on<QLabel>(&dive(), QStringLiteral("DiveLog_PSIUsed_Caption"))->text(), QStringLiteral("Used BAR"));
}

TEST_F(DiveLogPageTest, SurfaceIntervalBoxesShowTheEntryAndStoreWhatIsTyped)
{
    // 1500 minutes is one day (1440) and 60 minutes: 1 day, 1 hour, 0 minutes.
    addEntry(QStringLiteral("Jo"), {{"SurfaceInterval", 1500}});
    log().first();
    auto* days = on<QLineEdit>(&dive(), QStringLiteral("SIDaysBox"));
    auto* hours = on<QLineEdit>(&dive(), QStringLiteral("SIHoursBox"));
    auto* minutes = on<QLineEdit>(&dive(), QStringLiteral("SIMinutesBox"));
    // Days take up to three digits and hours two.
    EXPECT_EQ(days->maxLength(), 3);
    EXPECT_EQ(hours->maxLength(), 2);
    EXPECT_EQ((QStringList{days->text(), hours->text(), minutes->text()}), (QStringList{"1", "1", "0"}));

    fill(days, QStringLiteral("2"));
    fill(hours, QStringLiteral("0"));
    fill(minutes, QStringLiteral("5"));
    // 2 days, 0 hours and 5 minutes make 2 × 1440 + 5 = 2885 minutes.
    EXPECT_EQ(log()[fld::SurfaceInterval].asInteger(), 2 * 1440 + 5);
    EXPECT_EQ((QStringList{days->text(), hours->text(), minutes->text()}), (QStringList{"2", "0", "5"}));
}

TEST_F(DiveLogPageTest, EnteringTheDaysBoxDerivesTheIntervalFromThePreviousDive)
{
    addEntry(QStringLiteral("Jo"), {{"StartTime", *parseDayCount(QStringLiteral("2024-06-01 09:00"))},
                                    {"EndTime", *parseDayCount(QStringLiteral("2024-06-01 10:00"))}});
    addEntry(QStringLiteral("Jo"), {{"StartTime", *parseDayCount(QStringLiteral("2024-06-01 13:30"))},
                                    {"EndTime", *parseDayCount(QStringLiteral("2024-06-01 14:00"))},
                                    {"SurfaceInterval", 0}});
    log().last();
    ASSERT_EQ(log()[fld::SurfaceInterval].asInteger(), 0);
    // The earlier dive ended at 10:00 and this one starts at 13:30, so merely entering the days
    // box stores 210 minutes, shown as 3 hours and 30 minutes.
    focus(on<QLineEdit>(&dive(), QStringLiteral("SIDaysBox")));
    EXPECT_EQ(log()[fld::SurfaceInterval].asInteger(), 210);
    EXPECT_EQ(on<QLineEdit>(&dive(), QStringLiteral("SIHoursBox"))->text(), QStringLiteral("3"));
    EXPECT_EQ(on<QLineEdit>(&dive(), QStringLiteral("SIMinutesBox"))->text(), QStringLiteral("30"));
}

TEST_F(DiveLogPageTest, OxygenPartialPressureAboveTheLimitIsRedOnBothPages)
{
    struct Case {
        double partialPressure;
        bool red;
    };
    // The limit lies between the last two black values and the first red one: 1.4 itself stays
    // black and 1.41 is red.
    const Case cases[] = {{1.28, false}, {1.4, false}, {1.41, true}, {1.6, true}};
    addEntry(QStringLiteral("Jo"), {});
    addEntry(QStringLiteral("Ann"), {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.partialPressure);
        // Both tables get the same value and post it, so both pages are checked against stored
        // values rather than typed text.
        for (store::Table* t : {&log(), &data->OthersLog_Table}) {
            t->first();
            t->edit();
            (*t)[fld::O2pp].setAsFloat(c.partialPressure);
            t->post();
        }
        for (QLineEdit* field : {diveField("O2pp"), othersField("O2pp")}) {
            EXPECT_EQ(field->text(), QString::number(c.partialPressure)) << field->objectName().toStdString();
            // Red is judged by the text colour of the palette alone.
            EXPECT_EQ(field->palette().color(QPalette::Text) == QColor(Qt::red), c.red)
                << field->objectName().toStdString();
        }
    }
}

TEST_F(DiveLogPageTest, EntryTypeChoosesTheWaterConditions)
{
    addEntry(QStringLiteral("Jo"), {});
    log().first();
    auto* conditions = on<gui::ListField>(&dive(), QStringLiteral("DiveLog_WaterConditions"));
    // With no entry type chosen, all six conditions are offered.
    EXPECT_EQ(conditions->items(), (QStringList{"Low Tide", "High Tide", "Waves", "Chop", "Surge", "Calm"}));
    auto* entry = on<gui::ListField>(&dive(), QStringLiteral("DiveLog_EntryType"));
    // Shore entry offers Normal and the tides; boat entry offers the sea states, each list in the
    // order given here.
    const std::pair<const char*, QStringList> cases[] = {
        {"Shore Entry", {"Normal", "High Tide", "Low Tide"}},
        {"Boat Entry", {"Calm", "Chop", "Surge", "Waves"}},
    };
    for (const auto& [typed, offered] : cases) {
        focus(entry);
        entry->lineEdit()->selectAll();
        // A list field is typed into through its line edit; leaving it stores the entry type and
        // refills the conditions.
        type(entry->lineEdit(), QLatin1String(typed));
        leave();
        EXPECT_EQ(log()[fld::EntryType].asString(), QLatin1String(typed));
        EXPECT_EQ(conditions->items(), offered) << typed;
    }
}

TEST_F(DiveLogPageTest, CommentsFillThePageOnADoubleClickAndGoBackOnLeaving)
{
    addEntry(QStringLiteral("Jo"), {});
    log().first();
    auto* memo = on<gui::MemoField>(&dive(), QStringLiteral("DiveLog_Comments"));
    // The memo's own parent and height are noted, so the test can check that it returns to exactly
    // that place.
    QWidget* memoHome = memo->parentWidget();
    const int small = memo->height();
    doubleClick(memo);
    // Enlarged, the memo is moved onto the form itself and covers the form's whole rect.
    EXPECT_EQ(memo->parentWidget(), dive().form());
    EXPECT_EQ(memo->geometry(), dive().form()->rect());
    EXPECT_GT(memo->height(), small);
    doubleClick(memo);
    EXPECT_EQ(memo->parentWidget(), memoHome);
    EXPECT_EQ(memo->height(), small);

    // Leaving the enlarged memo shrinks it back, as a second double click does.
    doubleClick(memo);
    focus(memo);
    leave();
    EXPECT_EQ(memo->parentWidget(), memoHome);
    EXPECT_EQ(memo->height(), small);
    EXPECT_EQ(memo->toolTip(), QStringLiteral("Dbl Click to toggle full screen"));
}

TEST_F(DiveLogPageTest, BreathingGasBringsTheGasMixtureToTheFront)
{
    addEntry(QStringLiteral("Jo"), {{"MaximumDepth", 99.0}, {"BottomTime", 30}});
    log().first();
    auto* subPages = on<QTabWidget>(&dive(), QStringLiteral("DiveLogSubPages"));
    QStringList tabs;
    for (int i = 0; i < subPages->count(); ++i)
        tabs << subPages->tabText(i);
    EXPECT_EQ(tabs, (QStringList{"Pictures", "Buddies", "Environment", "Dive Suit / Equipment", "Safety / Outcome",
                                 "Gas Mixture"}));
    // Starting on the first tab, so the move to Gas Mixture, the last of the six, can be seen.
    subPages->setCurrentIndex(0);
    auto* gas = on<gui::ListField>(&dive(), QStringLiteral("DiveLog_Gas"));
    focus(gas);
    type(gas->lineEdit(), QStringLiteral("EANx32"));
    leave();
    EXPECT_EQ(subPages->tabText(subPages->currentIndex()), QStringLiteral("Gas Mixture"));
    // Tank 1 takes the 32 from the mix; 1.28 equals 0.32 × (99 / 33 + 1) = 0.32 × 4 for the 99 ft
    // entry.
    EXPECT_EQ(diveField("T1O2")->text(), QStringLiteral("32"));
    EXPECT_EQ(diveField("O2pp")->text(), QStringLiteral("1.28"));
}

TEST_F(DiveLogPageTest, OthersLogsAreReadOnlyAndTheirUnitButtonsConvertNothing)
{
    // Ann's entry is metric (Format 1), 30 m deep, with an interval of 90 minutes: 1 hour 30.
    addEntry(QStringLiteral("Ann"), {{"Format", 1}, {"MaximumDepth", 30.0}, {"SurfaceInterval", 90},
                                     {"Comments", QStringLiteral("Drift")}});
    show(Page::OthersLogs);
    others().enterPage();
    data->OthersLog_Table.first();
    EXPECT_EQ(othersField("MaximumDepth")->text(), QStringLiteral("30"));
    EXPECT_EQ(on<QPushButton>(&others(), QStringLiteral("OthersDepthUnitButton"))->text(), QStringLiteral("Meters"));
    EXPECT_EQ(on<QLabel>(&others(), QStringLiteral("OthersLog_AirPressureEnd_Caption"))->text(),
              QStringLiteral("End BAR"));
    EXPECT_EQ(on<QLineEdit>(&others(), QStringLiteral("OthersSIHoursBox"))->text(), QStringLiteral("1"));
    EXPECT_EQ(on<QLineEdit>(&others(), QStringLiteral("OthersSIMinutesBox"))->text(), QStringLiteral("30"));

    // Every line edit on the form is read-only, the comments memo is too, and the page has no list
    // field at all.
    for (QLineEdit* edit : others().form()->findChildren<QLineEdit*>())
        EXPECT_TRUE(edit->isReadOnly()) << edit->objectName().toStdString();
    EXPECT_TRUE(on<gui::MemoField>(&others(), QStringLiteral("OthersLog_Comments"))->isReadOnly());
    EXPECT_TRUE(others().findChildren<gui::ListField*>().isEmpty()) << "no lists or links";

    // Five clicks, an odd count, would leave the units flipped if any button converted; the
    // refreshed record must still hold Format 1 and 30 and must not be in edit.
    for (const char* name : {"OthersDepthUnitButton", "OthersVisibilityUnitButton", "OthersAltitudeUnitButton",
                             "OthersTemperatureUnitButton", "OthersWeightUnitButton"})
        on<QPushButton>(&others(), QLatin1String(name))->click();
    data->OthersLog_Table.refresh();
    EXPECT_EQ(data->OthersLog_Table[fld::Format].asInteger(), 1);
    EXPECT_EQ(data->OthersLog_Table[fld::MaximumDepth].asFloat(), 30.0);
    EXPECT_FALSE(data->OthersLog_Table.isEditing());

    // The rules offer "Copy Record" for another diver's entry; the window does the copying.
    auto* copy = on<QPushButton>(&others(), QStringLiteral("Button20"));
    EXPECT_TRUE(copy->isVisible());
    int requests = 0;
    // The page only signals; counting the signal shows that one click asks the window once.
    QObject::connect(&others(), &gui::OthersLogPage::copyRecordRequested, [&] { ++requests; });
    copy->click();
    EXPECT_EQ(requests, 1);
}

/// Every field, unit button and box of a page, each with where it sits on the page.
QVector<QPair<QWidget*, QRect>> placedControls(gui::RecordPage* page, const QString& fieldPrefix)
{
    QVector<QPair<QWidget*, QRect>> placed;
    for (QWidget* w : page->form()->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        // Fields carry the page's prefix, and names ending in _Caption or _Cell are left out, so
        // only the fields themselves are compared; unit buttons and boxes are matched by the end
        // of their names.
        const bool field = name.startsWith(fieldPrefix) && !name.endsWith(QLatin1String("_Caption")) &&
                           !name.endsWith(QLatin1String("_Cell"));
        const bool control = name.endsWith(QLatin1String("UnitButton")) || name.endsWith(QLatin1String("Box"));
        // isVisibleTo drops controls on the sub-pages not shown, and each rect is mapped into page
        // coordinates so that it can be compared with the viewport's rect.
        if (w->isVisibleTo(page) && (field || control))
            placed.append({w, QRect(w->mapTo(page, QPoint(0, 0)), w->size())});
    }
    return placed;
}

// The page is as wide as the main window's page area and the window is made tall enough for
// it: at that size, on every sub-page, everything shows inside the form without scrolling,
// nothing overlaps and no field is squeezed below the height it needs. With ZAF_SCREENSHOTS
// set to a directory, each sub-page is saved there as a picture to look at.
TEST_F(DiveLogPageTest, EverySubPageFitsThePageAreaWithoutOverlaps)
{
    addEntry(QStringLiteral("Jo"), {{"DiveSite", QStringLiteral("Blue Hole")}, {"Comments", QStringLiteral("Calm")}});
    addEntry(QStringLiteral("Ann"), {{"DiveSite", QStringLiteral("Blue Hole")}});
    log().first();
    data->OthersLog_Table.first();
    // Pictures are saved only when the variable names a directory.
    const QString shots = qEnvironmentVariable("ZAF_SCREENSHOTS");
    for (Page shown : {Page::DiveLog, Page::OthersLogs}) {
        show(shown);
        gui::RecordPage* page = main->recordPage(shown);
        auto* scroll = page->findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        const QSize wanted = page->form()->sizeHint();
        EXPECT_LE(wanted.width(), scroll->viewport()->width()) << "the page area of the main window";
        // The window grows by exactly the height the form lacks, so the form's size hint fits
        // inside the viewport.
        main->resize(main->width(), main->height() + wanted.height() - scroll->viewport()->height());
        QCoreApplication::processEvents();
        // The viewport's rect in page coordinates: every placed control must lie inside it.
        const QRect visible(scroll->viewport()->mapTo(page, QPoint(0, 0)), scroll->viewport()->size());
        auto* subPages = page->findChild<QTabWidget*>();
        ASSERT_NE(subPages, nullptr);
        for (int tab = 0; tab < subPages->count(); ++tab) {
            subPages->setCurrentIndex(tab);
            QCoreApplication::processEvents();
            const QString where = page->objectName() + QLatin1Char('/') + subPages->tabText(tab);
            SCOPED_TRACE(where.toStdString());
            const auto placed =
                placedControls(page, shown == Page::DiveLog ? QStringLiteral("DiveLog_") : QStringLiteral("OthersLog_"));
            // More than 20 controls shows that the prefix matched, rather than every check below
            // passing on an empty list.
            EXPECT_GT(placed.size(), 20);
            for (int i = 0; i < placed.size(); ++i) {
                const auto& [w, rect] = placed[i];
                EXPECT_TRUE(visible.contains(rect)) << w->objectName().toStdString();
                // A memo is kept low on purpose (a double click enlarges it).
                const int needed = std::min(w->maximumHeight(), w->minimumHeight() > 0 ? w->minimumHeight()
                                                                                      : w->minimumSizeHint().height());
                // needed is the minimum height if one is set, else the minimum size hint, capped
                // by the maximum height so that a memo kept low passes.
                EXPECT_GE(w->height(), needed) << w->objectName().toStdString();
                // Each pair is compared once, j after i, so n controls take n(n − 1) / 2 checks.
                for (int j = i + 1; j < placed.size(); ++j)
                    EXPECT_FALSE(rect.intersects(placed[j].second))
                        << w->objectName().toStdString() << " and " << placed[j].first->objectName().toStdString();
            }
            // Each sub-page is saved under the page's object name and the tab's index.
            if (!shots.isEmpty())
                page->grab().save(shots + QStringLiteral("/%1_%2.png").arg(page->objectName()).arg(tab));
        }
    }
}

} // namespace
} // namespace zaf::test
