#pragma once

#include "divecomputer/suunto_dive.h"

#include <QByteArray>
#include <vector>

namespace zaf::test {

/// A Suunto dive as the computer holds it, for building the bytes it sends.
struct SuuntoDiveBytes {
    int number = 7, year = 24, month = 3, day = 9, hour = 10, minute = 5, sampleRate = 20;
    int siHours = 1, siMinutes = 30, oxygen = 0, startPressure = 100, endPressure = 25;
    int airTemp = 24, minTemp = 19, maxTemp = 22; ///< °C, may be negative
    std::vector<int> profile;                     ///< profile bytes in time order

    /// The dive's data in the order it is sent (read from the end, the header comes last).
    QByteArray memory(bool spyder) const
    {
        QByteArray front;
        auto put = [&front](int value) { front.append(char(value & 0xFF)); };
        if (!spyder) {
            put(endPressure);
            put(maxTemp);
        }
        put(minTemp);
        put(128);
        for (auto it = profile.rbegin(); it != profile.rend(); ++it)
            put(*it);
        for (int v : {minute, hour, day, month, year})
            put(v);
        if (spyder) {
            put(0);
            put(0);
        } else {
            for (int v : {airTemp, 0, oxygen, startPressure, 0})
                put(v);
        }
        for (int v : {sampleRate, number, siHours, siMinutes})
            put(v);
        return front;
    }
};

inline char xorOf(const QByteArray& bytes)
{
    char check = 0;
    for (char b : bytes)
        check ^= b;
    return check;
}

/// The reply to the identification read: the four command bytes, the memory with the four
/// identification bytes at `offset`, and the XOR of everything before.
inline QByteArray identificationReply(const QByteArray& command, int offset, const QByteArray& id)
{
    QByteArray memory(static_cast<unsigned char>(command.at(3)), '\0');
    memory.replace(offset, 4, id);
    QByteArray reply = command.left(4) + memory;
    return reply + xorOf(reply);
}

} // namespace zaf::test
