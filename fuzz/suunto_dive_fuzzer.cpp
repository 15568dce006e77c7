// The Suunto dive reader: whatever arrives on the line is either refused as a transfer
// error or becomes a dive whose depth lines, times and DiveStamp are well formed and whose
// profile chart has one point per depth line. The first byte picks the layout and the
// diver's units; the rest is the reply to a dive command. A reply built from the same bytes
// as whole packets always passes the packet check and assembles to its data.

#include "divecomputer/profile_graph.h"
#include "divecomputer/suunto_dive.h"
#include "fuzz_check.h"

#include <QByteArray>

namespace dc = zaf::divecomputer;

namespace {

void decode(const QByteArray& data, dc::SuuntoFamily family, bool metric)
{
    const int type = family == dc::SuuntoFamily::Spyder ? 4 : 2;
    dc::DiveComputerRecord r;
    try {
        r = dc::decodeSuuntoDive(data, family, type, QStringLiteral("00003257"), metric);
    } catch (const dc::DiveTransferError&) {
        return;
    }
    const QStringList lines = dc::profileLines(r.depthLog);
    FUZZ_CHECK(lines.size() >= 2, r.depthLog);
    FUZZ_CHECK(lines.first() == QLatin1String("0  |"), lines.first());
    FUZZ_CHECK(lines.last().startsWith(QLatin1String("0  |")), lines.last());
    for (const QString& line : lines)
        FUZZ_CHECK(line.contains(QLatin1String("  |")), line);
    FUZZ_CHECK(r.diveStamp.size() <= 20, r.diveStamp);
    FUZZ_CHECK(r.diveTime >= 0 && r.diveTime < 24 * 60, QString::number(r.diveTime));
    FUZZ_CHECK(*r.endTime >= *r.startTime && *r.endTime - *r.startTime < 1.0, r.diveStamp);
    FUZZ_CHECK(*r.maxDepth >= 0 && *r.maxDepth >= *r.avgDepth, r.depthLog);
    if (r.maxTemp)
        FUZZ_CHECK(*r.minTemp <= *r.maxTemp, r.diveStamp);

    const dc::ProfileGraph graph = dc::buildProfileGraph(type, r.format, *r.sampleRate, r.depthLog, r.tempLog);
    FUZZ_CHECK(graph.depth.size() == lines.size(), r.depthLog);
    FUZZ_CHECK(graph.noteLines.size() == graph.second.size(), r.depthLog);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const dc::SuuntoFamily family = (data[0] & 1) ? dc::SuuntoFamily::Spyder : dc::SuuntoFamily::Cobra;
    const bool metric = (data[0] & 2) != 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    // The bytes as they came off the line.
    (void)dc::suuntoPacketsIntact(bytes);
    decode(dc::assembleSuuntoDive(bytes), family, metric);

    // The bytes as a dive's data, sent in whole packets.
    const QByteArray reply = dc::suuntoPackets(char(0x09), bytes);
    FUZZ_CHECK(dc::suuntoPacketsIntact(reply), QString::number(reply.size()));
    const QByteArray assembled = dc::assembleSuuntoDive(reply);
    FUZZ_CHECK(assembled == bytes + reply.back(), QString::number(assembled.size()));
    decode(assembled, family, metric);
    return 0;
}
