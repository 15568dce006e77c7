// Double clicks on the link fields of the record pages, in the real main window: the page of
// the named record shows, on that record.
#include "ui_fixture.h"

#include "store/rules/login_steps.h"
#include "ui/widgets/bound_widgets.h"
#include "ui/pages/record_page.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>

namespace zaf::test {
namespace {

const QString kJo = QStringLiteral("Jo Diver");
const QString kJoMail = QStringLiteral("jo@example.org");
/// One record in each linked table that no link names: the tables stand on it before a click.
const QString kDecoy = QStringLiteral("Zed Decoy");

using Values = std::initializer_list<std::pair<const char*, QVariant>>;

/// Jo logged in with divers, dive sites and dive resources to link to, and one dive log
/// entry, one trip and one piece of equipment of Jo's to link from.
class LinkedRecordsTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        start();
        config().userName = kJo;
        config().userEmail = kJoMail;
        for (const QString& name : {kJo, QStringLiteral("Max Buddy"), QStringLiteral("Ann Master"), kDecoy})
            appendOwned(data->Divers_Table, {{"DiverName", name}});
        for (const QString& site : {QStringLiteral("Salt Pier"), QStringLiteral("Blue Hole"), kDecoy})
            appendOwned(data->DiveSite_Table, {{"DiveSite", site}});
        for (const QString& company : {QStringLiteral("Reef Shop"), QStringLiteral("Sea Lodge"), QStringLiteral("Sun Travel"),
                                       kDecoy})
            appendOwned(data->DiveResources_Table, {{"CompanyName", company}});
        appendOwned(data->DiveLog_Table, {{"DiverName", kJo}, {"DiveNumber", 1}});
        appendOwned(data->Travel_Table, {{"TripNumber", 1}, {"Location", QStringLiteral("Bonaire")}});
        appendOwned(data->Equipment_Table,
                    {{"Type", QStringLiteral("Fins")}, {"Make", QStringLiteral("Mares")}, {"Model", QStringLiteral("Jet")}});
        store::closeLogin(*data);
        main->show();
        login->hide();
        main->setEnabled(true);
        QApplication::setActiveWindow(main.get());
        QCoreApplication::processEvents();
    }

    /// Appends and posts a record with these values, owned by Jo unless another owner is given.
    static void appendOwned(store::Table& table, Values values, const QString& email = kJoMail,
                            const QString& owner = kJo)
    {
        table.append();
        ASSERT_TRUE(table.isEditing()) << "the new record was refused";
        for (const auto& [name, value] : values)
            table.field(QLatin1String(name)).setValue(value);
        table[fld::OwnerName].setAsString(owner);
        table[fld::OwnerEmail].setAsString(email);
        table.post();
    }

    /// Writes the value into the shown record of a table.
    static void setField(store::Table& table, const char* field, const QString& value)
    {
        table.edit();
        table.field(QLatin1String(field)).setAsString(value);
        table.post();
    }

    /// The link field of a page by its object name.
    gui::LinkField* linkField(Page page, const char* name)
    {
        gui::RecordPage* record = main->recordPage(page);
        auto* found = record ? record->findChild<gui::LinkField*>(QLatin1String(name)) : nullptr;
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    /// Double clicks into the field's text, as the mouse does.
    static void doubleClick(gui::LinkField* field) { doubleClick(field->lineEdit()); }
    static void doubleClick(QLineEdit* edit)
    {
        const QPointF at(edit->width() / 2.0, edit->height() / 2.0);
        QMouseEvent event(QEvent::MouseButtonDblClick, at, edit->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(edit, &event);
    }

    /// Puts each linked table on its decoy record.
    void standOnDecoys()
    {
        const std::pair<store::Table*, const char*> tables[] = {{&data->Divers_Table, "DiverName"},
                                                                {&data->DiveSite_Table, "DiveSite"},
                                                                {&data->DiveResources_Table, "CompanyName"}};
        for (const auto& [table, key] : tables)
            ASSERT_TRUE(table->locate({QLatin1String(key)}, {kDecoy})) << key;
    }

    store::Table& sourceTable(Page page)
    {
        if (page == Page::TripReport)
            return data->Travel_Table;
        if (page == Page::Equipment)
            return data->Equipment_Table;
        return data->DiveLog_Table;
    }
};

struct LinkCase {
    const char* name;
    // Failure messages and test lists show a case by its name instead of its bytes.
    friend void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }
    Page from;
    const char* widget;
    const char* field;
    const char* value;
    Page to;
    const char* key;
};

class LinkFieldTest : public LinkedRecordsTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkFieldTest, DoubleClickShowsTheNamedRecordOnItsPage)
{
    const LinkCase& c = GetParam();
    store::Table& source = sourceTable(c.from);
    source.first();
    setField(source, c.field, QLatin1String(c.value));
    main->showPage(c.from);
    standOnDecoys();
    gui::LinkField* field = linkField(c.from, c.widget);
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(field->currentText(), QLatin1String(c.value));

    doubleClick(field);

    EXPECT_EQ(main->currentPage(), c.to);
    store::Table& target = main->recordPage(c.to)->table();
    EXPECT_EQ(target.field(QLatin1String(c.key)).asString(), QLatin1String(c.value));
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkFieldTest,
    ::testing::Values(
        LinkCase{"DiveLogDiver", Page::DiveLog, "DiveLogDiverName", "DiverName", "Jo Diver", Page::Divers, "DiverName"},
        LinkCase{"DiveLogBuddy", Page::DiveLog, "DiveLog_DiveBuddy1", "DiveBuddy1", "Max Buddy", Page::Divers, "DiverName"},
        LinkCase{"DiveLogMaster", Page::DiveLog, "DiveLog_DiveMaster", "DiveMaster", "Ann Master", Page::Divers,
                 "DiverName"},
        LinkCase{"DiveLogLastBuddy", Page::DiveLog, "DiveLog_Divebuddy4", "Divebuddy4", "Ann Master", Page::Divers,
                 "DiverName"},
        LinkCase{"DiveLogSite", Page::DiveLog, "DiveLog_DiveSite", "DiveSite", "Blue Hole", Page::DiveSites, "DiveSite"},
        LinkCase{"DiveLogShop", Page::DiveLog, "DiveLog_DiveOperation", "DiveOperation", "Reef Shop",
                 Page::DiveResources, "CompanyName"},
        LinkCase{"TripAgent", Page::TripReport, "Trip_TravelAgent", "TravelAgent", "Sun Travel", Page::DiveResources,
                 "CompanyName"},
        LinkCase{"TripShop", Page::TripReport, "Trip_DiveShop", "DiveShop", "Reef Shop", Page::DiveResources,
                 "CompanyName"},
        LinkCase{"TripLodging", Page::TripReport, "Trip_Lodging", "Lodging", "Sea Lodge", Page::DiveResources,
                 "CompanyName"},
        LinkCase{"EquipmentShop", Page::Equipment, "Equipment_DiveShop", "DiveShop", "Sea Lodge", Page::DiveResources,
                 "CompanyName"}),
    [](const ::testing::TestParamInfo<LinkCase>& c) { return std::string(c.param.name); });

// The entry is not stored here: storing it would add the unknown site to the sites.
TEST_F(LinkedRecordsTest, ABlankOrUnknownNameStaysOnThePage)
{
    main->showPage(Page::DiveLog);
    store::Table& log = data->DiveLog_Table;
    for (const QString& name : {QString(), QStringLiteral("   "), QStringLiteral("Nowhere")}) {
        log.first();
        log.edit();
        log[fld::DiveSite].setAsString(name);
        standOnDecoys();
        doubleClick(linkField(Page::DiveLog, "DiveLog_DiveSite"));
        EXPECT_EQ(main->currentPage(), Page::DiveLog) << name.toStdString();
        EXPECT_EQ(data->DiveSite_Table[fld::DiveSite].asString(), kDecoy) << name.toStdString();
        log.cancel();
    }
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join('|').toStdString();
}

// An entry of the log that Jo cannot change (stamped with another address of Jo's) shows its
// fields read-only; looking its buddy up changes nothing, so the link still leads there.
TEST_F(LinkedRecordsTest, ALinkOfAReadOnlyEntryStillLeadsToTheRecord)
{
    appendOwned(data->DiveLog_Table, {{"DiverName", kJo}, {"DiveNumber", 2}, {"DiveBuddy1", QStringLiteral("Max Buddy")}},
                QStringLiteral("old@example.org"));
    main->showPage(Page::DiveLog);
    ASSERT_TRUE(data->DiveLog_Table.locate({QStringLiteral("DiveNumber")}, {2}));
    gui::LinkField* buddy = linkField(Page::DiveLog, "DiveLog_DiveBuddy1");
    ASSERT_NE(buddy, nullptr);
    ASSERT_TRUE(buddy->lineEdit()->isReadOnly());
    standOnDecoys();
    doubleClick(buddy);
    EXPECT_EQ(main->currentPage(), Page::Divers);
    EXPECT_EQ(data->Divers_Table[fld::DiverName].asString(), QStringLiteral("Max Buddy"));
}

// The linked table may hold a change not yet stored (a record started by its page, or
// edited in code): going to the linked record stores it first, as any move of the table does.
TEST_F(LinkedRecordsTest, AChangeOfTheLinkedTableIsStoredBeforeTheMove)
{
    data->DiveLog_Table.first();
    setField(data->DiveLog_Table, "DiveSite", QStringLiteral("Salt Pier"));
    main->showPage(Page::DiveLog);
    standOnDecoys();
    store::Table& sites = data->DiveSite_Table;
    sites.edit();
    sites[fld::Location].setAsString(QStringLiteral("Curacao"));

    doubleClick(linkField(Page::DiveLog, "DiveLog_DiveSite"));

    EXPECT_EQ(main->currentPage(), Page::DiveSites);
    EXPECT_FALSE(sites.isEditing());
    EXPECT_EQ(sites[fld::DiveSite].asString(), QStringLiteral("Salt Pier"));
    ASSERT_TRUE(sites.locate({QStringLiteral("DiveSite")}, {kDecoy}));
    EXPECT_EQ(sites[fld::Location].asString(), QStringLiteral("Curacao"));
}

// ---------------------------------------------------------------- offers to fetch a record

const QString kAnn = QStringLiteral("Ann");
const QString kAnnMail = QStringLiteral("ann@example.org");

/// The link fixture with a picture of Jo's and an entry of Ann's among the others' logs, and
/// the window's record download answered by a recorder instead of the server.
class LinkOfferTest : public LinkedRecordsTest {
protected:
    void SetUp() override
    {
        LinkedRecordsTest::SetUp();
        if (HasFatalFailure())
            return;
        appendOwned(data->Pictures_Table, {{"Title", QStringLiteral("Reef fish")}, {"FileName", QStringLiteral("jo_1.jpg")}});
        appendOwned(data->OthersLog_Table,
                    {{"DiverName", kAnn}, {"DiveNumber", 4}, {"DiveSite", QStringLiteral("Ann's Reef")},
                     {"DiveOperation", QStringLiteral("Ann Divers")}, {"DiveMaster", QStringLiteral("Cy")}},
                    kAnnMail, kAnn);
        main->setRecordDownload([this](const gui::RecordRequest& request) {
            requests << request;
            return false;
        });
    }

    store::Table& sourceOf(Page page)
    {
        if (page == Page::OthersLogs)
            return data->OthersLog_Table;
        if (page == Page::Pictures)
            return data->Pictures_Table;
        return sourceTable(page);
    }

    QVector<gui::RecordRequest> requests;
};

struct OfferCase {
    const char* name;
    friend void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.name; }
    Page from;
    const char* widget;
    const char* field; ///< set to `value` on Jo's record; null: Ann's entry holds the value
    const char* value;
    const char* noun;
    const char* table;
    QStringList fields;
    QStringList values;
};

class LinkOfferCaseTest : public LinkOfferTest, public ::testing::WithParamInterface<OfferCase> {};

// A name no local record has is offered for download only while internet functions are on;
// the offer names the record as the question will and carries the criteria that find it.
TEST_P(LinkOfferCaseTest, AnUnknownNameIsOfferedWithItsSearch)
{
    const OfferCase& c = GetParam();
    store::Table& source = sourceOf(c.from);
    main->showPage(c.from);
    source.first();
    // Typed, not stored: storing Jo's record would add the name to the linked table.
    if (c.field) {
        source.edit();
        source.field(QLatin1String(c.field)).setAsString(QLatin1String(c.value));
    }
    auto* edit = main->recordPage(c.from)->findChild<QLineEdit*>(QLatin1String(c.widget));
    auto* link = main->recordPage(c.from)->findChild<gui::LinkField*>(QLatin1String(c.widget));
    ASSERT_TRUE(edit || link) << c.widget;
    if (link)
        edit = link->lineEdit();
    ASSERT_EQ(edit->text(), QLatin1String(c.value));

    config().enableInternet = false;
    doubleClick(edit);
    EXPECT_TRUE(requests.isEmpty()) << "offered with internet functions off";

    config().enableInternet = true;
    doubleClick(edit);
    ASSERT_EQ(requests.size(), 1);
    const gui::RecordRequest& request = requests.first();
    EXPECT_EQ(request.noun, QLatin1String(c.noun));
    EXPECT_EQ(request.table, QLatin1String(c.table));
    EXPECT_EQ(request.fields, c.fields);
    EXPECT_EQ(request.values, c.values);
    EXPECT_EQ(main->currentPage(), c.from) << "nothing was fetched, so the page stays";
    if (c.field)
        source.cancel();
}

const QStringList kOwnerFields{"OwnerName", "OwnerEmail"};

INSTANTIATE_TEST_SUITE_P(
    Offers, LinkOfferCaseTest,
    ::testing::Values(
        OfferCase{"DiveLogSite", Page::DiveLog, "DiveLog_DiveSite", "DiveSite", "Far Wall", "Dive Site", "DiveSite",
                  {"DiveSite"}, {"Far Wall"}},
        OfferCase{"DiveLogShop", Page::DiveLog, "DiveLog_DiveOperation", "DiveOperation", "Far Shop", "Dive Shop",
                  "DiveResources", {"CompanyName"}, {"Far Shop"}},
        OfferCase{"DiveLogBuddy", Page::DiveLog, "DiveLog_DiveBuddy3", "DiveBuddy3", "Bo", "Diver", "Divers",
                  {"DiverName"}, {"Bo"}},
        OfferCase{"TripAgent", Page::TripReport, "Trip_TravelAgent", "TravelAgent", "Far Travel", "Agent",
                  "DiveResources", {"CompanyName"}, {"Far Travel"}},
        OfferCase{"TripLodging", Page::TripReport, "Trip_Lodging", "Lodging", "Far Lodge", "Lodge", "DiveResources",
                  {"CompanyName"}, {"Far Lodge"}},
        OfferCase{"TripShop", Page::TripReport, "Trip_DiveShop", "DiveShop", "Far Shop", "Dive Shop", "DiveResources",
                  {"CompanyName"}, {"Far Shop"}},
        OfferCase{"EquipmentShopOfTheOwner", Page::Equipment, "Equipment_DiveShop", "DiveShop", "Far Shop",
                  "Dive Shop", "DiveResources", {"CompanyName", "OwnerEmail"}, {"Far Shop", "jo@example.org"}},
        OfferCase{"PictureSite", Page::Pictures, "Pictures_DiveSite", "DiveSite", "Far Wall", "Dive Site", "DiveSite",
                  {"DiveSite"}, {"Far Wall"}},
        OfferCase{"OthersDiverOfTheOwner", Page::OthersLogs, "OthersLog_DiverName", nullptr, "Ann", "Diver", "Divers",
                  QStringList{"DiverName"} + kOwnerFields, {"Ann", "Ann", "ann@example.org"}},
        OfferCase{"OthersSiteOfTheOwner", Page::OthersLogs, "OthersLog_DiveSite", nullptr, "Ann's Reef", "Dive Site",
                  "DiveSite", QStringList{"DiveSite"} + kOwnerFields, {"Ann's Reef", "Ann", "ann@example.org"}},
        OfferCase{"OthersShopOfTheOwner", Page::OthersLogs, "OthersLog_DiveOperation", nullptr, "Ann Divers",
                  "Dive Shop", "DiveResources", QStringList{"CompanyName"} + kOwnerFields,
                  {"Ann Divers", "Ann", "ann@example.org"}},
        OfferCase{"OthersMasterByName", Page::OthersLogs, "OthersLog_DiveMaster", nullptr, "Cy", "Diver", "Divers",
                  {"DiverName"}, {"Cy"}},
        OfferCase{"OwnerBox", Page::OthersLogs, "OthersLog_OwnerName", nullptr, "Ann", "Diver", "Divers",
                  {"DiverName"}, {"Ann"}}),
    [](const ::testing::TestParamInfo<OfferCase>& c) { return std::string(c.param.name); });

// A line of a trip's dive list names a dive of the trip's owner: Jo's own trip leads into Jo's
// log, Ann's trip into the others' logs, and a dive neither log holds is offered for
// download whatever the internet switch says.
TEST_F(LinkOfferTest, ATripsDiveLineShowsTheOwnersDiveOrOffersIt)
{
    appendOwned(data->Travel_Table, {{"TripNumber", 2}, {"Location", QStringLiteral("Curacao")},
                                     {"Dives", QStringLiteral("4 - Ann's Reef\n5 - Gone")}},
                kAnnMail, kAnn);
    config().enableInternet = false;
    auto* list = main->recordPage(Page::TripReport)->findChild<QListWidget*>(QStringLiteral("TripDivesList"));
    ASSERT_NE(list, nullptr);
    auto openLine = [&](int row) {
        main->showPage(Page::TripReport);
        ASSERT_LT(row, list->count());
        Q_EMIT list->itemDoubleClicked(list->item(row));
    };

    ASSERT_TRUE(data->Travel_Table.locate({QStringLiteral("TripNumber")}, {1}));
    setField(data->Travel_Table, "Dives", QStringLiteral("1 - Salt Pier"));
    openLine(0);
    EXPECT_EQ(main->currentPage(), Page::DiveLog);
    EXPECT_EQ(data->DiveLog_Table[fld::DiveNumber].asInteger(), 1);

    ASSERT_TRUE(data->Travel_Table.locate({QStringLiteral("TripNumber")}, {2}));
    openLine(0);
    EXPECT_EQ(main->currentPage(), Page::OthersLogs);
    EXPECT_EQ(data->OthersLog_Table[fld::DiverName].asString(), kAnn);
    EXPECT_EQ(data->OthersLog_Table[fld::DiveNumber].asInteger(), 4);
    EXPECT_TRUE(requests.isEmpty());

    openLine(1);
    EXPECT_EQ(main->currentPage(), Page::TripReport);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].noun, QStringLiteral("Dive"));
    EXPECT_EQ(requests[0].table, QStringLiteral("DiveLog"));
    EXPECT_EQ(requests[0].fields, (QStringList{"DiverName", "DiveNumber"}));
    EXPECT_EQ(requests[0].values, (QStringList{"Ann", "5"}));
}

} // namespace
} // namespace zaf::test
