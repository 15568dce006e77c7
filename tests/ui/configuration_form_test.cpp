/*
 * Drives the configuration window over a program started by UiFixture. open() starts the program,
 * lets a case edit the in-memory config record before the window is built, registers the window
 * with the main window and shows it; the window therefore reads the record as one loaded at
 * start-up. TearDown destroys the window before the fixture takes down the main window and store
 * it was built on. The cases check what the window shows and how its switches and buttons change
 * the config record, the main window and the diver table on disk, with ScriptedUi queues for the
 * login change.
 */
#include "ui/pages/record_page.h"
#include "ui_fixture.h"

#include "store/engine/schema.h"
#include "ui/dialogs/configuration_form.h"

#include <QApplication>
#include <QImage>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>

namespace zaf::test {
namespace {

class ConfigurationTest : public UiFixture {
protected:
    /// Starts the program, then puts `record` in force (start-up read config.zaf) and shows
    /// the window.
    void open(const std::function<void(ConfigRecord&)>& record = {})
    {
        start();
        // The record is edited after start() has loaded it and before the window exists, so the
        // window's first read sees the case's values.
        if (record)
            record(config());
        form = std::make_unique<gui::TConfiguration_form>(main.get(), data.get());
        main->setConfigurationWindow(form.get());
        form->show();
    }
    void TearDown() override
    {
        // The window was built on main and data, so it goes first and never outlives them.
        form.reset();
        UiFixture::TearDown();
    }
    QCheckBox* box(const char* name) { return widget<QCheckBox>(form.get(), name); }

    std::unique_ptr<gui::TConfiguration_form> form;
};

// A field that takes no input is drawn on the window's colour, not the white of an input.
TEST_F(ConfigurationTest, NameAndAddressLookReadOnly)
{
    open([](ConfigRecord& r) {
        r.userName = QStringLiteral("Ann");
        r.userEmail = QStringLiteral("a@b.org");
    });
    // Lets the shown window finish layout and styling before grab() paints it.
    QApplication::processEvents();
    for (const char* name : {"NameEdit", "EmailEdit"}) {
        auto* field = widget<QLineEdit>(form.get(), name);
        ASSERT_TRUE(field->isReadOnly()) << name;
        const QImage look = field->grab().toImage();
        // Right of the short text, inside the frame.
        const QColor inside = look.pixelColor(look.width() - 8, look.height() / 2);
        // Both checks are needed: the second fails if the window colour happens to equal the white
        // of an input, which would make the first prove nothing.
        EXPECT_EQ(inside, form->palette().color(QPalette::Window)) << name;
        EXPECT_NE(inside, QApplication::palette().color(QPalette::Base)) << name;
    }
}

TEST_F(ConfigurationTest, ShowsTheRecord)
{
    open([](ConfigRecord& r) {
        r.userName = QStringLiteral("Ann Diver");
        r.userEmail = QStringLiteral("ann@example.org");
        r.downloadPort = QStringLiteral("COM3");
        r.pictureQuality = 80;
        r.diveComputerModel = 3;
        r.shareWithDan = true;
    });
    EXPECT_EQ(widget<QLineEdit>(form.get(), "NameEdit")->text(), QStringLiteral("Ann Diver"));
    EXPECT_EQ(widget<QLineEdit>(form.get(), "EmailEdit")->text(), QStringLiteral("ann@example.org"));
    EXPECT_EQ(widget<QComboBox>(form.get(), "PortComboBox")->currentText(), QStringLiteral("COM3"));
    // The quality number is shown with a percent sign.
    EXPECT_EQ(widget<QLabel>(form.get(), "PictureQualityLabel")->text(), QStringLiteral("80%"));
    EXPECT_TRUE(box("DanCheckBox")->isChecked());
    auto* models = widget<QComboBox>(form.get(), "ComputerTypeComboBox");
    EXPECT_EQ(models->currentText(), QStringLiteral("Suunto Vyper"));
    QStringList names;
    for (int i = 0; i < models->count(); ++i)
        names << models->itemText(i);
    // The model list leaves out Reserved entries and is sorted by name; the sorted copy must equal
    // the list as shown.
    EXPECT_FALSE(names.contains(QStringLiteral("Reserved")));
    QStringList sorted = names;
    sorted.sort();
    EXPECT_EQ(names, sorted);
    EXPECT_FALSE(widget<QWidget>(form.get(), "TestConnectionButton")->isEnabled());
}

struct SharingCase {
    const char* what;
    // ctest lists a case by its name instead of its bytes.
    friend void PrintTo(const SharingCase& c, std::ostream* os) { *os << c.what; }
    const char* clicked;
    bool pictures, contact, records; ///< the record's switches afterwards
};

// Reuses open() and TearDown from the fixture, with one SharingCase per instance.
class SharingSwitches : public ConfigurationTest, public ::testing::WithParamInterface<SharingCase> {};

TEST_P(SharingSwitches, ImplyEachOther)
{
    const SharingCase& c = GetParam();
    // The record switch starts with everything on, so clicking it unchecks; the other two start
    // with everything off, so clicking them checks.
    const bool allOn = QLatin1String(c.clicked) == QLatin1String("RecordSharingCheckBox");
    open([allOn](ConfigRecord& r) {
        r.enableRecordSharing = allOn;
        r.enablePictureSharing = allOn;
        r.shareContactInfo = allOn;
    });
    // click() toggles the box and emits its signals, so the window's handler runs as on a mouse
    // click.
    box(c.clicked)->click();
    EXPECT_EQ(config().enablePictureSharing, c.pictures);
    EXPECT_EQ(config().shareContactInfo, c.contact);
    EXPECT_EQ(config().enableRecordSharing, c.records);
    EXPECT_EQ(box("PictureSharingCheckBox")->isChecked(), c.pictures);
    EXPECT_EQ(box("RecordSharingCheckBox")->isChecked(), c.records);
}

// Unchecking records clears the other two; checking pictures or contact turns records on but
// leaves the third switch off. The last argument names each instance by its what field.
INSTANTIATE_TEST_SUITE_P(
    Configuration, SharingSwitches,
    ::testing::Values(SharingCase{"UncheckRecordsUnchecksTheOthers", "RecordSharingCheckBox", false, false, false},
                      SharingCase{"CheckPicturesChecksRecords", "PictureSharingCheckBox", true, false, true},
                      SharingCase{"CheckContactChecksRecords", "ContactSharingCheckBox", false, true, true}),
    [](const ::testing::TestParamInfo<SharingCase>& param) { return std::string(param.param.what); });

TEST_F(ConfigurationTest, InternetSwitchHidesTheNetworkFunctions)
{
    open([](ConfigRecord& r) { r.enableInternet = true; });
    box("InternetCheckBox")->click();
    EXPECT_FALSE(config().enableInternet);
    EXPECT_FALSE(main->networkFunctionsVisible());
}

TEST_F(ConfigurationTest, ScreenLayoutFollowsTheSliderOnlyWhileItHasTheFocus)
{
    open();
    // The first setValue below must be a change, or the unchanged layout would prove nothing.
    const int before = main->appliedScreenLayout();
    ASSERT_NE(before, 4);
    auto* slider = widget<QSlider>(form.get(), "ScreenLayoutSlider");
    // The slider has no focus yet, so the layout must not follow.
    slider->setValue(4);
    EXPECT_EQ(main->appliedScreenLayout(), before);
    // Focus only reaches a widget in the active window, which an offscreen test must set by hand.
    QApplication::setActiveWindow(form.get());
    slider->setFocus();
    ASSERT_TRUE(slider->hasFocus());
    slider->setValue(9);
    // With focus the value is both applied to the main window and stored in the config record.
    EXPECT_EQ(main->appliedScreenLayout(), 9);
    EXPECT_EQ(config().screenLayout, 9);
}

TEST_F(ConfigurationTest, OkMakesTheDiversRecordInTheChosenUnits)
{
    open([](ConfigRecord& r) {
        r.userName = QStringLiteral("Ann Diver");
        r.userEmail = QStringLiteral("ann@example.org");
    });
    widget<QRadioButton>(form.get(), "MetricRadio")->setChecked(true);
    click(form.get(), "OkButton");
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(main->currentPage(), Page::Divers);
    // A separate table opened on the Divers file reads what OK wrote to disk, not a copy kept in
    // memory; with Metric chosen the stored Format is 1.
    store::Table check;
    check.setDefinition(store::schema::divers());
    check.setPath(home.filePath(QStringLiteral("data/Divers")));
    check.open();
    ASSERT_TRUE(check.locate({QStringLiteral("DiverName")}, {QStringLiteral("Ann Diver")}));
    EXPECT_EQ(check[fld::Format].asInteger(), 1);
    EXPECT_FALSE(homeFileExists(QStringLiteral("Ann Diver.zaf"))) << "OK does not store the record";
}

TEST_F(ConfigurationTest, ChangeLoginClosesTheWindowAndAsksForTheLoginOnlyWhenAccepted)
{
    // The diver table holds the old password before the window opens.
    writeDivers({{QStringLiteral("Ann Diver"), QStringLiteral("old"), QStringLiteral("ann@example.org")}});
    diverTable().read();
    open([](ConfigRecord& r) {
        r.userName = QStringLiteral("Ann Diver");
        r.userEmail = QStringLiteral("ann@example.org");
    });
    main->setLoginWindow(login.get());

    // The replies are consumed in order: an empty name, then email, then the new password. The
    // invalid name is refused with a message, and both windows stay as they were.
    ui.inputs = {QString(), QStringLiteral("ann@example.org"), QStringLiteral("new")};
    click(form.get(), "ChangeLoginButton");
    EXPECT_TRUE(ui.messages.contains(
        QStringLiteral("You have entered invalid data.  Your login has not been changed.")));
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(login->isVisible());

    ui.inputs = {QStringLiteral("Ann Diver"), QStringLiteral("ann@example.org"), QStringLiteral("new")};
    click(form.get(), "ChangeLoginButton");
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(login->isVisible()) << "the diver logs in again";
    EXPECT_EQ(main->currentPage(), Page::ZafMain);
    // A fresh DiverTable reads the file, so the new password is checked as stored.
    DiverTable stored;
    stored.read();
    EXPECT_EQ(stored.slot(1).password, QStringLiteral("new"));
}

TEST_F(ConfigurationTest, ColourChoiceIsStoredAndApplied)
{
    open();
    // Replacing chooseColour keeps a colour dialog from opening and fixes the chosen colour.
    form->chooseColour = [](const QColor&) { return QColor(0x12, 0x34, 0x56); };
    click(form.get(), "FontColorButton");
    // Stored with red in the lowest byte: red 0x12, green 0x34 and blue 0x56 give 0x563412.
    EXPECT_EQ(config().backgroundFontColor, 0x563412);
    // The captions of the record pages take the colour.
    int coloured = 0;
    // Captions are found by their _Caption suffix; the count makes sure the loop checked at least
    // one.
    for (const QLabel* label : main->recordPage(Page::DiveSites)->findChildren<QLabel*>())
        if (label->objectName().endsWith(QStringLiteral("_Caption"))) {
            EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0x12, 0x34, 0x56)) << label->objectName().toStdString();
            ++coloured;
        }
    EXPECT_GT(coloured, 0);
}

} // namespace
} // namespace zaf::test
