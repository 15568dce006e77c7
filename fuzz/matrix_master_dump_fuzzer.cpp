// The Matrix Master dump file reader: a damaged file is refused with the number of a line
// that is in it, or every dive taken from it is well formed: its DiveStamp numbers it by its
// place in the file, its profile has one line per sample and draws one point each, and its
// times and depths agree with its profile. Adding pages at the end, as a download does,
// keeps every dive taken before with its DiveStamp.

#include "divecomputer/matrix_master_dives.h"
#include "divecomputer/profile_graph.h"
#include "divecomputer/profile_text.h"
#include "fuzz_check.h"

namespace dc = zaf::divecomputer;

namespace {

const QString kSerial = QStringLiteral("123456");
const QString kBoundary = QStringLiteral("10 11 12 13 14 15 00 00 00 00 00 00 00 00 00 00 ");

void checkDive(const dc::DiveComputerRecord& r, QString& lastStamp)
{
    FUZZ_CHECK(r.diveStamp.size() <= 20 && r.diveStamp.startsWith(QStringLiteral("05") + kSerial), r.diveStamp);
    FUZZ_CHECK(r.diveStamp > lastStamp, r.diveStamp);
    lastStamp = r.diveStamp;
    FUZZ_CHECK(r.diveNumber >= 1 && r.diveNumber <= 15, QString::number(r.diveNumber));
    FUZZ_CHECK(r.computerType == 5 && r.format == QLatin1String("0"), r.diveStamp);
    FUZZ_CHECK(!r.startTime && !r.endTime && r.tempLog.isEmpty(), r.diveStamp);
    const QStringList lines = dc::profileLines(r.depthLog);
    FUZZ_CHECK(!lines.isEmpty() && lines.size() <= 201, r.depthLog);
    int deepest = 0;
    int lastTime = -1;
    for (const QString& line : lines) {
        bool okTime = false, okDepth = false;
        lastTime = line.section(QLatin1Char('|'), 0, 0).toInt(&okTime);
        const int depth = line.section(QLatin1Char('|'), 1, 1).toInt(&okDepth);
        FUZZ_CHECK(okTime && okDepth && lastTime >= 0 && depth >= 0 && depth <= 255, line);
        deepest = std::max(deepest, depth);
    }
    FUZZ_CHECK(r.diveTime == lastTime && r.diveTime > 0, r.depthLog);
    FUZZ_CHECK(r.avgDepth && *r.avgDepth >= 0 && *r.avgDepth <= deepest, r.depthLog);
    FUZZ_CHECK(r.maxDepth && *r.maxDepth >= 0 && *r.maxDepth <= 255, r.diveStamp);
    FUZZ_CHECK(r.surfaceInterval >= 0 && r.surfaceInterval <= 15 * 600 + 15 * 60 + 15 * 10 + 15, r.diveStamp);
    const dc::ProfileGraph graph = dc::buildProfileGraph(5, r.format, 0, r.depthLog, r.tempLog);
    FUZZ_CHECK(graph.depth.size() == lines.size(), r.depthLog);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    std::vector<dc::DiveComputerRecord> dives;
    try {
        dives = dc::extractPelagicDives(text, kSerial);
    } catch (const dc::DumpDamaged& e) {
        FUZZ_CHECK(e.line() >= 1 && e.line() <= text.count(QLatin1Char('\n')) + 1, QString::number(e.line()));
        return 0;
    }
    QString lastStamp;
    for (const dc::DiveComputerRecord& r : dives)
        checkDive(r, lastStamp);

    const QString longer = text + QLatin1Char('\n') + kBoundary + QLatin1Char('\n') + kBoundary + QLatin1Char('\n');
    const std::vector<dc::DiveComputerRecord> again = dc::extractPelagicDives(longer, kSerial);
    FUZZ_CHECK(again.size() >= dives.size(), text);
    for (size_t i = 0; i < dives.size(); ++i)
        FUZZ_CHECK(again[i].diveStamp == dives[i].diveStamp && again[i].depthLog == dives[i].depthLog,
                   dives[i].diveStamp);
    return 0;
}
