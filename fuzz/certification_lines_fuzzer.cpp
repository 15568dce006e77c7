// A diver's certification lines as the Divers page's grid shows and stores them. The bytes
// are a memo (the record may come from an import or another installation); after a 0x00 byte
// the rest are six cells typed into the grid, separated by 0x1f. Properties: the grid has a
// row per memo line and two more, of seven cells; storing the grid as it was filled keeps
// every certification with the same parts; typed cells read back as typed, each in its own
// column; adding a line and removing it again gives back the memo's certifications.

#include "fuzz_check.h"
#include "store/rules/certifications.h"

namespace {

using namespace zaf::store;

/// The rows that hold a certification, without the marker column and the blank rows. A
/// carriage return inside a line (a memo of another program) is stored as a blank, as any
/// line break typed into a cell is.
QVector<QStringList> certifications(const CertificationRows& rows)
{
    QVector<QStringList> out;
    for (int r = 1; r < rows.size(); ++r) {
        QStringList parts = rows[r].mid(1);
        if (parts.join(QString()).trimmed().isEmpty())
            continue;
        for (QString& part : parts)
            part = QString(part).replace(QLatin1Char('\r'), QLatin1Char(' ')).trimmed();
        out.append(parts);
    }
    return out;
}

/// The lines that say anything, as the grid reads them (blanks around a line do not count).
QStringList filledLines(const QString& memo)
{
    QStringList lines;
    for (const QString& line : memoLines(memo))
        if (!line.trimmed().isEmpty())
            lines.append(line.trimmed());
    return lines;
}

void checkMemo(const QString& memo)
{
    const CertificationRows rows = certificationRows(memo);
    FUZZ_CHECK(rows.size() == memoLines(memo).size() + 2, QString::number(rows.size()));
    for (const CertificationRow& row : rows)
        FUZZ_CHECK(row.size() == kCertificationColumns, QString::number(row.size()));
    FUZZ_CHECK(certificationRows(memo, false).size() == rows.size(), "the unsaved grid's size");

    const QString stored = certificationMemo(rows);
    const CertificationRows back = certificationRows(stored);
    FUZZ_CHECK(certifications(back) == certifications(rows), QStringLiteral("storing the grid of \"%1\" gave \"%2\"").arg(memo, stored));
    FUZZ_CHECK(certificationMemo(back) == stored, stored);

    const QString line = certificationLine({QStringLiteral("Rescue"), QStringLiteral("3/3/03"), QString(),
                                            QStringLiteral("Lee"), QString(), QStringLiteral("Dock")});
    const QString added = withCertificationAdded(memo, line);
    FUZZ_CHECK(memoLines(added).size() == memoLines(memo).size() + 1, added);
    // Removing it again gives back every line that says anything (a blank line at the end of
    // the memo may go with it).
    FUZZ_CHECK(filledLines(withCertificationRemoved(added, int(memoLines(memo).size()))) == filledLines(memo), added);
}

void checkTyped(const QStringList& typed)
{
    CertificationRows rows = certificationRows(QString());
    rows[1] = QStringList{QString()} + typed;
    const QString stored = certificationMemo(rows);
    const CertificationRows back = certificationRows(stored);
    if (!certificationRowsStorable(rows))
        return;
    FUZZ_CHECK(back.size() == 3, QStringLiteral("one row typed became %1 lines: %2").arg(back.size() - 2).arg(stored));
    for (int c = 0; c < typed.size(); ++c) {
        // A line break becomes a blank and a "--" inside a column is broken up; nothing else changes.
        QString expected = typed[c];
        expected.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (c + 1 < typed.size())
            while (expected.contains(QLatin1String("--")))
                expected.replace(QLatin1String("--"), QLatin1String("- -"));
        FUZZ_CHECK(back[1][c + 1] == expected.trimmed(),
                   QStringLiteral("column %1 typed \"%2\" reads back \"%3\"").arg(c + 1).arg(typed[c], back[1][c + 1]));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype zero = bytes.indexOf('\0');
    checkMemo(QString::fromUtf8(zero < 0 ? bytes : bytes.left(zero)));
    if (zero >= 0) {
        QStringList typed;
        for (const QByteArray& cell : bytes.mid(zero + 1).split('\x1f'))
            typed.append(QString::fromUtf8(cell));
        while (typed.size() < kCertificationColumns - 1)
            typed.append(QString());
        checkTyped(typed.mid(0, kCertificationColumns - 1));
    }
    return 0;
}
