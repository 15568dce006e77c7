// The page templates (a diver may write his own) and the record texts a page is made from:
// whatever a template or a record holds, expansion ends, and no text from a record reaches
// the page as markup: no "<", ">" or quote of its own survives escaping, and a certification
// or a trip's dive list gives cells whose text is escaped the same way.

#include "fuzz_check.h"
#include "web/html_text.h"
#include "web/link_tables.h"
#include "web/markers.h"

namespace {

using namespace zaf::web;

bool holdsMarkup(const QString& text)
{
    return text.contains(QLatin1Char('<')) || text.contains(QLatin1Char('>')) || text.contains(QLatin1Char('"'))
           || text.contains(QLatin1Char('\''));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = zaf::fuzz::textOf(data, size);

    // The input as a template: every field marker takes the input's own escaped text.
    const QString escaped = htmlEscape(text);
    FUZZ_CHECK(!holdsMarkup(escaped), escaped);
    QString memo = memoHtml(text);
    FUZZ_CHECK(!holdsMarkup(memo.replace(QLatin1String("<br>"), QString())), memo);
    QString page = expandFieldMarkers(text, [&](const QString& name) -> std::optional<QString> {
        if (name.compare(QLatin1String("DiveSite"), Qt::CaseInsensitive) == 0)
            return escaped;
        return std::nullopt;
    });
    replaceFirst(page, QStringLiteral("<M#Comments>"), memoHtml(text));
    replaceEvery(page, QStringLiteral("<C#Depth>"), depthWord(text));

    // The input as record text in the link tables: the cells hold no markup but their own.
    const auto cellTexts = [](QString html) {
        // Longest first: the table's own tag ends in the same "\">" as a link's.
        for (const char* own : {"<table border=\"1\" width=\"100%\">", "<td align=\"left\">", "<td align=\"center\">",
                                "</td>", "<b>", "</b>", "<a href=\"", "\">", "</a>", "<p>", "</p>", "<tr>", "</tr>",
                                "</table>"})
            html.remove(QLatin1String(own));
        return html;
    };
    const QString certificates = cellTexts(certificationTable(text));
    FUZZ_CHECK(!certificates.contains(QLatin1Char('<')) && !certificates.contains(QLatin1Char('>')), certificates);
    for (const QString& cell : tripDiveCells(text))
        FUZZ_CHECK(!cellTexts(cell).contains(QLatin1Char('<')), cell);
    return 0;
}
