#pragma once

#include "divecomputer/serial_line.h"
#include "suunto_bytes.h"

#include <QByteArray>
#include <functional>
#include <vector>

namespace zaf::test {

/// A dive computer on the other end of an in-process line, in virtual time: the download's
/// pauses move the clock, and the computer's answer to a command arrives `delayMs` after
/// it. `answer` gives the reply to each command (empty: no reply).
class FakeComputer : public divecomputer::SerialLine, public divecomputer::Pause {
public:
    std::function<QByteArray(const QByteArray& command)> answer;
    int delayMs = 300;
    int openError = 0; ///< the errno an open of the line fails with; 0: it opens
    bool echo = false;           ///< the cable sends every command straight back, as some do
    int readsBeforeFailure = -1; ///< reads that succeed before the line fails; -1: never fails
    QByteArrayList commands; ///< every command written, in order
    qint64 now = 0;          ///< virtual milliseconds
    int opens = 0;
    bool dtr = false, rts = false;

    void wait(int milliseconds) override
    {
        now += milliseconds;
    }
    void open() override
    {
        if (openError != 0)
            throw divecomputer::EComPort(QStringLiteral("Unable to open com port: %1").arg(openError), openError,
                                         QStringLiteral("/dev/ttyUSB2"));
        ++opens;
        m_open = true;
    }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    void purgeAll() override { purgeInput(); }
    void purgeInput() override
    {
        deliver();
        m_input.clear();
    }
    int inputCount() override
    {
        deliver();
        return int(m_input.size());
    }
    void setDtr(bool on) override { dtr = on; }
    void setRts(bool on) override { rts = on; }
    bool dsr() override { return false; }
    int write(const QByteArray& bytes, bool) override
    {
        commands << bytes;
        if (echo)
            m_scheduled.push_back({now, bytes});
        if (answer)
            m_scheduled.push_back({now + delayMs, answer(bytes)});
        return int(bytes.size());
    }
    QByteArray read(int count, bool) override
    {
        if (readsBeforeFailure == 0)
            throw divecomputer::EComPort(QStringLiteral("Operation aborted: 5"));
        if (readsBeforeFailure > 0)
            --readsBeforeFailure;
        deliver();
        const QByteArray bytes = m_input.left(count);
        m_input.remove(0, bytes.size());
        return bytes;
    }

private:
    void deliver()
    {
        for (auto it = m_scheduled.begin(); it != m_scheduled.end();) {
            if (it->first <= now) {
                m_input += it->second;
                it = m_scheduled.erase(it);
            } else {
                ++it;
            }
        }
    }
    bool m_open = false;
    QByteArray m_input;
    std::vector<std::pair<qint64, QByteArray>> m_scheduled;
};

/// A Suunto computer holding `dives` (newest first) behind a FakeComputer.
struct SuuntoDevice {
    std::vector<SuuntoDiveBytes> dives;
    bool spyder = false;
    QByteArray id = QByteArray::fromHex("00031907");
    int next = 0;
    /// Changes the reply to dive n (0 is the first sent) before it goes out.
    std::function<void(int n, QByteArray& reply)> tamper;

    QByteArray operator()(const QByteArray& command)
    {
        if (command.at(0) == 0x05)
            return identificationReply(command, spyder ? 2 : 8, id);
        if (command == QByteArray::fromHex("08A5AD"))
            next = 0;
        const char code = command.at(0);
        if (next >= int(dives.size()))
            return divecomputer::suuntoPackets(code, {});
        QByteArray reply = divecomputer::suuntoPackets(code, dives.at(next).memory(spyder));
        if (tamper)
            tamper(next, reply);
        ++next;
        return reply;
    }
};

} // namespace zaf::test
