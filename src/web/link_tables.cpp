/*
 * Builds the HTML for link tables of the site: cells linking to dive and trip pages, and a
 * bordered table laying cells a fixed number to a row. Cells take their address from pageAddress
 * and escape their shown text with htmlEscape. listLines cuts list fields down before they become
 * cells.
 */
#include "web/link_tables.h"

#include "web/html_text.h"

#include <QRegularExpression>
#include <QUrl>

namespace zaf::web {

namespace {

const QLatin1String kFieldSeparator(" -- ");

QString leftCell(const QString& html)
{
    return QStringLiteral("<td align=\"left\">") + html + QStringLiteral("</td>  ");
}

// The address goes in unescaped, so it must come from pageAddress; only the link text is escaped.
QString linkCell(const QString& align, const QString& address, const QString& text, const QString& after)
{
    return QStringLiteral("<td align=\"") + align + QStringLiteral("\"><a href=\"") + address + QStringLiteral("\">")
           + htmlEscape(text) + QStringLiteral("</a></td>") + after;
}

QStringList certificationHeader()
{
    QStringList cells;
    for (const char* title : {"Certification", "Date&nbsp;", "ID #", "Instructor&nbsp;", "Inst. ID&nbsp;", "Dive Shop"})
        cells << QStringLiteral("<td align=\"center\"><b>") + QLatin1String(title) + QStringLiteral("</b></td>");
    return cells;
}

} // namespace

QStringList listLines(const QString& text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines;
    for (const QString& line : text.split(lineBreak)) {
        // The first blank line ends the list, so no line after it shows; at most kMostListLines
        // are kept.
        if (line.trimmed().isEmpty() || lines.size() >= kMostListLines)
            break;
        lines << line;
    }
    return lines;
}

QString linkTable(const QStringList& cells, int perRow)
{
    QString table = QStringLiteral("<p><table border=\"1\" width=\"100%\"><tr>");
    for (qsizetype i = 0; i < cells.size(); ++i) {
        table += cells[i];
        if ((i + 1) % perRow == 0)
            table += QStringLiteral("</tr><tr>");
    }
    return table + QStringLiteral("</tr></table></p>");
}

QString pageAddress(const QString& prefix, const QString& key)
{
    // Key " 12 " gives "dive12.html"; a "/" in a key becomes "%2F", so the link stays one file
    // name.
    return prefix + QString::fromLatin1(QUrl::toPercentEncoding(key.trimmed())) + QStringLiteral(".html");
}

QStringList tripDiveCells(const QString& divesList)
{
    QStringList cells;
    for (const QString& line : listLines(divesList)) {
        // "12 - Blue Hole" yields "12"; a line without "-" links by its whole trimmed text.
        const QString number = line.section(QLatin1Char('-'), 0, 0).trimmed();
        cells << linkCell(QStringLiteral("left"), pageAddress(QStringLiteral("dive"), number), line.trimmed(),
                          QStringLiteral(" "));
    }
    return cells;
}

QString tripCell(const QString& tripNumber, const QString& location, const QString& startDate)
{
    return linkCell(QStringLiteral("center"), pageAddress(QStringLiteral("tripreport"), tripNumber),
                    location + QStringLiteral(" - ") + startDate, QStringLiteral("  "));
}

QString diveCell(const QString& diveNumber, const QString& diveSite)
{
    return linkCell(QStringLiteral("left"), pageAddress(QStringLiteral("dive"), diveNumber),
                    (diveNumber + QStringLiteral(" - ") + diveSite.trimmed()).trimmed(), QStringLiteral("  "));
}

QString certificationTable(const QString& certifications)
{
    QStringList cells = certificationHeader();
    QString rest = certifications;
    // CR LF is replaced before lone CR and LF, so one line break becomes one separator.
    rest.replace(QLatin1String("\r\n"), kFieldSeparator);
    rest.replace(QLatin1Char('\r'), kFieldSeparator);
    rest.replace(QLatin1Char('\n'), kFieldSeparator);
    // The header row ends a row of its own, before the six fields of each certification.
    QStringList fields;
    // Each field is the text before a separator; text after the last one adds no cell, so "a -- b"
    // gives only "a", while a line break after a line keeps its last field.
    for (qsizetype at = rest.indexOf(kFieldSeparator); at >= 0; at = rest.indexOf(kFieldSeparator)) {
        fields << leftCell(htmlEscape(rest.left(at).trimmed()));
        rest = rest.mid(at + kFieldSeparator.size());
    }
    return linkTable(cells + fields, 6);
}

} // namespace zaf::web
