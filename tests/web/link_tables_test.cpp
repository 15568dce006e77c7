/*
 * Checks the HTML fragments the site pages are built from, each compared as a whole string. These
 * are the certification table, the index cells linking dive and trip pages, and the guards that
 * keep page names and the diver's directory inside the site. The last test checks the published
 * address.
 */
#include "web/link_tables.h"
#include "web/site_paths.h"
#include "web_fixture.h"

using namespace zaf;
using namespace zaf::web;

namespace {

// The bold header row of six columns, followed by the opening of the first data row.
const QString kHeader = QStringLiteral(
    "<td align=\"center\"><b>Certification</b></td><td align=\"center\"><b>Date&nbsp;</b></td>"
    "<td align=\"center\"><b>ID #</b></td><td align=\"center\"><b>Instructor&nbsp;</b></td>"
    "<td align=\"center\"><b>Inst. ID&nbsp;</b></td><td align=\"center\"><b>Dive Shop</b></td></tr><tr>");

// Each cell is followed by two blanks, the spacing the table builders use.
QString cells(const QStringList& texts)
{
    QString out;
    for (const QString& t : texts)
        out += QStringLiteral("<td align=\"left\">") + t + QStringLiteral("</td>  ");
    return out;
}

} // namespace

TEST(LinkTables, CertificationsSixToARowAfterTheHeader)
{
    // Each line splits at " -- " into the six columns; '&', '<' and '>' in the text come out as
    // entities.
    const QString two = QStringLiteral("Open Water -- 1/2/2020 -- 123 -- Ann -- 9 -- Reef Shop\r\n"
                                       "Advanced -- 3/4/2021 -- 456 -- Bob & Co -- 8 -- Deep <Blue>\r\n");
    // After the two data rows the table ends with an empty row pair, then the closing tags.
    EXPECT_EQ(certificationTable(two),
              QStringLiteral("<p><table border=\"1\" width=\"100%\"><tr>") + kHeader
                  + cells({"Open Water", "1/2/2020", "123", "Ann", "9", "Reef Shop"}) + QStringLiteral("</tr><tr>")
                  + cells({"Advanced", "3/4/2021", "456", "Bob &amp; Co", "8", "Deep &lt;Blue&gt;"})
                  + QStringLiteral("</tr><tr></tr></table></p>"));
    // No certification: the header alone.
    EXPECT_EQ(certificationTable(QString()),
              QStringLiteral("<p><table border=\"1\" width=\"100%\"><tr>") + kHeader + QStringLiteral("</tr></table></p>"));
}

TEST(LinkTables, IndexCellsLinkTheirPages)
{
    // The name is trimmed of blanks and joined to the number with " - ", and the cell links
    // dive12.html.
    EXPECT_EQ(diveCell(QStringLiteral("12"), QStringLiteral(" Blue Hole ")),
              QStringLiteral("<td align=\"left\"><a href=\"dive12.html\">12 - Blue Hole</a></td>  "));
    // Trip cells are centred and link tripreport<number>.html with "location - date" as text.
    EXPECT_EQ(tripCell(QStringLiteral("3"), QStringLiteral("Red Sea"), QStringLiteral("5/1/2024")),
              QStringLiteral("<td align=\"center\"><a href=\"tripreport3.html\">Red Sea - 5/1/2024</a></td>  "));
}

TEST(LinkTables, NoKeyNamesALinkOrFileOutsideTheSite)
{
    // A list line of a trip is typed by the diver: whatever it says stays a page of the site.
    EXPECT_EQ(tripDiveCells(QStringLiteral("../../x\" onclick=\"y - Reef")),
              QStringList{QStringLiteral("<td align=\"left\"><a href=\"dive..%2F..%2Fx%22%20onclick%3D%22y.html\">"
                                         "../../x&quot; onclick=&quot;y - Reef</a></td> ")});
    // Blanks around the key are trimmed.
    EXPECT_EQ(pageFileName(QStringLiteral("dive"), QStringLiteral(" 7 ")), QStringLiteral("dive7.html"));
    // A key holding path steps gives no file name at all.
    EXPECT_EQ(pageFileName(QStringLiteral("dive"), QStringLiteral("/../../x")), QString());
    // The diver's own directory: two plain levels below HTML/, or none at all.
    EXPECT_EQ(siteDirectory(QStringLiteral("Jo Diver"), QStringLiteral("jo@example.org")),
              htmlDirectory() + QStringLiteral("Jo/Jo Diver_jo@example.org/"));
    // A name or an email holding path steps gives no directory.
    EXPECT_EQ(siteDirectory(QStringLiteral("..Jo"), QStringLiteral("jo@example.org")), QString());
    EXPECT_EQ(siteDirectory(QStringLiteral("Jo"), QStringLiteral("a/../../b")), QString());
}

TEST(LinkTables, PublishedAddressWritesBlanksAsPercent20)
{
    // The address is the base plus zaf/user_data/ plus the same two directory levels siteDirectory
    // builds, ending in index.html.
    EXPECT_EQ(publishedAddress(QStringLiteral("http://127.0.0.1:8407/"), QStringLiteral("Jo Diver"),
                               QStringLiteral("jo@example.org")),
              QStringLiteral("http://127.0.0.1:8407/zaf/user_data/Jo/Jo%20Diver_jo@example.org/index.html"));
}
