#include "divecomputer/matrix_master_dives.h"

#include "core/cancel_flag.h"
#include "core/dive_computer_models.h"
#include "divecomputer/matrix_master_pages.h"
#include "divecomputer/profile_text.h"

namespace zaf::divecomputer {
namespace {

/// A record of a dive text: 12 values of three characters.
constexpr int kRecordChars = 36;
/// Records past this index are not looked at; a summary there means no dive.
constexpr int kLastRecord = 200;

const QString kNoMoreData = QStringLiteral("00 00 00");
const QString kEndOfData = QStringLiteral("00 00 00 00");

/// The line as a page with a space after each value, or empty when it is not a page.
QString pageLine(QString line)
{
    while (!line.isEmpty() && line.back().isSpace())
        line.chop(1);
    if (line.size() != 3 * kPageValues - 1)
        return {};
    for (int i = 0; i < kPageValues; ++i) {
        const QChar a = line.at(3 * i), b = line.at(3 * i + 1);
        if (!a.isDigit() || !b.isDigit() || (i + 1 < kPageValues && line.at(3 * i + 2) != QLatin1Char(' ')))
            return {};
        if ((a.digitValue() * 10 + b.digitValue()) > 15)
            return {};
    }
    return line + QLatin1Char(' ');
}

/// Value k (1 … 12) of record `index`; `ok` false when it is not a number.
int value(const QString& text, int index, int k, bool* ok)
{
    return text.mid(kRecordChars * index + 3 * (k - 1), 2).toInt(ok);
}

int summaryValue(const QString& text, int index, int k)
{
    bool ok = false;
    const int v = value(text, index, k, &ok);
    return ok ? v : 0;
}

/// The record of one dive; nullopt when it holds no dive.
std::optional<DiveComputerRecord> readDive(QString text, const QString& stamp)
{
    const qsizetype last = text.size() - 1;
    const qsizetype from = std::max<qsizetype>(0, last - 9);
    if (text.mid(from, std::max<qsizetype>(0, last - from)).trimmed() != kNoMoreData)
        text += kEndOfData;
    if (text.trimmed() == kEndOfData)
        return std::nullopt;
    DiveComputerRecord r;
    QStringList depthLog;
    int samples = 0;
    int depthSum = 0;
    for (int i = 0; i <= kLastRecord && kRecordChars * i + 73 < text.size(); ++i) {
        bool ok = true;
        const int minutes = value(text, i, 1, &ok) + 10 * value(text, i, 2, &ok) + 60 * value(text, i, 3, &ok);
        const int depth = value(text, i, 7, &ok) + 16 * value(text, i, 8, &ok);
        r.diveTime = minutes;
        depthSum += depth;
        ++samples;
        depthLog << QStringLiteral("%1|%2").arg(minutes).arg(depth);
    }
    const int summary = samples;
    if (samples == 0 || summary >= kLastRecord)
        return std::nullopt;
    r.diveNumber = summaryValue(text, summary, 1);
    if (r.diveNumber <= 0 || r.diveTime <= 0)
        return std::nullopt;
    r.diveStamp = stamp;
    r.computerType = int(Model::MatrixMaster);
    r.format = QStringLiteral("0");
    r.maxDepth = summaryValue(text, summary, 3) + 16 * summaryValue(text, summary, 4);
    r.surfaceInterval = summaryValue(text, summary, 5) + 10 * summaryValue(text, summary, 6)
                        + 60 * summaryValue(text, summary, 7) + 600 * summaryValue(text, summary, 8);
    r.avgDepth = depthSum / samples;
    r.depthLog = joinProfileLines(depthLog);
    return r;
}

} // namespace

std::vector<DiveComputerRecord> extractPelagicDives(const QString& dumpText, const QString& serial)
{
    const QStringList lines = dumpText.split(QLatin1Char('\n'));
    // Every line is checked before any dive is read: a damaged file gives nothing.
    QStringList pages;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).trimmed().isEmpty())
            continue;
        const QString page = pageLine(lines.at(i));
        if (page.isEmpty())
            throw DumpDamaged(int(i + 1), QStringLiteral("line %1 is not a page").arg(i + 1));
        pages << page;
    }
    std::vector<DiveComputerRecord> dives;
    QString text;
    int number = 0;
    for (const QString& page : pages) {
        if (cancelRequested())
            break;
        if (!isBoundary(page)) {
            text += page;
            continue;
        }
        ++number;
        const QString stamp = (QStringLiteral("05") + serial + QStringLiteral("%1").arg(number, 5, 10, QLatin1Char('0')))
                                  .left(20);
        if (auto dive = readDive(text, stamp))
            dives.push_back(std::move(*dive));
        text.clear();
    }
    return dives;
}

} // namespace zaf::divecomputer
