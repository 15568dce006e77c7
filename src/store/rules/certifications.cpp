/*
 * Converts a diver's certification memo to and from the rows of its grid, and adds or removes
 * single memo lines. memoLines splits the memo and certificationParts cuts each line at "--" into
 * six parts. certificationRows then places them below the heading row and right of the marker
 * column. certificationMemo and certificationLine go back the other way, with cellText keeping
 * each part readable back as the same part.
 */
#include "store/rules/certifications.h"

#include <algorithm>

namespace zaf::store {

namespace {

const QString kSeparator = QStringLiteral("--");
const QString kJoin = QStringLiteral(" -- ");
// Six parts: the grid's columns less the marker column.
constexpr int kParts = kCertificationColumns - 1;

CertificationRow blankRow()
{
    return CertificationRow(kCertificationColumns);
}

bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

/// A cell as a memo line can hold it: a line break would start another certification and a
/// "--" in any but the last part would move the parts after it one column on, so line breaks
/// become blanks and such a "--" is broken up.
QString cellText(const QString& cell, bool separatorBroken)
{
    QString text = cell;
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // The loop repeats because one pass can leave a new "--": "---" becomes "- --" and then "- -
    // -". The last part is exempt because certificationParts gives it the rest of the line.
    if (separatorBroken)
        while (text.contains(kSeparator))
            text.replace(kSeparator, QStringLiteral("- -"));
    return text;
}

} // namespace

QStringList certificationHeadings()
{
    return {QStringLiteral("Cert"),       QStringLiteral("Date"),   QStringLiteral("ID #"),
            QStringLiteral("Instructor"), QStringLiteral("Ins ID"), QStringLiteral("Shop")};
}

QStringList memoLines(const QString& memo)
{
    if (memo.isEmpty())
        return {};
    QStringList lines = memo.split(QLatin1Char('\n'));
    if (lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

QString memoText(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n'));
}

QStringList certificationParts(const QString& line)
{
    QStringList parts;
    QString rest = line;
    // Only the first five parts stop at a separator; once none is left, rest is empty and the
    // later parts come out empty. For example, "AOW -- 2001" gives "AOW", "2001" and four empty
    // parts.
    for (int i = 0; i < kParts - 1; ++i) {
        const int at = rest.indexOf(kSeparator);
        if (at < 0) {
            parts.append(rest.trimmed());
            rest.clear();
            continue;
        }
        parts.append(rest.left(at).trimmed());
        rest = rest.mid(at + kSeparator.size());
    }
    parts.append(rest.trimmed());
    return parts;
}

CertificationRows certificationRows(const QString& memo, bool withContent)
{
    const QStringList lines = memoLines(memo);
    // For a three-line memo this makes five rows: the heading row, three certification rows and
    // one blank row for a new entry.
    CertificationRows rows(lines.size() + 2, blankRow());
    if (!withContent)
        return rows;
    const QStringList headings = certificationHeadings();
    for (int c = 0; c < kParts; ++c)
        rows[0][c + 1] = headings[c];
    for (int n = 0; n < lines.size(); ++n) {
        // A blank line keeps its row but leaves it empty, so the lines after it still sit in row n
        // + 1.
        if (isBlank(lines[n]))
            continue;
        const QStringList parts = certificationParts(lines[n]);
        for (int c = 0; c < kParts; ++c)
            rows[n + 1][c + 1] = parts[c];
    }
    return rows;
}

bool certificationRowsStorable(const CertificationRows& rows)
{
    return rows.size() > 1 && rows[1].size() > 1 && !isBlank(rows[1][1]);
}

QString certificationMemo(const CertificationRows& rows)
{
    QStringList lines;
    for (int r = 1; r < rows.size(); ++r) {
        const CertificationRow& row = rows[r];
        QStringList parts;
        // Cells a short row lacks count as empty.
        for (int c = 1; c <= kParts; ++c)
            parts.append(c < row.size() ? row[c] : QString());
        // A row left blank holds no certification; the rows after it still do.
        if (std::all_of(parts.cbegin(), parts.cend(), isBlank))
            continue;
        lines.append(certificationLine(parts));
    }
    return memoText(lines);
}

QString certificationLine(const QStringList& parts)
{
    QStringList cells;
    for (int c = 0; c < parts.size(); ++c)
        cells.append(cellText(parts[c], c + 1 < kParts));
    return cells.join(kJoin);
}

QString withCertificationAdded(const QString& memo, const QString& line)
{
    QStringList lines = memoLines(memo);
    lines.append(line);
    return memoText(lines);
}

QString withCertificationRemoved(const QString& memo, int index)
{
    QStringList lines = memoLines(memo);
    // An out-of-range index returns the memo as it was, keeping any "\r\n" or final line break;
    // memoText would rewrite these as bare "\n" with no final break.
    if (index < 0 || index >= lines.size())
        return memo;
    lines.removeAt(index);
    return memoText(lines);
}

} // namespace zaf::store
