/*
 * Tests how page templates are expanded. divePage is run over a table of template, record and
 * expected-page cases, and the page footer and tripPage's list of dives are checked. Records come
 * from siteRecord with a schema and a map of field values.
 */
#include "store/engine/schema.h"
#include "web/markers.h"
#include "web/page_generators.h"
#include "web_fixture.h"

using namespace zaf;
using namespace zaf::web;
using zaf::test::siteRecord;

namespace {

// One divePage case: a description printed on failure, a template, the dive's field values and the
// expected page without its footer.
struct MarkerCase {
    const char* what;
    const char* pageTemplate;
    QMap<QString, QString> dive;
    const char* page;
};

} // namespace

TEST(Markers, DivePageExpandsAsTheTemplateSays)
{
    const MarkerCase cases[] = {
        {"a field by its name, in any case", "<#DiveSite>/<#divesite>/<#DIVESITE>", {{"DiveSite", "Reef"}}, "Reef/Reef/Reef"},
        {"a number in its display format", "<#MaximumDepth>", {{"MaximumDepth", "18.5"}}, "18.5"},
        {"a marker with parameters gives nothing", "[<#DiveSite bold>]", {{"DiveSite", "Reef"}}, "[]"},
        {"an unknown name gives nothing", "[<#NoSuchField>]", {{"DiveSite", "Reef"}}, "[]"},
        {"a bare < and an unclosed marker stay", "a < b <#DiveSite", {{"DiveSite", "Reef"}}, "a < b <#DiveSite"},
        {"a memo marker only at its first place", "<M#Comments>|<M#Comments>", {{"Comments", "Calm"}}, "Calm|<M#Comments>"},
        {"memo line breaks become <br>", "<M#Comments>", {{"Comments", "one\r\ntwo\rthree\nfour"}}, "one<br>two<br>three<br>four"},
        {"metric units at every place", "<C#Depth> <C#Temp> <C#Depth> <C#Temp>", {{"Format", "1"}}, "meters celsius meters celsius"},
        {"imperial units", "<C#Depth> <C#Temp>", {{"Format", "0"}}, "feet fahrenheit"},
        {"no unit system: a single blank each", "[<C#Depth>][<C#Temp>]", {}, "[ ][ ]"},
        {"record text is escaped", "<#DiveSite>", {{"DiveSite", "Tom & \"Jerry's\" <Reef>"}},
         "Tom &amp; &quot;Jerry&#39;s&quot; &lt;Reef&gt;"},
        {"a script in a comment shows as text", "<M#Comments>", {{"Comments", "<script>alert(1)</script>\nok"}},
         "&lt;script&gt;alert(1)&lt;/script&gt;<br>ok"},
        {"record text cannot hold a page marker", "<#DiveSite>", {{"DiveSite", "<M#Comments>"}, {"Comments", "secret"}},
         "&lt;M#Comments&gt;"},
        {"no pictures marker, no pictures", "<P#Pictures>", {{"Pictures", ""}}, ""},
    };
    for (const MarkerCase& c : cases) {
        const SiteRecord dive = siteRecord(store::schema::diveLog(), c.dive);
        // The footer argument is appended after expansion, untouched, so every case expects it at
        // the end.
        EXPECT_EQ(divePage(QString::fromUtf8(c.pageTemplate), dive, QStringLiteral("|footer")),
                  QString::fromUtf8(c.page) + QStringLiteral("|footer"))
            << c.what;
    }
}

TEST(Markers, FooterNamesTheVersionAndLinksTheWebSite)
{
    // The link text is the address with its scheme left off, after one blank.
    EXPECT_EQ(pageFooter(QStringLiteral("https://www.example.org")),
              QStringLiteral("<p>This page was created by ZAF version Beta 0.67.  ZAF can be found at "
                             "<a href=\"https://www.example.org\"> www.example.org</a></p>"));
}

TEST(Markers, TripPageListsItsDivesThreeToARow)
{
    const SiteRecord trip = siteRecord(store::schema::travel(),
                                       {{"Location", "Bonaire"},
                                        {"TripReport", "Great & sunny"},
                                        {"Dives", "1 - Salt Pier\r\n2 - Hilma Hooker\r\n3 - 1000 Steps\r\n4 - Karpata\r\n\r\n5 - after a blank line"}});
    // The trip record is given with both remaining arguments empty.
    const QString page = tripPage(QStringLiteral("<#Location>|<M#TripReport>|<L#Dives>"), trip, {}, {});
    // Dive cells go three to a row, each ending in one blank. The list stops at the first blank
    // line, so the line after it gets no cell.
    EXPECT_EQ(page, QStringLiteral("Bonaire|Great &amp; sunny|<p><table border=\"1\" width=\"100%\"><tr>"
                                   "<td align=\"left\"><a href=\"dive1.html\">1 - Salt Pier</a></td> "
                                   "<td align=\"left\"><a href=\"dive2.html\">2 - Hilma Hooker</a></td> "
                                   "<td align=\"left\"><a href=\"dive3.html\">3 - 1000 Steps</a></td> </tr><tr>"
                                   "<td align=\"left\"><a href=\"dive4.html\">4 - Karpata</a></td> "
                                   "</tr></table></p>"));
}
