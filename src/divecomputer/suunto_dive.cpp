#include "divecomputer/suunto_dive.h"

#include "core/dive_computer_models.h"

#include "calc/unit_conversion.h"
#include "core/number_format.h"

#include <QDate>
#include <QTime>

namespace zaf::divecomputer {
namespace {

const QString kTransferError = QStringLiteral("There was an error in this dive transfer.");

/// What a profile byte means to one of the two layouts.
enum class ByteKind { Increase, Event, Decrease };

struct Layout {
    int profileStart;   ///< position from the end of the first profile byte
    int firstEvent;
    int lastEvent;
    int argumentEvent;  ///< an event code followed by one byte of its own; 0 for none
    int idOffset;       ///< of the identification in the identification reply
    int idReplySize;    ///< bytes the identification reply needs
};

// The Cobra family writes more event codes than the 120 … 131 its first manuals list:
// 132 … 135 occur too (135 carrying one more byte). Taking them for depth decreases would
// put the diver 121 … 124 ft above the surface.
const Layout kCobra{16, 120, 135, 135, 12, 16};
const Layout kSpyder{13, 125, 130, 0, 6, 10};

const Layout& layoutOf(SuuntoFamily family)
{
    return family == SuuntoFamily::Cobra ? kCobra : kSpyder;
}

ByteKind kindOf(const Layout& layout, int value)
{
    if (value < layout.firstEvent)
        return ByteKind::Increase;
    if (value <= layout.lastEvent)
        return ByteKind::Event;
    return ByteKind::Decrease;
}

/// Reads the assembled data by position counted from the end (1 is the last byte).
class FromEnd {
public:
    explicit FromEnd(const QByteArray& data) : m_data(data) {}
    bool has(int position) const { return position >= 1 && position <= m_data.size(); }
    int at(int position) const
    {
        if (!has(position))
            throw DiveTransferError(kTransferError);
        return static_cast<unsigned char>(m_data.at(m_data.size() - position));
    }
    /// Temperatures are signed: an ice dive's -1 °C is 255 on the wire.
    int signedAt(int position) const { return static_cast<signed char>(at(position)); }

private:
    const QByteArray& m_data;
};

int yearOf(int byte)
{
    // A computer that counts years from 2000 has no dives of 2090 on it, but divers do
    // have logs from the 1990s.
    return byte >= 90 ? 1900 + byte : 2000 + byte;
}

double startDayCount(const FromEnd& d, int yearPos)
{
    const QDate date(yearOf(d.at(yearPos)), d.at(yearPos + 1), d.at(yearPos + 2));
    const QTime time(d.at(yearPos + 3), d.at(yearPos + 4));
    if (!date.isValid() || !time.isValid())
        throw DiveTransferError(kTransferError);
    // Counted on the calendar, not through the local clock: a dive starting in the hour a
    // daylight-saving change skips keeps its time.
    return double(QDate(1899, 12, 30).daysTo(date)) + (time.hour() * 60 + time.minute()) / 1440.0;
}

/// The profile as depth lines, and the position just after its end mark.
struct Profile {
    QStringList lines;
    int after = 0;
};

Profile readProfile(const FromEnd& d, const Layout& layout)
{
    Profile p;
    p.lines << QStringLiteral("0  |");
    int pos = layout.profileStart;
    QString pending;
    auto takeEvent = [&](int code) {
        pending += QStringLiteral("  ") + QString::number(code);
        if (code == layout.argumentEvent)
            ++pos; // the event's own byte is no depth
    };
    auto addLine = [&](int depth) {
        p.lines << QString::number(depth) + QStringLiteral("  |") + pending;
        pending.clear();
    };
    // The events before the first depth go onto the first depth's line, the first of them
    // right after the bar.
    int byte = d.at(pos);
    QString leading;
    while (byte != kProfileEnd && kindOf(layout, byte) == ByteKind::Event) {
        ++pos;
        leading += (leading.isEmpty() ? QString() : QStringLiteral("  ")) + QString::number(byte);
        if (byte == layout.argumentEvent)
            ++pos;
        byte = d.at(pos);
    }
    int depth = 0;
    if (byte != kProfileEnd) {
        depth = byte;
        p.lines << QString::number(depth) + QStringLiteral("  |") + leading;
        leading.clear();
        byte = d.at(++pos);
    } else if (!leading.isEmpty()) {
        pending = QStringLiteral("  ") + leading;
    }
    while (byte != kProfileEnd) {
        switch (kindOf(layout, byte)) {
        case ByteKind::Increase:
            depth += byte;
            addLine(depth);
            break;
        case ByteKind::Decrease:
            depth -= 256 - byte;
            addLine(depth);
            break;
        case ByteKind::Event:
            takeEvent(byte);
            break;
        }
        byte = d.at(++pos);
    }
    addLine(0);
    p.after = pos + 1;
    return p;
}

double depthOfLine(const QString& line)
{
    return textToFloat(line.left(line.indexOf(QLatin1Char('|')))).value_or(0);
}

} // namespace

QString suuntoIdentification(const QByteArray& reply, SuuntoFamily family)
{
    const Layout& layout = layoutOf(family);
    if (reply.size() < layout.idReplySize)
        return {};
    QString id;
    for (int i = 0; i < 4; ++i)
        id += QString::number(static_cast<unsigned char>(reply.at(layout.idOffset + i)));
    return id.rightJustified(8, QLatin1Char('0'));
}

bool suuntoPacketsIntact(const QByteArray& reply)
{
    for (qsizetype at = 0; at < reply.size(); at += kSuuntoPacket) {
        const QByteArray packet = reply.mid(at, kSuuntoPacket);
        if (packet.size() < 3)
            return false;
        const int count = static_cast<unsigned char>(packet.at(1));
        if (count > kSuuntoPacket - 3 || packet.size() != count + 3)
            return false;
        unsigned char check = 0;
        for (qsizetype i = 0; i + 1 < packet.size(); ++i)
            check ^= static_cast<unsigned char>(packet.at(i));
        if (check != static_cast<unsigned char>(packet.back()))
            return false;
    }
    return true;
}

QByteArray suuntoPackets(char command, const QByteArray& data)
{
    QByteArray reply;
    qsizetype at = 0;
    do {
        QByteArray packet;
        const QByteArray chunk = data.mid(at, kSuuntoPacket - 3);
        packet.append(command).append(char(chunk.size())).append(chunk);
        char check = 0;
        for (char b : packet)
            check = char(check ^ b);
        reply += packet + check;
        at += kSuuntoPacket - 3;
    } while (at < data.size());
    return reply;
}

QByteArray assembleSuuntoDive(const QByteArray& reply)
{
    if (reply.size() <= kSuuntoPacket)
        return reply.mid(2);
    QByteArray data;
    for (qsizetype at = 0; at < reply.size(); at += kSuuntoPacket) {
        const qsizetype left = reply.size() - at;
        data += reply.mid(at + 2, kSuuntoPacket - 3);
        if (left == kSuuntoPacket)
            data += reply.at(at + kSuuntoPacket - 1);
    }
    return data;
}

QString suuntoDiveStamp(int computerType, const QString& identification, double startTime)
{
    return (QStringLiteral("0%1").arg(computerType == int(Model::Spyder) ? 4 : 2) + identification + floatToText(startTime)).left(20);
}

DiveComputerRecord decodeSuuntoDive(const QByteArray& data, SuuntoFamily family, int computerType,
                                    const QString& identification, bool metric)
{
    const Layout& layout = layoutOf(family);
    const FromEnd d(data);
    DiveComputerRecord r;
    r.computerType = computerType;
    r.format = metric ? QStringLiteral("1") : QStringLiteral("0");
    r.surfaceInterval = d.at(3) * 60 + d.at(2);
    r.diveNumber = d.at(4);
    r.sampleRate = d.at(5);
    const bool cobra = family == SuuntoFamily::Cobra;
    const double start = startDayCount(d, cobra ? 11 : 8);
    if (cobra) {
        r.startPressure = 2.0 * d.at(7);
        r.percentO2 = d.at(8);
        r.airTemp = d.signedAt(10);
    }

    Profile profile = readProfile(d, layout);
    r.minTemp = d.signedAt(profile.after);
    if (cobra) {
        r.maxTemp = d.signedAt(profile.after + 1);
        r.endPressure = 2.0 * d.at(profile.after + 2);
        if (*r.minTemp > *r.maxTemp)
            std::swap(*r.minTemp, *r.maxTemp);
    }

    QStringList& lines = profile.lines;
    if (metric) {
        for (QString& line : lines)
            line = floatToText(calc::toMetric(calc::Quantity::Length, depthOfLine(line))) + QStringLiteral("  ")
                   + line.mid(line.indexOf(QLatin1Char('|')));
    }
    const qint64 seconds = qint64(lines.size() - 2) * *r.sampleRate;
    double sum = 0;
    double deepest = 0;
    for (const QString& line : lines) {
        const double depth = depthOfLine(line);
        sum += depth;
        deepest = std::max(deepest, depth);
    }
    r.maxDepth = deepest;
    r.avgDepth = sum / lines.size();

    if (!metric) {
        for (std::optional<double>* pressure : {&r.startPressure, &r.endPressure})
            if (*pressure)
                **pressure = calc::toImperial(calc::Quantity::Pressure, **pressure);
        for (std::optional<double>* temp : {&r.minTemp, &r.maxTemp, &r.airTemp})
            if (*temp)
                **temp = calc::toImperial(calc::Quantity::Temperature, **temp);
    }
    // The end is a time of the start's day: a dive of a day or more cannot be written so.
    if (seconds >= 24 * 3600)
        throw DiveTransferError(kTransferError);
    r.startTime = start;
    r.endTime = start + double(seconds) / 86400.0;
    r.diveTime = int(seconds / 60);
    r.depthLog = joinProfileLines(lines);
    r.diveStamp = suuntoDiveStamp(computerType, identification, start);
    return r;
}

} // namespace zaf::divecomputer
