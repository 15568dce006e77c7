#include "exchange/csv_text.h"

#include "core/day_count.h"
#include "core/regional_settings.h"

#include <QDate>
#include <QTime>


namespace zaf::exchange {

QString encodeCsvValue(const QString& value)
{
    if (!value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('{')))
        return value;
    QString encoded;
    encoded.reserve(value.size() + 16);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        const QStringView rest = QStringView(value).mid(i);
        if (c == QLatin1Char(','))
            encoded += CsvComma;
        else if (c == QLatin1Char('{') && (rest.startsWith(CsvComma) || rest.startsWith(CsvBrace)))
            encoded += CsvBrace;
        else
            encoded += c;
    }
    return encoded;
}

QString decodeCsvValue(const QString& value)
{
    if (!value.contains(QLatin1Char('{')))
        return value;
    QString decoded;
    decoded.reserve(value.size());
    for (qsizetype i = 0; i < value.size();) {
        const QStringView rest = QStringView(value).mid(i);
        if (rest.startsWith(CsvComma)) {
            decoded += QLatin1Char(',');
            i += CsvComma.size();
        } else if (rest.startsWith(CsvBrace)) {
            decoded += QLatin1Char('{');
            i += CsvBrace.size();
        } else {
            decoded += value[i++];
        }
    }
    return decoded;
}

QString csvLine(const QStringList& values)
{
    QStringList encoded;
    encoded.reserve(values.size());
    for (const QString& v : values)
        encoded.append(encodeCsvValue(v));
    return encoded.join(QLatin1Char(','));
}

namespace {

/// Reads a number of `least` to `most` digits at `pos`; -1 when there are fewer or more.
int digitsAt(const QString& text, qsizetype& pos, int least, int most)
{
    int value = 0;
    int count = 0;
    while (pos < text.size() && text[pos].isDigit() && count <= most) {
        value = value * 10 + text[pos].digitValue();
        ++pos;
        ++count;
    }
    return count < least || count > most ? -1 : value;
}

} // namespace

std::optional<double> exportedDayCount(const QString& text)
{
    // The order of day, month and year in the regional short date ("M/d/yyyy", "dd.MM.yyyy").
    const QString& format = regionalSettings().shortDateFormat;
    int parts[3] = {0, 0, 0}; // day, month, year
    qsizetype pos = 0;
    int part = 0;
    for (qsizetype f = 0; f < format.size(); ++f) {
        const QChar letter = format[f].toLower();
        if (letter != QLatin1Char('d') && letter != QLatin1Char('m') && letter != QLatin1Char('y')) {
            // Anything else in the pattern is written as it stands.
            if (pos >= text.size() || text[pos] != format[f])
                return std::nullopt;
            ++pos;
            continue;
        }
        int letters = 1;
        while (f + 1 < format.size() && format[f + 1].toLower() == letter) {
            ++f;
            ++letters;
        }
        // As the export writes the letters: "d" and "M" one or two digits, "dd" and "MM" two,
        // the year four (a two-digit year is no year of the export's own).
        const bool year = letter == QLatin1Char('y');
        const int value = digitsAt(text, pos, year ? 4 : std::min(letters, 2), year ? 4 : 2);
        if (value < 0)
            return std::nullopt;
        parts[letter == QLatin1Char('d') ? 0 : letter == QLatin1Char('m') ? 1 : 2] = value;
        ++part;
    }
    const QDate date(parts[2], parts[1], parts[0]);
    if (part != 3 || !date.isValid() || parts[2] < 1000)
        return std::nullopt;
    if (pos == text.size())
        return toDayCount(date);
    if (text[pos] != QLatin1Char(' '))
        return std::nullopt;
    ++pos;
    // " h:mm:ss AM": the hour one or two digits, minutes and seconds two.
    const int hour = digitsAt(text, pos, 1, 2);
    if (hour < 1 || hour > 12 || pos >= text.size() || text[pos++] != QLatin1Char(':'))
        return std::nullopt;
    const int minute = digitsAt(text, pos, 2, 2);
    if (minute < 0 || pos >= text.size() || text[pos++] != QLatin1Char(':'))
        return std::nullopt;
    const int second = digitsAt(text, pos, 2, 2);
    const QString half = text.mid(pos).toUpper();
    if (second < 0 || (half != QLatin1String(" AM") && half != QLatin1String(" PM")))
        return std::nullopt;
    const QTime time(hour % 12 + (half == QLatin1String(" PM") ? 12 : 0), minute, second);
    if (!time.isValid())
        return std::nullopt;
    return toDayCount(QDateTime(date, time));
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
    // Split in place: a copy of each line first would double the reading of a large file.
    const QList<QStringView> pieces = QStringView(m_text).mid(m_pos, end - m_pos).split(QLatin1Char(','));
    line.values.clear();
    line.values.reserve(pieces.size());
    for (QStringView piece : pieces)
        line.values.append(piece.toString());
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
        v = decodeCsvValue(v);
    record.values = std::move(values);
    return true;
}

} // namespace zaf::exchange
