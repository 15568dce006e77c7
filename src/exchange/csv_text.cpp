#include "exchange/csv_text.h"


namespace zaf::exchange {

QString encodeCsvValue(const QString& value)
{
    QString encoded = value;
    return encoded.replace(QLatin1Char(','), CsvComma);
}

QString csvLine(const QStringList& values)
{
    QStringList encoded;
    encoded.reserve(values.size());
    for (const QString& v : values)
        encoded.append(encodeCsvValue(v));
    return encoded.join(QLatin1Char(','));
}

CsvReader::CsvReader(QString text, int expectedValues) : m_text(std::move(text)), m_expected(expectedValues)
{
    if (m_text.startsWith(QChar(0xfeff)))
        m_text.remove(0, 1);
}

double CsvReader::progress() const
{
    return m_text.isEmpty() ? 1.0 : double(m_pos) / double(m_text.size());
}

bool CsvReader::readLine(Line& line)
{
    if (m_havePeeked) {
        line = std::move(m_peeked);
        m_havePeeked = false;
        return true;
    }
    if (m_pos >= m_text.size())
        return false;
    qsizetype end = m_text.indexOf(QLatin1Char('\n'), m_pos);
    qsizetype next = end < 0 ? m_text.size() : end + 1;
    if (end < 0)
        end = m_text.size();
    line.lineEnd = m_text.mid(end, next - end);
    if (end > m_pos && m_text[end - 1] == QLatin1Char('\r') && !line.lineEnd.isEmpty()) {
        --end;
        line.lineEnd.prepend(QLatin1Char('\r'));
    }
    line.values = m_text.mid(m_pos, end - m_pos).split(QLatin1Char(','));
    m_pos = next;
    ++m_lineNumber;
    return true;
}

bool CsvReader::peekLine(Line& line)
{
    if (!m_havePeeked) {
        Line fresh;
        if (!readLine(fresh))
            return false;
        m_peeked = std::move(fresh);
        m_havePeeked = true;
    }
    line = m_peeked;
    return true;
}

bool CsvReader::next(CsvRecord& record)
{
    Line line;
    if (!readLine(line))
        return false;
    record.firstLine = m_lineNumber - (m_havePeeked ? 1 : 0);
    QStringList values = std::move(line.values);
    QString lineEnd = line.lineEnd;
    Line following;
    // A value with a line break: the next line's first value continues this line's last.
    // A line with a blank first value starts no record (the empty line after the header).
    while (!values.first().trimmed().isEmpty() && values.size() < m_expected && !lineEnd.isEmpty() && peekLine(following)
           && values.size() + following.values.size() - 1 <= m_expected) {
        readLine(following);
        values.last() += lineEnd + following.values.first();
        values.append(following.values.mid(1));
        lineEnd = following.lineEnd;
    }
    record.lastLine = m_lineNumber - (m_havePeeked ? 1 : 0);
    for (QString& v : values)
        v.replace(CsvComma, QStringLiteral(","));
    record.values = std::move(values);
    return true;
}

} // namespace zaf::exchange
