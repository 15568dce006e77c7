/*
 * Formats pages and builds the command bit strings of the Matrix Master protocol. Pages become
 * dump lines or trace digits. Pages 1 and 3 are decoded into the serial number and the memory
 * position. Commands are strings of '0' and '1' that the protocol sends first to last.
 */
#include "divecomputer/matrix_master_pages.h"

namespace zaf::divecomputer {
namespace {

/// `count` bits of `value`, least significant first.
QString bits(int value, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += (value >> i) & 1 ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

} // namespace

QString emptyPageText()
{
    return QStringLiteral("15 ").repeated(kPageValues);
}

QString boundaryMark()
{
    return QStringLiteral("10 11 12 13 14 15");
}

bool isBoundary(const QString& line)
{
    // The mark may appear anywhere in the line; pageText of a boundary page begins with it.
    return line.contains(boundaryMark());
}

QString pageText(const PageValues& values)
{
    QString text;
    text.reserve(3 * kPageValues);
    for (int v : values)
        text += QStringLiteral("%1 ").arg(v, 2, 10, QLatin1Char('0'));
    return text;
}

QString pageDigits(const PageValues& values)
{
    QString text;
    for (int v : values)
        text += QString::number(v);
    return text;
}

int checkValue(const PageValues& values)
{
    int sum = 0;
    for (int v : values)
        sum += v;
    return sum;
}

QString serialNumber(const PageValues& page1)
{
    QString serial;
    for (int i = 7; i <= 12; ++i)
        serial += QString::number(page1[i]);
    return serial;
}

int memoryPosition(const PageValues& page3)
{
    return page3[13] + 16 * page3[14] + 256 * page3[15];
}

QString wakeUpCommand()
{
    return QStringLiteral("010010010101");
}

QString readCommand()
{
    return QStringLiteral("011000000000");
}

QString addressHighCommand(int page)
{
    // For page 1000 the high part is 3, giving "000101100000" (12 bits); the low part is 232,
    // giving "0001100010111" (13 bits).
    return QStringLiteral("00010") + bits(page / 256, 7);
}

QString addressLowCommand(int page)
{
    return QStringLiteral("00011") + bits(page % 256, 8);
}

} // namespace zaf::divecomputer
