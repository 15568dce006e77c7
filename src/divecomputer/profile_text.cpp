#include "divecomputer/profile_text.h"

#include "core/number_format.h"

#include <QRegularExpression>

namespace zaf::divecomputer {

QStringList profileLines(const QString& log)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    if (log.isEmpty())
        return {};
    QStringList lines = log.split(lineBreak);
    // A log that ends with a line break has no empty sample after it.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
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
