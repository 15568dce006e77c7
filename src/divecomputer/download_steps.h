#pragma once

#include <QByteArray>

namespace zaf::store {
class TData_Form;
}

namespace zaf::divecomputer {

struct Download;

/// The steps the downloads share.

/// Sends a command and reads the whole reply: the lines are set for sending, the command
/// goes out, after `settleMs` the line turns round (the input purged first when `purge`),
/// and the reply is read once it stops growing. Every wait ends on cancel, and none is
/// open-ended: a computer that keeps sending is cut off after a bounded time.
QByteArray exchange(Download& d, const QByteArray& command, int settleMs, bool purge);
/// Reads what arrives until nothing more comes within half a second.
QByteArray collect(Download& d);

/// The port number (0 … 7) of the configured port name; 0 when it is none of "COM1" … "COM8".
int configuredPort();

} // namespace zaf::divecomputer
