#pragma once

#include "divecomputer/line_clock.h"
#include "divecomputer/matrix_master_line.h"
#include "divecomputer/matrix_master_pages.h"

#include <QString>
#include <QStringList>

namespace zaf::divecomputer {

struct Download;

/// The two wirings of the Matrix Master download; the trace log names them apart.
enum class PelagicWiring { SerialLine, PrinterPort };

/// What one Matrix Master download talks through.
struct PelagicLink {
    MatrixMasterLine& line;
    LineClock& clock;
    Download& download;
    PelagicWiring wiring = PelagicWiring::SerialLine;
    bool verify = true;     ///< every page is read twice and the two reads compared
    int extraAttempts = 20; ///< attempts of a page after the first
};

/// The trace name of the download for a wiring.
QString pelagicProcedure(PelagicWiring wiring);

/// The bit-level conversation with a Matrix Master: bits sent with a handshake, bits read
/// by clock pulses, commands, the wake-up, and pages read (and read again to verify). Every
/// wait is measured on the link's clock, ends on cancel and has a limit.
class PelagicProtocol {
public:
    explicit PelagicProtocol(PelagicLink& link) : m_link(link) {}

    enum class Connection { Connected, NoAnswer, Cancelled };

    /// Sends one bit once the computer is ready; false when it did not take it in time.
    bool send_bit(bool bit);
    /// One clock pulse; the bit the computer put on the line.
    bool read_bit();
    /// Four bits, least significant first.
    int read_halfbyte();
    /// Sends a command of "0" and "1" characters; false when any bit failed.
    bool send_binary_string(const QString& bits);
    /// Takes the computer's acknowledgement of a command; false when it gave none in time.
    bool acknowledge();
    /// Wakes the computer and opens the conversation. On no answer the diver is told and
    /// the cancel flag is set.
    Connection connect();
    /// One attempt at page `n`; on success its text becomes the last line of `pages`.
    bool get_page(int n);
    /// Page `n`, attempt after attempt, until one succeeds, all are used or Cancel.
    bool read_page(int n);

    /// The pages read, one text line each, in the order read.
    QStringList pages;
    /// The values of the last page read.
    PageValues lastValues{};

private:
    /// Waits until the input line is at `high`; false on time-out or cancel.
    bool waitFor(bool high, int limitMs, bool events = true);
    bool readOnce(int n, std::array<int, kPageHalfBytes>& halfBytes);
    QString procedure() const { return pelagicProcedure(m_link.wiring); }

    PelagicLink& m_link;
};

/// How long the computer may take for what it is given no time limit of its own (its
/// acknowledgements, the handshake after waking, the start of a page): ten times what a
/// computer in order needs, so a dead line ends a page attempt instead of the program.
constexpr int kPelagicAnswerLimitMs = 1000;

/// The time a download of `pages` pages takes at the least, by the protocol's own waits
/// (clock pulses, pauses after commands) when the computer answers every bit at once and
/// takes `bitMs` for each bit sent. Every page is read twice.
double pelagicDownloadEstimateMs(int pages, double bitMs = 0);

} // namespace zaf::divecomputer
