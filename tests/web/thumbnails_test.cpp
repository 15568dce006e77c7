/*
 * Tests the picture helpers behind the web pages: how thumbnailSize scales, how pictureAddress
 * maps stored names to addresses below the pictures directory, which pictures divePage lists, and
 * how galleryPages splits pictures into pages with navigation links. The tests that touch files
 * run inside a test::ProcessState and write real JPEGs with test::writePicture. Sizes and
 * readability are therefore taken from actual files.
 */
#include "store/engine/schema.h"
#include "web/page_generators.h"
#include "web/thumbnails.h"
#include "web_fixture.h"

using namespace zaf;
using namespace zaf::web;

TEST(Thumbnails, FitIn160By120NeverEnlarged)
{
    const struct {
        QSize picture, shown;
    } cases[] = {
        {{640, 480}, {160, 120}}, {{100, 50}, {100, 50}}, {{300, 600}, {60, 120}},
        {{0, 480}, {0, 480}},     // no width: left as it is
        {{161, 100}, {160, 99}},  // 99.38 rounds down
        {{1000, 125}, {160, 20}}, // exactly 20
        {{500, 250}, {160, 80}},
        {{320, 5}, {160, 2}},     // 2.5 rounds to the even 2
        {{320, 7}, {160, 4}},     // 3.5 rounds to the even 4
    };
    for (const auto& c : cases)
        EXPECT_EQ(thumbnailSize(c.picture), c.shown) << c.picture.width() << "x" << c.picture.height();
}

// Backslashes become slashes, surrounding blanks are trimmed, and blank and # are percent-encoded.
// A name that climbs out with .., starts with a slash or a drive, or is empty yields an empty
// address.
TEST(Thumbnails, AddressesStayInsideThePicturesDirectory)
{
    test::ProcessState state;
    EXPECT_EQ(pictureAddress(QStringLiteral("trip 1\\reef.jpg")), QStringLiteral("../../../pictures/trip%201/reef.jpg"));
    EXPECT_EQ(pictureAddress(QStringLiteral(" Jo/a#1.jpg ")), QStringLiteral("../../../pictures/Jo/a%231.jpg"));
    for (const char* outside : {"..\\..\\secret.jpg", "/etc/passwd", "C:\\x.jpg", ""})
        EXPECT_EQ(pictureAddress(QLatin1String(outside)), QString()) << outside;
}

TEST(Thumbnails, DivePageShowsTheReadablePicturesOfItsList)
{
    test::ProcessState state;
    test::writePicture(QStringLiteral("trip 1\\reef.jpg"), 640, 480);
    test::writePicture(QStringLiteral("small.jpg"), 100, 50);
    QFile broken(picturesDirectory() + QStringLiteral("broken.jpg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    const SiteRecord dive = test::siteRecord(
        store::schema::diveLog(),
        {{"Pictures", "trip 1\\reef.jpg\r\nbroken.jpg\r\nmissing.jpg\r\n..\\..\\data\\x.jpg\r\nsmall.jpg\r\n\r\nafter.jpg"}});
    EXPECT_EQ(divePage(QStringLiteral("<P#Pictures>"), dive, {}),
              QStringLiteral("<a href=\"../../../pictures/trip%201/reef.jpg\"><img border=\"0\" "
                             "src=\"../../../pictures/trip%201/reef.jpg\" width=\"160\" height=\"120\"></a> "
                             "<a href=\"../../../pictures/small.jpg\"><img border=\"0\" "
                             "src=\"../../../pictures/small.jpg\" width=\"100\" height=\"50\"></a> "));
}

namespace {

// Writes count pictures of 80x60 named g01.jpg, g02.jpg and so on, zero-padded to two digits. Each
// picture record has a title with double quotes, which shows how titles are escaped.
QVector<SiteRecord> galleryPictures(int count)
{
    QVector<SiteRecord> pictures;
    for (int i = 1; i <= count; ++i) {
        const QString name = QStringLiteral("g%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
        test::writePicture(name, 80, 60);
        pictures << test::siteRecord(store::schema::pictures(),
                                     {{"FileName", name}, {"Title", QStringLiteral("Fish \"%1\"").arg(i)}});
    }
    return pictures;
}

} // namespace

// Ten pictures fit on one page and eleven take two. On the first page Previous Page leads to
// index.html; a Next Page link appears only when another page follows. Every page ends with the
// footer text passed in, here F.
TEST(Gallery, TenPicturesAPageWithTheirNavigation)
{
    test::ProcessState state;
    const QString pageTemplate = QStringLiteral("<h1><#Title></h1><P#Pictures><hr>");

    const QStringList ten = galleryPages(pageTemplate, galleryPictures(10), QStringLiteral("F"));
    ASSERT_EQ(ten.size(), 1);
    EXPECT_EQ(ten[0].count(QStringLiteral("<img ")), 10);
    // <#Title> takes the first picture's title, with its quotes escaped as &quot;.
    EXPECT_TRUE(ten[0].startsWith(QStringLiteral("<h1>Fish &quot;1&quot;</h1><p><a href=\"../../../pictures/g01.jpg\">")));
    // Each thumbnail carries its title as alt text, and the list is closed by </p> before the rest
    // of the template.
    EXPECT_TRUE(ten[0].contains(QStringLiteral("width=\"80\" height=\"60\" alt=\"Fish &quot;10&quot;\"></a> </p><hr>")));
    EXPECT_TRUE(ten[0].endsWith(QStringLiteral("<hr><p><a href=\"./index.html\"> Previous Page</a>"
                                               "  <a href=\"./index.html\"> Home</a>  </p>F")));

    const QStringList eleven = galleryPages(pageTemplate, galleryPictures(11), QStringLiteral("F"));
    ASSERT_EQ(eleven.size(), 2);
    EXPECT_EQ(eleven[0].count(QStringLiteral("<img ")), 10);
    EXPECT_TRUE(eleven[0].endsWith(QStringLiteral("<a href=\"./index.html\"> Home</a>    "
                                                  "<a href=\"picturegallery2.html\"> Next Page</a></p>F")));
    EXPECT_EQ(eleven[1].count(QStringLiteral("<img ")), 1);
    EXPECT_TRUE(eleven[1].endsWith(QStringLiteral("<p><a href=\"picturegallery1.html\"> Previous Page</a>    "
                                                  "<a href=\"./index.html\"> Home</a>  </p>F")));

    // No pictures: one page, no thumbnails, no Next Page; no place for pictures: no gallery.
    const QStringList none = galleryPages(pageTemplate, {}, QStringLiteral("F"));
    ASSERT_EQ(none.size(), 1);
    EXPECT_EQ(none[0], QStringLiteral("<h1></h1><p></p><hr><p><a href=\"./index.html\"> Previous Page</a>"
                                      "  <a href=\"./index.html\"> Home</a>  </p>F"));
    // A template without <P#Pictures> gives no pages at all, even when there are pictures.
    EXPECT_TRUE(galleryPages(QStringLiteral("<h1>no marker</h1>"), galleryPictures(3), {}).isEmpty());
}
