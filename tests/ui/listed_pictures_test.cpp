// The pictures of a dive site and of a trip (the picture records that name them), and the
// large view of another diver's dive pictures.
#include "picture_fixture.h"

#include "ui/pages/dive_site_page.h"
#include "ui/pages/others_log_page.h"
#include "ui/pages/page_pieces.h"
#include "ui/pages/dive_log_form.h"
#include "ui/pages/trip_report_page.h"
#include "ui/pictures/picture_commands.h"
#include "ui/pictures/picture_panel.h"
#include "ui/pictures/picture_strip.h"
#include "ui/pictures/picture_viewer.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>


namespace zaf::test {
namespace {

/// The view in force hands the picture a rule shows on to the page under test.
class PageView : public FakeViewState {
public:
    // Always asks the base fake first, so it still sees every shown picture; only when a page is
    // attached and the rule's page matches `page` is the file handed on, and then the page's own
    // answer is returned instead of the base one.
    bool showPicture(Page p, const QString& filePath) override
    {
        const bool loads = FakeViewState::showPicture(p, filePath);
        if (shown && p == page)
            return shown->showPicture(filePath);
        return loads;
    }
    // Null means nothing is forwarded; each test sets it to its page before entering the page and
    // clears it before the page is destroyed.
    gui::RecordPage* shown = nullptr;
};

class ListedPicturesTest : public PictureFixture {
protected:
    void SetUp() override
    {
        PictureFixture::SetUp();
        // Made after the fixture's view, so that this one is the view the rules ask.
        pageView = std::make_unique<PageView>();
    }

    void TearDown() override
    {
        // Dropped before the fixture's own teardown, the reverse of the order SetUp made them in.
        pageView.reset();
        PictureFixture::TearDown();
    }

    void addSite(const QString& name, const QString& location)
    {
        // Unlike addTrip, the site gets only an owner name, no owner email.
        store::Table& site = data.DiveSite_Table;
        site.append();
        site[fld::DiveSite].setAsString(name);
        site[fld::Location].setAsString(location);
        site[fld::OwnerName].setAsString(QStringLiteral("Jo"));
        site.post();
    }

    void addTrip(int number, const QString& location)
    {
        store::Table& trip = data.Travel_Table;
        trip.append();
        trip[fld::TripNumber].setAsInteger(number);
        trip[fld::Location].setAsString(location);
        trip[fld::OwnerName].setAsString(QStringLiteral("Jo"));
        trip[fld::OwnerEmail].setAsString(QStringLiteral("jo@example.org"));
        trip.post();
    }

    /// A picture record with its file in place, naming a site (or trip number) and a location.
    void seedNaming(int number, const QString& title, const QString& site, const QString& location)
    {
        const QString name = QStringLiteral("Jo\\Jo_jo@example.org\\%1.jpg").arg(number);
        placeFile(name);
        seedPicture(name, number);
        // The seeded record must become the current one so that the edit below lands on it; a
        // failure returns from this helper only.
        ASSERT_TRUE(gui::showPictureRecord(data, name));
        pictures().edit();
        pictures()[fld::Title].setAsString(title);
        pictures()[fld::DiveSite].setAsString(site);
        pictures()[fld::Location].setAsString(location);
        pictures().post();
    }

    // The synthetic double click is sent straight to the widget rather than queued, so its
    // handlers have run when this returns.
    static void doubleClick(QWidget* w)
    {
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        QMouseEvent event(QEvent::MouseButtonDblClick, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }

    std::unique_ptr<PageView> pageView;
};

// One picture added through a site or trip page, with the title typed and the site and location
// expected on the stored record.
struct AttachCase {
    const char* what;
    Page page;
    bool trip;          ///< a trip numbered 7 at "Bonaire", else the site "Blue Hole" at "Dahab"
    const char* answer; ///< what the diver types as the title
    const char* title;  ///< the title stored
    const char* diveSite;
    const char* location;
};

class ListedPicturesAttachTest : public ListedPicturesTest, public ::testing::WithParamInterface<AttachCase> {};

TEST_P(ListedPicturesAttachTest, AddedPictureNamesTheRecordAndShowsOnItsPage)
{
    const AttachCase& c = GetParam();
    // Only pictures shown for the page of this case reach the page under test.
    pageView->page = c.page;
    c.trip ? addTrip(7, QStringLiteral("Bonaire")) : addSite(QStringLiteral("Blue Hole"), QStringLiteral("Dahab"));
    // Another place's picture: the page's filter hides it, and must not hide the new one.
    seedNaming(1, QStringLiteral("Elsewhere"), QStringLiteral("Salt Pier"), QStringLiteral("Bonaire"));
    // The page is made after the seeding so that entering it filters a table that already holds
    // the other place's picture.
    std::unique_ptr<gui::RecordPage> page;
    if (c.trip)
        page = std::make_unique<gui::TripReportPage>(data);
    else
        page = std::make_unique<gui::DiveSitePage>(data);
    pageView->shown = page.get();
    page->enterPage();
    // The only stored picture names another place, so a non-empty filter must leave the table
    // empty.
    ASSERT_FALSE(pictures().filter().isEmpty());
    EXPECT_TRUE(pictures().isEmpty());

    auto* panel = page->findChild<gui::PicturePanel*>();
    ASSERT_TRUE(panel);
    ASSERT_FALSE(panel->addButton()->isHidden());
    // The find-more button is found by the frame's object name with "FindMore" appended, and with
    // no pictures it starts disabled.
    auto* findMore = panel->findChild<QPushButton*>(panel->frame()->objectName() + QStringLiteral("FindMore"));
    ASSERT_TRUE(findMore);
    EXPECT_FALSE(findMore->isEnabled());

    // These queue the answers the file chooser and the title prompt take when the add button is
    // clicked.
    ui.files.push_back(makePicture(QStringLiteral("new.jpg")));
    ui.inputs.push_back(QLatin1String(c.answer));
    panel->addButton()->click();

    // Seeding took number 1, so the added picture is stored as number 2.
    const QString name = QStringLiteral("Jo\\Jo_jo@example.org\\2.jpg");
    EXPECT_EQ(ui.prompts, QStringList{QStringLiteral("Please enter a title for this picture")});
    // The page is filtered to its pictures again, and shows the new one.
    EXPECT_FALSE(pictures().filter().isEmpty());
    EXPECT_EQ(pictures().recordCount(), 1);
    EXPECT_EQ(pictures()[fld::FileName].asString(), name);
    // A blank or space-only answer falls back to the record's name: "  " on the site stores "Blue
    // Hole", "" on trip 7 stores "7".
    EXPECT_EQ(pictures()[fld::Title].asString(), QLatin1String(c.title));
    EXPECT_EQ(pictures()[fld::DiveSite].asString(), QLatin1String(c.diveSite));
    EXPECT_EQ(pictures()[fld::Location].asString(), QLatin1String(c.location));
    // The added picture carries no date.
    EXPECT_TRUE(pictures()[fld::DateTime].isNull());
    EXPECT_EQ(panel->frame()->shownFile(), store::pictureFilePath(name));
    EXPECT_TRUE(store::pictureFileExists(name));
    pageView->shown = nullptr;
}

// Each case is named by its `what`, so the test lists read "site", "trip" and so on.
INSTANTIATE_TEST_SUITE_P(
    SiteAndTrip, ListedPicturesAttachTest,
    ::testing::Values(AttachCase{"site", Page::DiveSites, false, "The arch", "The arch", "Blue Hole", "Dahab"},
                      AttachCase{"siteBlankTitle", Page::DiveSites, false, "  ", "Blue Hole", "Blue Hole", "Dahab"},
                      AttachCase{"tripBlankTitle", Page::TripReport, true, "", "7", "7", "Bonaire"},
                      AttachCase{"trip", Page::TripReport, true, "Kralendijk pier", "Kralendijk pier", "7",
                                 "Bonaire"}),
    [](const ::testing::TestParamInfo<AttachCase>& param) { return std::string(param.param.what); });

TEST_F(ListedPicturesTest, SitePageShowsAndBrowsesOnlyTheSitesPictures)
{
    pageView->page = Page::DiveSites;
    addSite(QStringLiteral("Blue Hole"), QStringLiteral("Dahab"));
    // In title order the other site's picture falls between the site's two.
    seedNaming(1, QStringLiteral("C arch"), QStringLiteral("Blue Hole"), QStringLiteral("Dahab"));
    seedNaming(2, QStringLiteral("B pier"), QStringLiteral("Salt Pier"), QStringLiteral("Bonaire"));
    seedNaming(3, QStringLiteral("A reef"), QStringLiteral("Blue Hole"), QStringLiteral("Dahab"));
    gui::DiveSitePage page(data);
    pageView->shown = &page;
    page.enterPage();

    // Of the site's two pictures "A reef" sorts first by title, so 3.jpg is the one shown on
    // entry.
    const QString first = QStringLiteral("Jo\\Jo_jo@example.org\\3.jpg");
    EXPECT_EQ(pictures().recordCount(), 2);
    EXPECT_EQ(page.pictureFrame()->shownFile(), store::pictureFilePath(first));

    // Double clicking the page's frame opens the large viewer on the shown picture.
    doubleClick(page.pictureFrame());
    gui::PictureViewer* viewer = page.window()->findChild<gui::PictureViewer*>(QStringLiteral("PictureViewer"));
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->shownName(), first);
    // Next goes from "A reef" to "C arch" (1.jpg), skipping "B pier", since the viewer browses
    // only the filtered site pictures.
    viewer->findChild<QPushButton*>(QStringLiteral("PictureViewerNext"))->click();
    EXPECT_EQ(viewer->shownName(), QStringLiteral("Jo\\Jo_jo@example.org\\1.jpg"));
    viewer->close();
    pageView->shown = nullptr;
}

TEST_F(ListedPicturesTest, OthersLogPictureOpensTheViewerOnTheEntrysList)
{
    pageView->page = Page::OthersLogs;
    QStringList names;
    // Files placed for Al's three pictures, which the entry lists by name rather than by picture
    // records.
    for (int i = 1; i <= 3; ++i) {
        names.append(QStringLiteral("Al\\Al_al@example.org\\%1.jpg").arg(i));
        placeFile(names.last());
    }
    store::Table& others = data.OthersLog_Table;
    others.append();
    others[fld::DiverName].setAsString(QStringLiteral("Al"));
    others[fld::DiveNumber].setAsInteger(4);
    others[fld::OwnerName].setAsString(QStringLiteral("Al"));
    others[fld::OwnerEmail].setAsString(QStringLiteral("al@example.org"));
    // The entry's picture field holds the file names one per line, separated by CRLF.
    others[fld::Pictures].setAsString(names.join(QStringLiteral("\r\n")));
    others.post();

    gui::OthersLogPage page(data);
    // The page is sized and shown so that the strip can become visible once its tab is current.
    page.resize(900, 700);
    page.show();
    gui::PictureStrip* strip = page.diveForm().pictureStrip();
    // The strip sits two levels below the tab widget, so its grandparent is the tab widget whose
    // tab is selected next.
    auto* tabs = qobject_cast<QTabWidget*>(strip->parentWidget()->parentWidget());
    ASSERT_TRUE(tabs);
    tabs->setCurrentWidget(strip);
    ASSERT_TRUE(strip->isVisible());
    // Only the first three shown names are compared, so the strip may show more entries after Al's
    // pictures.
    ASSERT_EQ(strip->shownNames().mid(0, 3), names);

    // The second frame of the strip holds names[1], so the viewer must open on that picture, not
    // the first.
    auto* second = strip->findChild<QLabel*>(QStringLiteral("PictureFrame2"));
    ASSERT_TRUE(second);
    doubleClick(second);
    gui::PictureViewer* viewer = page.window()->findChild<gui::PictureViewer*>(QStringLiteral("PictureViewer"));
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->shownName(), names[1]);
    viewer->close();

    // Entering another entry starts its strip from the first picture again.
    strip->scrollBar()->setValue(2);
    // After a reset the scroll bar is back at 0, whatever value it had been set to.
    page.resetPictureScroll();
    EXPECT_EQ(strip->scrollBar()->value(), 0);
}

} // namespace
} // namespace zaf::test
