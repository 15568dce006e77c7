/*
 * Tests the three record pages for dive sites, dive resources and equipment against a freshly
 * started app with a logged-in diver. Each entry in kPages describes one page: how to build it,
 * which table it edits, the field values a valid record needs and two bound widgets to type into.
 * The parameterized tests run once per entry and are named after it. storeRecord posts a record
 * straight through the table and open builds the page, so the page reads data the table already
 * holds. The other tests cover page-specific parts: the location list, picture frames, address
 * double clicks, equipment lists, the date picker, the currency field and sub-pages.
 */
#include "ui_fixture.h"

#include "core/day_count.h"
#include "support/fake_view_state.h"
#include "ui/widgets/bound_widgets.h"
#include "ui/pages/dive_resources_page.h"
#include "ui/pages/dive_site_page.h"
#include "ui/pages/equipment_page.h"
#include "ui/pages/mail_links.h"
#include "ui/pages/page_pieces.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabWidget>
#include <functional>
#include <optional>

namespace zaf::test {
namespace {

// Logged-in diver's name, set in the configuration by SetUp. storeRecord treats only this owner as
// the user's own.
const QString kDiver = QStringLiteral("Ann Diver");
// E-mail that goes with kDiver. Records of any other owner get a different address, which makes
// them someone else's.
const QString kEmail = QStringLiteral("ann@example.org");

/// One record page of the sites, resources and equipment, and the record it is tried on.
struct PageCase {
    const char* name;
    // Failure messages and test lists show a case by its name instead of its bytes.
    friend void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }
    // The page the fake view reports as current while the case's record is stored and while the
    // page is built.
    Page page;
    // Builds the page on the given data form; the fixture keeps the result in its page member.
    std::function<std::unique_ptr<gui::RecordPage>(store::TData_Form&)> make;
    // Returns the table the page edits. It is looked up on the fixture's own data form each time,
    // because the cases are shared constants.
    std::function<store::Table&(store::TData_Form&)> table;
    QVector<QPair<QString, QString>> record;  ///< the fields a stored record needs
    const char* keyWidget;                     ///< the page's name field
    // Table field shown by keyWidget, named as table.field() expects; otherField pairs with
    // otherWidget in the same way.
    QString keyField;
    const char* otherWidget;                   ///< a second field, edited the same way
    QString otherField;
};

// Lets each case name its page class as a plain function that std::function can hold.
template <class P>
std::unique_ptr<gui::RecordPage> makePage(store::TData_Form& data)
{
    return std::make_unique<P>(data);
}

// The first pair of each record is the one the key widget shows, which the first parameterized
// test checks through record[0]. Other tests reach the cases by index: 0 for sites, 1 for
// resources, 2 for equipment.
const PageCase kPages[] = {
    {"DiveSite", Page::DiveSites, makePage<gui::DiveSitePage>, [](store::TData_Form& d) -> store::Table& { return d.DiveSite_Table; },
     {{"DiveSite", "Blue Hole"}, {"Location", "Belize"}, {"Altitude", "10 m"}},
     "DiveSite_Edit", "DiveSite", "DiveSite_Altitude", "Altitude"},
    {"DiveResources", Page::DiveResources, makePage<gui::DiveResourcesPage>,
     [](store::TData_Form& d) -> store::Table& { return d.DiveResources_Table; },
     {{"CompanyName", "Reef Divers"}, {"City", "Kralendijk"}},
     "CompanyName_Edit", "CompanyName", "DiveResources_City", "City"},
    {"Equipment", Page::Equipment, makePage<gui::EquipmentPage>,
     [](store::TData_Form& d) -> store::Table& { return d.Equipment_Table; },
     {{"Type", "Fins"}, {"Make", "Mares"}, {"Model", "Avanti"}},
     "EquipmentType_Edit", "Type", "Equipment_Model", "Model"},
};

class RecordPagesTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        // start() runs before the configuration is set, and userName and userEmail then hold for
        // the whole test.
        start();
        config().userName = kDiver;
        config().userEmail = kEmail;
        // The view state is built only after the app has started. It holds the current page and
        // the date picker's answer.
        view.emplace();
    }

    void TearDown() override
    {
        // The page goes before the view it reads and before the data. The URL opener is reset to
        // empty so that a test's capturing lambda does not outlive the test.
        page.reset();
        view.reset();
        gui::setUrlOpener({});
        UiFixture::TearDown();
    }

    /// Stores a record with the case's values, owned by `owner` (the logged-in diver's e-mail
    /// for him, another one otherwise), and leaves the table on it.
    void storeRecord(const PageCase& c, const QString& owner)
    {
        view->page = c.page;
        store::Table& table = c.table(*data);
        // Append, set, post. The owner fields are set after the case's values, so they override
        // anything in c.record.
        table.append();
        for (const auto& [field, value] : c.record)
            table.field(field).setAsString(value);
        table[fld::OwnerName].setAsString(owner);
        // Only an owner equal to kDiver gets the diver's own e-mail; any other owner gets a
        // different address.
        table[fld::OwnerEmail].setAsString(owner == kDiver ? kEmail : QStringLiteral("bob@example.org"));
        table.post();
    }

    void open(const PageCase& c)
    {
        view->page = c.page;
        page = c.make(*data);
        page->resize(590, 430);
    }

    /// What the diver types goes to the text part of a list or link field.
    static QWidget* typingTarget(QWidget* field)
    {
        // For combo boxes the keys go to the embedded line edit. qobject_cast gives null for other
        // widgets, which are returned as they are.
        if (auto* combo = qobject_cast<QComboBox*>(field))
            return combo->lineEdit();
        return field;
    }

    static QString shownText(QWidget* field)
    {
        if (auto* combo = qobject_cast<QComboBox*>(field))
            return combo->currentText();
        // Fields that are not combo boxes are taken to be line edits.
        return qobject_cast<QLineEdit*>(field)->text();
    }

    static void doubleClick(QWidget* target)
    {
        const QPointF at(4, 4);
        QMouseEvent event(QEvent::MouseButtonDblClick, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // sendEvent delivers the double click at once, without the page being shown.
        QCoreApplication::sendEvent(target, &event);
    }

    // Kept in an optional so it can be built in SetUp after start() and destroyed in TearDown
    // before the fixture's data.
    std::optional<FakeViewState> view;
    std::unique_ptr<gui::RecordPage> page;
};

// Adds a PageCase parameter to the fixture; each TEST_P below runs once for every entry of kPages.
class RecordPageCases : public RecordPagesTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(RecordPageCases, ShowsTheRecordAndWritesWhatTheDiverTypes)
{
    const PageCase& c = GetParam();
    storeRecord(c, kDiver);
    open(c);
    store::Table& table = c.table(*data);
    // The table moves to the stored record after the page is built, so the page shows it.
    table.first();

    auto* key = widget<QWidget>(page.get(), c.keyWidget);
    auto* other = widget<QWidget>(page.get(), c.otherWidget);
    ASSERT_TRUE(key && other);
    EXPECT_EQ(shownText(key), c.record[0].second);
    // The owner widget's name is the page's object name without its last four characters, followed
    // by _OwnerName.
    EXPECT_EQ(widget<QLineEdit>(page.get(), (page->objectName().chopped(4) + "_OwnerName").toLatin1())->text(), kDiver);

    const QString before = table.field(c.otherField).asString();
    // Typing appends to the existing text. storePending must push it into the field and leave the
    // table in edit state without posting.
    type(typingTarget(other), QStringLiteral(" 2"));
    page->storePending();
    EXPECT_TRUE(table.isEditing());
    EXPECT_EQ(table.field(c.otherField).asString(), before + QStringLiteral(" 2"));
    // Posting and moving back to the first record shows that the change was stored, not just held
    // in the edit buffer.
    table.post();
    table.first();
    EXPECT_EQ(table.field(c.otherField).asString(), before + QStringLiteral(" 2"));
}

TEST_P(RecordPageCases, AnotherOwnersRecordIsReadOnly)
{
    const PageCase& c = GetParam();
    storeRecord(c, QStringLiteral("Bob Other"));
    open(c);
    store::Table& table = c.table(*data);
    table.first();

    for (const auto& [name, field] : {std::pair{c.keyWidget, c.keyField}, std::pair{c.otherWidget, c.otherField}}) {
        auto* shown = widget<QWidget>(page.get(), name);
        ASSERT_NE(shown, nullptr);
        const QString before = table.field(field).asString();
        // For both widgets, typing must change neither the field nor the shown text, and must not
        // start an edit.
        type(typingTarget(shown), QStringLiteral("xyz"));
        page->storePending();
        EXPECT_FALSE(table.isEditing()) << name;
        EXPECT_EQ(table.field(field).asString(), before) << name;
        EXPECT_EQ(shownText(shown), before) << name;
    }
}

TEST_P(RecordPageCases, EnteringStartsARecordOnlyOnAnEmptyTable)
{
    const PageCase& c = GetParam();
    open(c);
    store::Table& table = c.table(*data);
    // Nothing is stored yet, so entering the page starts a new record with the logged-in diver as
    // owner.
    ASSERT_TRUE(table.isEmpty());
    page->enterPage();
    EXPECT_TRUE(table.isEditing());
    EXPECT_EQ(table[fld::OwnerName].asString(), kDiver);
    // Cancel drops that record, so the table is empty again before one is stored.
    table.cancel();

    storeRecord(c, kDiver);
    // With one record stored, entering the page neither starts an edit nor adds a record.
    page->enterPage();
    EXPECT_FALSE(table.isEditing());
    EXPECT_EQ(table.recordCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Pages, RecordPageCases, ::testing::ValuesIn(kPages),
                         [](const ::testing::TestParamInfo<PageCase>& param) { return std::string(param.param.name); });

TEST_F(RecordPagesTest, SiteLocationOffersTheLocationListAndChoosingWritesIt)
{
    // MenuItems rows are added, but the list is then built from dropDownLists, which is cleared
    // and given only two Location entries. The field must show those two, not the three rows.
    for (const char* entry : {"Bonaire", "Cozumel", "Palau"})
        data->MenuItems_Table.appendRecord({QStringLiteral("Location"), QString::fromLatin1(entry)});
    data->MenuItems_Table.appendRecord({QStringLiteral("Equipment.Type"), QStringLiteral("Pole Spear")});
    data->dropDownLists.clear();
    data->dropDownLists.add(QStringLiteral("Location"), QStringLiteral("Bonaire"));
    data->dropDownLists.add(QStringLiteral("Location"), QStringLiteral("Cozumel"));
    storeRecord(kPages[0], kDiver);
    open(kPages[0]);
    auto* location = widget<gui::LinkField>(page.get(), "DiveSite_Location");
    ASSERT_NE(location, nullptr);

    EXPECT_EQ(location->items(), (QStringList{"Bonaire", "Cozumel"}));
    // A new entry appears in the field only after listsReloaded.
    data->dropDownLists.add(QStringLiteral("Location"), QStringLiteral("Palau"));
    page->listsReloaded(*data);
    EXPECT_EQ(location->items(), (QStringList{"Bonaire", "Cozumel", "Palau"}));
    // Completion reads the location entries, not the other lists of the same table.
    EXPECT_EQ(location->completionOf(QStringLiteral("p")), QStringLiteral("Palau"));

    store::Table& site = data->DiveSite_Table;
    site.first();
    // Emitting textActivated acts as a choice from the list: it must start an edit and write the
    // chosen text.
    Q_EMIT location->textActivated(QStringLiteral("Cozumel"));
    EXPECT_TRUE(site.isEditing());
    EXPECT_EQ(site[fld::Location].asString(), QStringLiteral("Cozumel"));
}

TEST_F(RecordPagesTest, SiteAndEquipmentShowOnlyPicturesThatLoad)
{
    // A valid image and a file that is not an image are written to the fixture's temporary home.
    const QString picture = home.filePath(QStringLiteral("reef.jpg"));
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(picture));
    const QString broken = home.filePath(QStringLiteral("broken.jpg"));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }

    // Indexes 0 and 2 are the site and equipment cases, the two pages named in the test.
    for (int which : {0, 2}) {
        open(kPages[which]);
        auto* frame = page->findChild<gui::PictureFrame*>();
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(page->showPicture(picture)) << kPages[which].name;
        EXPECT_FALSE(frame->pixmap().isNull());
        // A file that fails to load returns false and clears the frame rather than keeping the
        // previous picture.
        EXPECT_FALSE(page->showPicture(broken)) << kPages[which].name;
        EXPECT_TRUE(frame->pixmap().isNull());
        EXPECT_TRUE(page->showPicture(picture));
        // An empty path also returns false and clears the frame.
        EXPECT_FALSE(page->showPicture(QString()));
        EXPECT_TRUE(frame->pixmap().isNull());
    }
}

TEST_F(RecordPagesTest, ResourceAddressesOpenOnDoubleClick)
{
    QList<QUrl> opened;
    // The opener records URLs instead of launching anything; returning true reports success.
    gui::setUrlOpener([&opened](const QUrl& url) {
        opened.append(url);
        return true;
    });
    storeRecord(kPages[1], kDiver);
    store::Table& resources = data->DiveResources_Table;
    resources.first();
    // E-mail and web address are set through a separate edit and post, because the case's record
    // does not include them.
    resources.edit();
    resources[fld::Email].setAsString(QStringLiteral("info@reefdivers.example"));
    resources[fld::WebAddress].setAsString(QStringLiteral("http://reefdivers.example/"));
    resources.post();
    open(kPages[1]);
    resources.first();

    // The e-mail opens with mailto: put in front; the web address opens as stored.
    doubleClick(widget<QLineEdit>(page.get(), "DiveResources_Email"));
    doubleClick(widget<QLineEdit>(page.get(), "DiveResources_WebAddress"));
    EXPECT_EQ(opened, (QList<QUrl>{QUrl(QStringLiteral("mailto:info@reefdivers.example")),
                                   QUrl(QStringLiteral("http://reefdivers.example/"))}));

    opened.clear();
    resources.edit();
    // A blank address, not yet posted, opens nothing on double click.
    resources[fld::Email].setAsString(QStringLiteral("  "));
    doubleClick(widget<QLineEdit>(page.get(), "DiveResources_Email"));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(RecordPagesTest, EquipmentListsDatePickerAndCurrency)
{
    // Lists are keyed: Equipment.Type feeds the type field and Equipment.Make the make field. The
    // Location entry must appear in neither.
    data->dropDownLists.clear();
    data->dropDownLists.add(QStringLiteral("Equipment.Type"), QStringLiteral("Fins"));
    data->dropDownLists.add(QStringLiteral("Equipment.Make"), QStringLiteral("Mares"));
    data->dropDownLists.add(QStringLiteral("Location"), QStringLiteral("Bonaire"));
    storeRecord(kPages[2], kDiver);
    open(kPages[2]);
    auto* type = widget<gui::ListField>(page.get(), "EquipmentType_Edit");
    auto* make = widget<gui::ListField>(page.get(), "Equipment_Make");
    ASSERT_TRUE(type && make);
    EXPECT_EQ(type->items(), QStringList{"Fins"});
    EXPECT_EQ(make->items(), QStringList{"Mares"});
    // After a type is added, reloading changes only the type field's items.
    data->dropDownLists.add(QStringLiteral("Equipment.Type"), QStringLiteral("Mask"));
    page->listsReloaded(*data);
    EXPECT_EQ(type->items(), (QStringList{"Fins", "Mask"}));
    EXPECT_EQ(make->items(), QStringList{"Mares"});

    store::Table& equipment = data->Equipment_Table;
    equipment.first();
    // The fake view returns this day count when the date field is double clicked, and the field
    // must receive it.
    const double picked = toDayCount(QDate(2003, 5, 17));
    view->pickerAnswer = picked;
    doubleClick(widget<QLineEdit>(page.get(), "Equipment_Date"));
    EXPECT_EQ(equipment[fld::Date].asDateTime(), picked);

    auto* currency = widget<QLineEdit>(page.get(), "Equipment_Currency");
    ASSERT_NE(currency, nullptr);
    // The page is shown, so isVisible reflects what setControlShown sets.
    page->show();
    for (bool shown : {true, false}) {
        page->setControlShown(PageControl::Currency, shown);
        EXPECT_EQ(currency->isVisible(), shown);
        EXPECT_EQ(widget<QLabel>(page.get(), "Equipment_Currency_Caption")->isVisible(), shown);
        // The page keeps the currency to itself; ownership still reaches the frame's button.
        page->setControlShown(PageControl::TakeOwnership, shown);
        EXPECT_EQ(page->takeOwnershipButton()->isVisible(), shown);
        EXPECT_EQ(currency->isVisible(), shown);
    }

    // Sub-pages are tabs: Picture first, then Maintenance, which holds the memo field.
    auto* tabs = widget<QTabWidget>(page.get(), "EquipmentSubPages");
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Picture"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Maintenance"));
    EXPECT_NE(tabs->widget(1)->findChild<gui::MemoField*>(QStringLiteral("Equipment_Maintenance")), nullptr);
}

} // namespace
} // namespace zaf::test
