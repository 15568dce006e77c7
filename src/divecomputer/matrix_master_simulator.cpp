/*
 * Plays a Matrix Master on the line as a state machine driven by the protocol's output bits. The
 * input level it shows is kept as changes scheduled on the shared LineClock, so each answer shows
 * up only once the clock reaches its time. Calls come in this order: begin, the wake-up pulse
 * (startWakePulse, then endWakePulse), then a command whose bits are collected until a known
 * length is reached. Clock pulses on output then move through the acknowledgement, the start of a
 * page and the page's bits, least significant first. A pause of more than kIdleResetUs without
 * output puts the computer back to waiting for a command.
 */
#include "divecomputer/matrix_master_simulator.h"

namespace zaf::divecomputer {
namespace {

/// A computer left without a clock pulse this long gives up the command or page it was in
/// and waits for the next command, as after a failed page attempt.
constexpr qint64 kIdleResetUs = 300000;
/// The shortest pulse that wakes the computer.
constexpr qint64 kWakePulseUs = 40000;
/// The computer's answer to a clock pulse or a finished command comes after this.
constexpr qint64 kTurnUs = 1000;

// Tells from a command's first five bits how many bits it has in all; 0 marks a prefix the
// computer does not know, which stalls it in takeBit.
int commandLength(const QString& prefix)
{
    if (prefix == QLatin1String("00011"))
        return 13;
    if (prefix == QLatin1String("01001") || prefix == QLatin1String("00010") || prefix == QLatin1String("01100"))
        return 12;
    return 0;
}

// Reads bits from `from` onward, least significant first. For example, "00010" followed by
// "1010000" gives 1 + 4 = 5.
int bitsValue(const QString& bits, int from)
{
    int value = 0;
    for (int i = from; i < bits.size(); ++i)
        if (bits.at(i) == QLatin1Char('1'))
            value |= 1 << (i - from);
    return value;
}

} // namespace

void MatrixMasterSimulator::begin()
{
    if (refuseBegin)
        throw LineRefused(QStringLiteral("The simulated dive computer is not connected."));
    taken = true;
}

void MatrixMasterSimulator::end()
{
    taken = false;
    m_state = State::Asleep;
    m_changes.clear();
    m_level = false;
}

// Applies, in order, every scheduled change whose time has come, so the level seen is the one in
// force at the clock's present time.
bool MatrixMasterSimulator::level()
{
    const qint64 now = m_clock.micros();
    while (!m_changes.empty() && m_changes.front().first <= now) {
        m_level = m_changes.front().second;
        m_changes.erase(m_changes.begin());
    }
    return m_level;
}

// Calls level() first so that a change already due is kept before the pending ones are dropped; a
// new level therefore cancels every answer not yet due.
void MatrixMasterSimulator::setLevel(bool high, qint64 afterUs)
{
    level();
    m_changes.clear();
    if (afterUs <= 0)
        m_level = high;
    else
        m_changes.push_back({m_clock.micros() + afterUs, high});
}

void MatrixMasterSimulator::readyForCommand(qint64 afterUs)
{
    m_state = State::Command;
    m_bits.clear();
    setLevel(true, afterUs);
}

// A Stalled computer only leaves that state here, so the protocol must leave the line untouched
// for more than kIdleResetUs before the next command is taken.
void MatrixMasterSimulator::resetIfIdle()
{
    if (m_state != State::Asleep && m_clock.micros() - m_lastActivity > kIdleResetUs) {
        m_lastActivity = m_clock.micros();
        readyForCommand(0);
    }
}

void MatrixMasterSimulator::startWakePulse()
{
    m_pulseStart = m_clock.micros();
}

void MatrixMasterSimulator::endWakePulse()
{
    const qint64 now = m_clock.micros();
    // A pulse shorter than kWakePulseUs, or an end with no start, leaves the computer as it was.
    if (m_pulseStart < 0 || now - m_pulseStart < kWakePulseUs || neverWakes)
        return;
    ++wakeUps;
    // Activity is dated to the moment of the first answer, so the wake delay (1500 ms by default)
    // is not taken for idleness by resetIfIdle.
    m_lastActivity = now + qint64(wakeMs) * 1000;
    m_state = State::Command;
    m_bits.clear();
    m_level = false;
    setLevel(true, qint64(wakeMs) * 1000);
}

bool MatrixMasterSimulator::inputIs(bool high)
{
    resetIfIdle();
    return level() == high;
}

void MatrixMasterSimulator::output(bool bit)
{
    resetIfIdle();
    m_lastActivity = m_clock.micros();
    // Bits given while the computer is asleep, waking or stalled are ignored, but they still count
    // as activity.
    switch (m_state) {
    case State::Asleep:
    case State::WakeHandshake:
    case State::Stalled: break;
    case State::Command: takeBit(bit); break;
    case State::Acknowledge:
    case State::SecondAcknowledge:
    case State::PageStart:
    case State::Sending: clock(bit); break;
    }
}

void MatrixMasterSimulator::takeBit(bool bit)
{
    // Only the first bit after a completed command starting "00011" (the one that sets m_low) can
    // be refused, and only while missedHandshakes still counts for the page that m_high and m_low
    // name.
    const bool readAsked = m_bits.isEmpty() && m_command.startsWith(QLatin1String("00011"));
    m_bits += bit ? QLatin1Char('1') : QLatin1Char('0');
    // Each bit pulls the line low at once; it rises again after bitReadyUs as the handshake for
    // the next bit, unless the command is complete.
    setLevel(false, 0);
    const int page = m_high * 256 + m_low;
    if (readAsked && missedHandshakes[page] > 0) {
        --missedHandshakes[page];
        m_state = State::Stalled;
        return;
    }
    // While fewer than five bits are in, the length is -1, which neither stalls the computer nor
    // matches any bit count.
    const int length = m_bits.size() >= 5 ? commandLength(m_bits.left(5)) : -1;
    if (length == 0) {
        m_state = State::Stalled; // not a command it knows: it waits for the line to rest
        return;
    }
    if (m_bits.size() == length)
        commandDone();
    else
        setLevel(true, bitReadyUs);
}

void MatrixMasterSimulator::commandDone()
{
    m_command = m_bits;
    m_bits.clear();
    // The seven bits after the prefix become the high or low part of the page number; the page is
    // m_high * 256 + m_low.
    if (m_command.startsWith(QLatin1String("00010")))
        m_high = bitsValue(m_command, 5);
    else if (m_command.startsWith(QLatin1String("00011")))
        m_low = bitsValue(m_command, 5);
    m_state = State::Acknowledge;
}

void MatrixMasterSimulator::clock(bool bit)
{
    // A pulse is a low half followed by a high half. The computer's data bit goes on the line at
    // the low half, and its state moves on at the high half.
    if (!bit) {
        // The clock went low: the computer puts its bit on the line.
        if (m_state == State::Sending && m_sent < m_sendBits.size())
            setLevel(m_sendBits[m_sent] != 0, 0);
        else
            setLevel(false, 0);
        return;
    }
    switch (m_state) {
    case State::Acknowledge:
        if (m_command == wakeUpCommand()) {
            // After the wake-up command it raises the line once more and wants a second pulse.
            m_state = State::SecondAcknowledge;
            setLevel(true, kTurnUs);
            // This change is pushed after setLevel so that it follows the rise at kTurnUs: the
            // line is high from 1 ms until 3 ms, and the second pulse then answers it.
            m_changes.push_back({m_clock.micros() + 3 * kTurnUs, false});
        } else if (m_command == readCommand()) {
            preparePage();
            m_state = State::PageStart;
            setLevel(true, kTurnUs);
        } else {
            readyForCommand(kTurnUs);
        }
        break;
    case State::SecondAcknowledge: readyForCommand(kTurnUs); break;
    // The first rising edge after the page start only opens sending. The next low half then shows
    // bit 0, and each later rising edge moves on by one bit.
    case State::PageStart:
        m_state = State::Sending;
        m_sent = 0;
        break;
    case State::Sending:
        // After the last bit, the line rises kTurnUs later to take the next command.
        if (++m_sent >= m_sendBits.size())
            readyForCommand(kTurnUs);
        break;
    default: break;
    }
}

void MatrixMasterSimulator::preparePage()
{
    const int n = m_high * 256 + m_low;
    PageValues values;
    // A page outside the memory is sent with every half-byte set to 15.
    values.fill(15);
    if (n < kMatrixMasterPages)
        values = m_memory.page(n);
    if (unsteady[n] > 0) {
        --unsteady[n];
        // Flips the lowest bit of the first half-byte, so two reads in a row differ while the
        // count lasts.
        values[0] ^= 1;
    }
    int check = checkValue(values);
    if (badCheck[n] > 0) {
        --badCheck[n];
        // Shifts the check by one modulo 256; for example, 255 becomes 0.
        check = (check + 1) % 256;
    }
    pagesSent.push_back(n);
    m_sendBits.clear();
    const auto addHalfByte = [this](int v) {
        for (int i = 0; i < 4; ++i)
            m_sendBits.push_back((v >> i) & 1);
    };
    for (int v : values)
        addHalfByte(v);
    // The check goes out as two half-bytes, low half first; for example, 167 goes out as 7 and
    // then 10.
    addHalfByte(check % 16);
    addHalfByte(check / 16);
}

QString simulatedComputerDevice()
{
    return QStringLiteral("simulated");
}

MatrixMasterMemory demonstrationMemory()
{
    MatrixMasterMemory memory(QStringLiteral("204816"));
    memory.log(sampleDive(1, 42, 66, 0));
    memory.log(sampleDive(2, 37, 48, 95));
    memory.log(sampleDive(3, 51, 81, 1440));
    return memory;
}

} // namespace zaf::divecomputer
