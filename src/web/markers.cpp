/*
 * Turns page templates into page text. One scan replaces each field marker with a field's text,
 * using a lookup callback. Two helpers swap fixed markers for ready text, and small functions give
 * the unit words and the footer paragraph. The field pass runs on the raw template, and callers
 * then replace the remaining page markers in its result.
 */
#include "web/markers.h"

#include "core/version.h"
#include "web/html_text.h"

namespace zaf::web {

QString expandFieldMarkers(const QString& page, const FieldText& field)
{
    static const QLatin1String open("<#");
    QString out;
    // Reserves a quarter more than the template's size as a capacity guess; the result may still
    // grow past it.
    out.reserve(page.size() + page.size() / 4);
    qsizetype from = 0;
    while (true) {
        const qsizetype at = page.indexOf(open, from);
        // The closing ">" is searched for only after the "<#", so "<#>" gives an empty name. With
        // no "<#" or no ">" after it, the rest of the page is copied unchanged, so an unclosed
        // "<#Name" stays as written.
        const qsizetype end = at < 0 ? -1 : page.indexOf(QLatin1Char('>'), at + open.size());
        if (at < 0 || end < 0) {
            out += QStringView(page).mid(from);
            return out;
        }
        out += QStringView(page).mid(from, at - from);
        // The name is what lies between "<#" and ">": for "<#Site>" at 0, end is 6 and the name is
        // the 4 characters "Site".
        const QString name = page.mid(at + open.size(), end - at - open.size());
        // A marker with parameters takes no value: the field's name is all a marker may hold.
        const bool plain = !name.isEmpty() && !name.contains(QLatin1Char(' ')) && !name.contains(QLatin1Char('\t'))
                           && !name.contains(QLatin1Char('\n')) && !name.contains(QLatin1Char('\r'));
        if (plain)
            out += field(name).value_or(QString());
        // Scanning resumes after the ">", so field text added to out is never scanned for markers
        // again.
        from = end + 1;
    }
}

void replaceFirst(QString& page, const QString& marker, const QString& text)
{
    const qsizetype at = page.indexOf(marker);
    if (at >= 0)
        page.replace(at, marker.size(), text);
}

void replaceEvery(QString& page, const QString& marker, const QString& text)
{
    page.replace(marker, text);
}

namespace {

/// The word of a unit system: metric for `Format` 1, imperial for 0, a blank when unknown.
QString unitWord(const QString& format, QLatin1String metric, QLatin1String imperial)
{
    const QString f = format.trimmed();
    if (f == QLatin1String("1"))
        return metric;
    if (f == QLatin1String("0"))
        return imperial;
    // A blank, not empty text, stands for an unknown format.
    return QStringLiteral(" ");
}

} // namespace

QString temperatureWord(const QString& format)
{
    return unitWord(format, QLatin1String("celsius"), QLatin1String("fahrenheit"));
}

QString depthWord(const QString& format)
{
    return unitWord(format, QLatin1String("meters"), QLatin1String("feet"));
}

QString pageFooter(const QString& vendorAddress)
{
    QString shown = vendorAddress;
    const qsizetype scheme = shown.indexOf(QLatin1String("://"));
    if (scheme >= 0)
        shown = shown.mid(scheme + 3);
    return QStringLiteral("<p>This page was created by ZAF version ") + versionText()
           + QStringLiteral(".  ZAF can be found at <a href=\"") + htmlEscape(vendorAddress) + QStringLiteral("\"> ")
           + htmlEscape(shown) + QStringLiteral("</a></p>");
}

} // namespace zaf::web
