/*
 * Runs the bit-level Matrix Master protocol over a MatrixMasterLine, timed by the link's
 * LineClock. connect sends the wake pulse, waits for the computer and exchanges the wake-up
 * command and its two answer pulses. read_page then retries get_page, which reads a page through
 * readOnce (address high, address low and read commands, each acknowledged, then 18 half-bytes)
 * and can read it a second time to compare. Only a page that passes is stored in lastValues and
 * appended as text to pages. Every wait gives up on Cancel or at its limit.
 */
#include "divecomputer/matrix_master_protocol.h"

#include "core/app_state.h"
#include "core/cancel_flag.h"
#include "core/trace.h"
#include "core/ui.h"
#include "divecomputer/download.h"

namespace zaf::divecomputer {
namespace {

const QString kSendBit = QStringLiteral("Pelagic send_bit ");
const QString kReadHalfByte = QStringLiteral("Pelagic read_halfbyte");

/// Waits of the protocol, in milliseconds.
constexpr int kWakePulseMs = 50;
// The longest wait, for the computer to answer the wake pulse.
constexpr int kWakeUpLimitMs = 20000;
constexpr int kReadyLimitMs = 100;
constexpr int kTakenLimitMs = 25;
constexpr int kAfterWakeCommandMs = 9;
constexpr int kAfterCommandMs = 3;
constexpr int kHalfPulseMs = 1;
constexpr int kRetryPauseMs = 500;

const QString kNoAnswer = QStringLiteral(
    "There was an error communicating to the computer.\rPlease check your connections and settings then try again.");

/// "Enter" and "Exit" around a step, however it ends.
class Steps {
public:
    // Enter is traced at construction and Exit in the destructor, so the early returns in get_page
    // still trace Exit.
    explicit Steps(QString procedure) : m_procedure(std::move(procedure))
    {
        write_debug_message(m_procedure, QStringLiteral("Enter"));
    }
    ~Steps() { write_debug_message(m_procedure, QStringLiteral("Exit")); }
    Steps(const Steps&) = delete;
    Steps& operator=(const Steps&) = delete;

private:
    QString m_procedure;
};

// Keeps half-bytes 0 to 15 and drops the two check half-bytes, 16 and 17.
PageValues dataOf(const std::array<int, kPageHalfBytes>& halfBytes)
{
    PageValues values;
    std::copy_n(halfBytes.begin(), kPageValues, values.begin());
    return values;
}

} // namespace

QString pelagicProcedure(PelagicWiring wiring)
{
    return wiring == PelagicWiring::PrinterPort ? QStringLiteral("TPelagic_Form.download_pelagic_data")
                                                : QStringLiteral("TPelagic_serial_Form.download_pelagic_data");
}

bool PelagicProtocol::waitFor(bool high, int limitMs, bool events)
{
    LineClock& clock = m_link.clock;
    // The deadline is computed in 64-bit microseconds.
    const qint64 end = clock.micros() + qint64(limitMs) * 1000;
    while (!m_link.line.inputIs(high)) {
        // Cancel is checked on every pass, so false means either Cancel or timeout; callers tell
        // them apart with cancelRequested.
        if (cancelRequested() || clock.micros() > end)
            return false;
        clock.idle(events);
    }
    return true;
}

bool PelagicProtocol::send_bit(bool bit)
{
    // The computer raises the input when it is ready for a bit (up to 100 ms) and drops it once
    // the bit is taken (up to 25 ms).
    if (!waitFor(true, kReadyLimitMs)) {
        write_debug_message(kSendBit, QStringLiteral("Waiting Error 1"));
        return false;
    }
    m_link.line.output(bit);
    if (!waitFor(false, kTakenLimitMs)) {
        // A Cancel ends the wait without an error trace.
        if (!cancelRequested())
            write_debug_message(kSendBit, QStringLiteral("Waiting Error 2"));
        return false;
    }
    return true;
}

bool PelagicProtocol::read_bit()
{
    MatrixMasterLine& line = m_link.line;
    // One clock pulse: the output goes low for a half pulse, the input is sampled while it is low,
    // and the output then goes high again. Read-back failures are only reported; the bit is
    // returned all the same.
    busyWait(m_link.clock, kHalfPulseMs);
    line.output(false);
    if (!line.outputReads(false))
        m_link.download.report(QStringLiteral("Error reading dive computer."));
    const bool bit = line.inputIs(true);
    busyWait(m_link.clock, kHalfPulseMs);
    line.output(true);
    if (!line.outputReads(true))
        m_link.download.report(QStringLiteral("read error"));
    return bit;
}

int PelagicProtocol::read_halfbyte()
{
    write_debug_message(kReadHalfByte, QStringLiteral("Enter"));
    int value = 0;
    // Bits arrive least significant first: 1, 0, 1, 1 gives 1 + 4 + 8 = 13.
    for (int i = 0; i < 4; ++i)
        if (read_bit())
            value |= 1 << i;
    write_debug_message(kReadHalfByte, QStringLiteral("Exit : ") + QString::number(value));
    const Download& d = m_link.download;
    // Each value goes to the test window only in debug mode, only over the serial cable, and only
    // when a window is set.
    if (appState().debugMode && m_link.wiring == PelagicWiring::SerialLine && d.testWindow)
        d.testWindow(QString::number(value) + QLatin1Char(' '));
    return value;
}

bool PelagicProtocol::send_binary_string(const QString& bits)
{
    const QString name = procedure() + QStringLiteral("/send_binary_string");
    write_debug_message(name, QStringLiteral("Enter : ") + bits);
    bool ok = true;
    // Sending stops at the first bit that fails; the trace gives its 1-based place.
    for (int i = 0; i < bits.size() && ok; ++i) {
        ok = send_bit(bits.at(i) == QLatin1Char('1'));
        if (!ok)
            write_debug_message(name, QStringLiteral("Error on bit ") + QString::number(i + 1));
    }
    write_debug_message(name, QStringLiteral("Exit"));
    return ok;
}

bool PelagicProtocol::acknowledge()
{
    // A 3 ms pause, then the input must go low within the answer limit, then one clock pulse whose
    // bit is not used.
    busyWait(m_link.clock, kAfterCommandMs);
    if (!waitFor(false, kPelagicAnswerLimitMs))
        return false;
    read_bit();
    return true;
}

PelagicProtocol::Connection PelagicProtocol::connect()
{
    Download& d = m_link.download;
    MatrixMasterLine& line = m_link.line;
    d.report(QStringLiteral("Starting Pelagic download."));
    line.startWakePulse();
    busyWait(m_link.clock, kWakePulseMs);
    line.endWakePulse();
    d.report(QStringLiteral("Waiting for connection to the dive computer."));
    const bool awake = waitFor(true, kWakeUpLimitMs);
    d.report(QStringLiteral("Finished waiting."));
    // Checked before `awake`, because a wait ended by Cancel also returns false and must not be
    // reported as no answer.
    if (cancelRequested())
        return Connection::Cancelled;
    const auto noAnswer = [] {
        // Setting the cancel flag makes the rest of the download stop after the message.
        setCancel(true);
        ui().message(kNoAnswer, MessageKind::Error);
        return Connection::NoAnswer;
    };
    if (!awake)
        return noAnswer();
    d.report(QStringLiteral("Connected to the dive computer."));
    // The result is not checked; a failed send shows up as the missing answer in the wait that
    // follows.
    send_binary_string(wakeUpCommand());
    busyWait(m_link.clock, kAfterWakeCommandMs);
    if (!waitFor(false, kPelagicAnswerLimitMs))
        return cancelRequested() ? Connection::Cancelled : noAnswer();
    read_bit();
    // The second answer is the input rising and then falling, followed by another clock pulse.
    if (!waitFor(true, kPelagicAnswerLimitMs) || !waitFor(false, kPelagicAnswerLimitMs))
        return cancelRequested() ? Connection::Cancelled : noAnswer();
    read_bit();
    return Connection::Connected;
}

bool PelagicProtocol::readOnce(int n, std::array<int, kPageHalfBytes>& halfBytes)
{
    // The first command that fails ends the attempt: what would follow is read out of step.
    if (!send_binary_string(addressHighCommand(n)) || !acknowledge() || !send_binary_string(addressLowCommand(n))
        || !acknowledge() || !send_binary_string(readCommand()) || !acknowledge()
        || !waitFor(true, kPelagicAnswerLimitMs))
        return false;
    read_bit();
    // All 18 half-bytes are read before the check value is compared.
    for (int& h : halfBytes) {
        if (cancelRequested())
            return false;
        h = read_halfbyte();
    }
    // The data sum must equal the low check half-byte plus 16 times the high one: a sum of 200 is
    // 8 + 16 × 12.
    return checkValue(dataOf(halfBytes)) == halfBytes[16] + 16 * halfBytes[17];
}

bool PelagicProtocol::get_page(int n)
{
    const QString name = procedure() + QStringLiteral("/get_page");
    const Steps steps(name);
    std::array<int, kPageHalfBytes> first{};
    if (!readOnce(n, first))
        return false;
    if (m_link.verify) {
        std::array<int, kPageHalfBytes> second{};
        if (!readOnce(n, second))
            return false;
        // The comparison covers all 18 half-bytes, the check value included.
        if (second != first) {
            write_debug_message(name, QStringLiteral("Page Matching Error : ") + pageDigits(dataOf(second))
                                          + QLatin1Char(' ') + pageDigits(dataOf(first)));
            return false;
        }
    }
    // This runs only after the check, and the comparison when verifying, have passed, so a failed
    // attempt adds nothing to pages.
    lastValues = dataOf(first);
    pages.append(pageText(lastValues));
    return true;
}

bool PelagicProtocol::read_page(int n)
{
    const QString name = procedure() + QStringLiteral("/read_page");
    // A negative number of extra attempts counts as 0; 2 extra attempts give 3 reads in all.
    const int attempts = 1 + std::max(0, m_link.extraAttempts);
    for (int k = 1; k <= attempts && !cancelRequested(); ++k) {
        write_debug_message(name, QString::number(n) + QStringLiteral(" : attempt ") + QString::number(k));
        if (get_page(n))
            return true;
        // The 500 ms pause also follows the last failed attempt.
        busyWait(m_link.clock, kRetryPauseMs, true);
    }
    return false;
}

double pelagicDownloadEstimateMs(int pages, double bitMs)
{
    // A read: three commands (12 + 13 + 12 bits), each acknowledged (a pause and a clock
    // pulse), the pulse before the page and 72 pulses for its 18 half-bytes. A busy wait
    // lasts until more than its time has passed, so each counts at least that time.
    const double pulse = 2.0 * kHalfPulseMs;
    // Per read this is 37 × bitMs + 3 × (3 + 2) ms, plus a 2 ms pulse and 72 × 2 ms for the
    // half-bytes. With bitMs = 1 a read takes 198 ms.
    const double commands = 37 * bitMs + 3 * (kAfterCommandMs + pulse);
    const double read = commands + pulse + 4 * kPageHalfBytes * pulse;
    // Each page counts as two reads, as when verifying; 100 pages at bitMs = 1 give 39,600 ms.
    return pages * 2 * read;
}

} // namespace zaf::divecomputer
