// The Hyper Aqualand reader: any watch transfer decodes without fault; the logs hold only
// samples above 0, each of at most three digits; the temperature range is ordered whenever
// the watch sent a temperature; and the chart draws no more points than the logs have lines.

#include "divecomputer/hyper_aqualand.h"
#include "divecomputer/profile_graph.h"
#include "fuzz_check.h"

#include <QByteArray>

namespace dc = zaf::divecomputer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString digits = dc::aqualandDigits(bytes);
    FUZZ_CHECK(digits.size() <= 2 * dc::kAqualandCapacity, QString::number(digits.size()));
    if (digits.size() < 10)
        return 0;
    const dc::AqualandDive dive = dc::decodeAqualand(digits, QStringLiteral("support@example.org"));
    const dc::DiveComputerRecord& r = dive.record;
    FUZZ_CHECK(r.diveStamp.size() == 10, r.diveStamp);
    const QStringList depth = dc::profileLines(r.depthLog);
    const QStringList temperature = dc::profileLines(r.tempLog);
    for (const QStringList* log : {&depth, &temperature}) {
        FUZZ_CHECK(log->size() <= 4000, QString::number(log->size()));
        for (const QString& line : *log) {
            bool ok = false;
            const int value = line.toInt(&ok);
            FUZZ_CHECK(ok && value > 0 && value <= 999, line);
        }
    }
    if (!temperature.isEmpty())
        FUZZ_CHECK(*r.minTemp <= *r.maxTemp, r.tempLog);
    if (!dive.dateError.isEmpty())
        FUZZ_CHECK(*r.startTime == 0 && *r.endTime == 0, dive.dateError);

    const dc::ProfileGraph graph = dc::buildProfileGraph(1, r.format, 0, r.depthLog, r.tempLog);
    FUZZ_CHECK(graph.depth.size() <= depth.size(), r.depthLog);
    FUZZ_CHECK(graph.second.size() <= temperature.size(), r.tempLog);
    return 0;
}
