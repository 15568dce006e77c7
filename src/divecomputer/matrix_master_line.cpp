#include "divecomputer/matrix_master_line.h"

#include "divecomputer/download.h"
#include "divecomputer/serial_line.h"

namespace zaf::divecomputer {

void SerialWiring::begin()
{
    LineSettings& s = m_line.settings();
    s.Port = m_port;
    s.Baud = BaudRate::br115200;
    // The download drives DTR and RTS itself, bit by bit.
    s.FlowControl.ControlDtr = DtrControl::dtrDisable;
    s.FlowControl.ControlRts = RtsControl::rtsDisable;
    try {
        m_line.open();
    } catch (const EComPort& e) {
        throw LineRefused(portOpenMessage(e));
    }
}

void SerialWiring::end()
{
    if (!m_line.isOpen())
        return;
    try {
        m_line.setDtr(true);
        m_line.setRts(false);
    } catch (const EComPort&) {
        // A cable pulled out at the end still lets the port go.
    }
    m_line.close();
}

void SerialWiring::startWakePulse()
{
    m_line.setRts(true);
    output(false);
}

void SerialWiring::endWakePulse()
{
    m_line.setRts(true);
    output(true);
}

bool SerialWiring::inputIs(bool high)
{
    return m_line.dsr() == high;
}

void SerialWiring::output(bool bit)
{
    m_line.setDtr(!bit);
}

} // namespace zaf::divecomputer
