#include "divecomputer/profile_text.h"

#include "core/number_format.h"

namespace zaf::divecomputer {

QStringList profileLines(const QString& log)
{
    // By hand rather than by a pattern: an export reads millions of these lines.
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < log.size(); ++i) {
        const QChar c = log.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(log.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < log.size() && log.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // A log that ends with a line break has no empty sample after it.
    if (start < log.size())
        lines.append(log.mid(start));
    return lines;
}

NotedLine notedLine(const QString& line)
{
    const qsizetype bar = line.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return {textToFloat(line), QString()};
    return {textToFloat(line.left(bar)), line.mid(bar + 1).trimmed()};
}

QString joinProfileLines(const QStringList& lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace zaf::divecomputer
