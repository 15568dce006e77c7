/*
 * Escapes record text into HTML entities and writes a memo's line breaks as "<br>" tags.
 */
#include "web/html_text.h"

namespace zaf::web {

QString htmlEscape(const QString& text)
{
    QString out;
    // Reserves room for about one entity in every eight characters.
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&#39;"); break;
        default: out += c;
        }
    }
    return out;
}

QString memoHtml(const QString& text)
{
    QString lines = text;
    // CR LF becomes LF before lone CRs are replaced, so each break yields one "<br>", not two.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return htmlEscape(lines).replace(QLatin1Char('\n'), QLatin1String("<br>"));
}

} // namespace zaf::web
