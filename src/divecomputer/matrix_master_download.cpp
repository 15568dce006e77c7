// The Matrix Master download: the memory walk from the newest page back to what the dump
// file already holds, and the command around it.
#include "divecomputer/matrix_master_download.h"

#include "core/cancel_flag.h"
#include "core/new_diver.h"
#include "core/trace.h"
#include "core/ui.h"
#include "divecomputer/download.h"
#include "divecomputer/matrix_master_dump.h"
#include "divecomputer/matrix_master_extract.h"
#include "divecomputer/matrix_master_simulator.h"
#include "divecomputer/printer_port_line.h"
#include "divecomputer/com_port.h"
#include "core/config_record.h"

#include <QFile>

namespace zaf::divecomputer {
namespace {

/// The help topic shown before the first download from a computer.
constexpr int kFirstDownloadTopic = 9102;
/// The lines of the page list before the dive pages: pages 0, 1 and 3.
constexpr int kHeadLines = 3;
/// Pages that must match the end of the dump file for the walk to know where it stopped.
constexpr int kOverlap = 4;

const QString kAborting = QStringLiteral("Communication Error.  Aborting.");

/// The walk over the memory of one download, newest page first.
class MemoryWalk {
public:
    MemoryWalk(PelagicLink& link, PelagicProtocol& protocol) : m_link(link), m_p(protocol) {}

    /// The serial number when the new pages were added to the dump file; empty otherwise.
    QString run();

private:
    bool readHead();
    bool walkDown(int position);
    bool walkFromTop(int position);
    bool readDivePage(int page);
    bool overlaps() const;
    bool store();
    Download& d() const { return m_link.download; }

    PelagicLink& m_link;
    PelagicProtocol& m_p;
    QString m_serial;
    QString m_dump;
    QStringList m_stored;
    int m_counter = 0;
    int m_total = 1000;
    bool m_overlap = false;
};

bool MemoryWalk::overlaps() const
{
    const QStringList& pages = m_p.pages;
    const qsizetype read = pages.size() - kHeadLines;
    const qsizetype stored = m_stored.size();
    if (read < kOverlap || stored < kOverlap)
        return false;
    for (int k = 0; k < kOverlap; ++k)
        if (pages.at(pages.size() - 1 - k).trimmed() != m_stored.at(stored - kOverlap + k).trimmed())
            return false;
    return true;
}

bool MemoryWalk::readDivePage(int page)
{
    ++m_counter;
    if (!m_p.read_page(page)) {
        if (!cancelRequested()) {
            ui().message(kAborting, MessageKind::Error);
            setCancel(true);
        }
        return false;
    }
    d().count(m_counter, std::max(m_total, m_counter));
    m_overlap = overlaps();
    return true;
}

bool MemoryWalk::readHead()
{
    m_p.pages.clear();
    if (!m_p.read_page(0) || !m_p.read_page(1)) {
        if (!cancelRequested())
            ui().message(kAborting, MessageKind::Error);
        return false;
    }
    m_serial = serialNumber(m_p.lastValues);
    d().report(QStringLiteral("Computer serial number: ") + m_serial);
    m_dump = dumpFilePath(m_serial);
    if (!QFile::exists(m_dump)) {
        showHelpTopic(kFirstDownloadTopic);
        QFile created(m_dump);
        if (!created.open(QIODevice::WriteOnly)) {
            ui().message(QStringLiteral("The dump file %1 cannot be made: %2.\rNothing was read from the dive computer.")
                             .arg(m_dump, created.errorString()),
                         MessageKind::Error);
            return false;
        }
    }
    m_stored = lastDumpLines(m_dump, 20);
    if (!m_p.read_page(3)) {
        if (!cancelRequested())
            ui().message(kAborting, MessageKind::Error);
        return false;
    }
    return true;
}

/// From the page before the position down to page 4, until a page the file holds or an
/// empty page.
bool MemoryWalk::walkDown(int position)
{
    d().count(0, m_total);
    for (int n = position - 1; n >= kFirstDivePage;) {
        d().report(QStringLiteral("Reading Page ") + QString::number(m_counter + 1));
        if (!readDivePage(n))
            return false;
        if (m_overlap || cancelRequested())
            break;
        if (m_p.pages.constLast() == emptyPageText()) {
            // Below the oldest page written: the empty page is no part of the log.
            m_p.pages.removeLast();
            break;
        }
        --n;
    }
    return !cancelRequested();
}

/// From page 1023 down to the position: the older part of a memory that went round.
bool MemoryWalk::walkFromTop(int position)
{
    const int lowest = std::max(position, kFirstDivePage);
    m_total = m_counter + (kMatrixMasterPages - lowest);
    for (int m = kMatrixMasterPages - 1; m >= lowest && !m_overlap && !cancelRequested(); --m) {
        d().report(QStringLiteral("Reading Page %1 out of %2").arg(m_counter + 1).arg(m_total));
        if (!readDivePage(m))
            return false;
    }
    return !cancelRequested();
}

bool MemoryWalk::store()
{
    QStringList& pages = m_p.pages;
    if (m_overlap) {
        // The matching pages are the file's last ones: everything read before them is new.
        for (int k = 0; k < kOverlap; ++k)
            pages.removeLast();
    } else {
        // The oldest pages read may be the rest of a dive the computer wrote over: the new
        // part begins at the oldest page between two dives.
        while (pages.size() > kHeadLines && !isBoundary(pages.constLast()))
            pages.removeLast();
    }
    QStringList oldestFirst;
    for (qsizetype i = pages.size() - 1; i >= kHeadLines; --i)
        if (!pages.at(i).trimmed().isEmpty())
            oldestFirst << pages.at(i);
    if (oldestFirst.isEmpty())
        return true;
    if (!appendDumpLines(m_dump, oldestFirst)) {
        ui().message(QStringLiteral("The pages read could not be added to the dump file %1.\rNo dive was stored; "
                                    "download again once the disk has room.")
                         .arg(m_dump),
                     MessageKind::Error);
        return false;
    }
    return true;
}

QString MemoryWalk::run()
{
    if (m_p.connect() != PelagicProtocol::Connection::Connected)
        return {};
    if (!m_p.get_page(0)) {
        if (!cancelRequested())
            ui().message(QStringLiteral("Communications Error."), MessageKind::Error);
        return {};
    }
    if (!readHead())
        return {};
    const int position = memoryPosition(m_p.lastValues);
    if (position < kFirstDivePage || position >= kMatrixMasterPages) {
        ui().message(QStringLiteral("The dive computer gave %1 as the place of its next page, which is not in its "
                                    "memory.\rNothing was stored; download again.")
                         .arg(position),
                     MessageKind::Error);
        return {};
    }
    if (!walkDown(position))
        return {};
    if (!m_overlap && !walkFromTop(position))
        return {};
    if (!store())
        return {};
    return m_serial;
}

} // namespace

QString download_pelagic_data(PelagicLink& link)
{
    const QString procedure = pelagicProcedure(link.wiring);
    const bool serialWiring = link.wiring == PelagicWiring::SerialLine;
    if (serialWiring)
        write_debug_message(procedure, QStringLiteral("Enter"));
    ui().setStatus(QString());
    setCancel(false);
    try {
        link.line.begin();
    } catch (const LineRefused& e) {
        ui().message(e.message(), MessageKind::Error);
        return {};
    }
    PelagicProtocol protocol(link);
    QString serial;
    try {
        serial = MemoryWalk(link, protocol).run();
    } catch (const TextError& e) {
        ui().message(QStringLiteral("The connection to the dive computer was lost (%1).\rNothing was stored; "
                                    "download again.")
                         .arg(e.message()),
                     MessageKind::Error);
        serial.clear();
    }
    link.download.report(QStringLiteral("Done."));
    link.line.end();
    if (serialWiring)
        write_debug_message(procedure, QStringLiteral("Exit"));
    return cancelRequested() ? QString() : serial;
}

void pelagicDownload(Download& d, MatrixMasterLine& line, LineClock& clock, PelagicWiring wiring)
{
    ui().message(QStringLiteral("Hold down the button on the dive computer until EA is displayed then click \"OK\""));
    PelagicLink link{line, clock, d, wiring};
    link.verify = true;
    link.extraAttempts = 20;
    const QString serial = download_pelagic_data(link);
    if (serial.isEmpty())
        return;
    storeExtractedDives(d, serial);
}

void process_pelagic_data(Download& d)
{
    const QString port = config().downloadPort;
    const bool printerPort = port == QLatin1String("LPT1");
    const int comPort = comPortNumber(port);
    if (!printerPort && comPort < 0) {
        if (d.showConfiguration)
            d.showConfiguration();
        return;
    }
    const PelagicWiring wiring = printerPort ? PelagicWiring::PrinterPort : PelagicWiring::SerialLine;
    const QString device = printerPort ? lptDevicePath() : comDevicePath(comPort);
    if (device == simulatedComputerDevice()) {
        // The computer in process, for trying the download without one: its memory stays
        // for the program's run, and it answers in virtual time, so a whole walk is quick.
        static MatrixMasterMemory memory = demonstrationMemory();
        VirtualLineClock clock(100, 50);
        MatrixMasterSimulator computer(memory, clock);
        pelagicDownload(d, computer, clock, wiring);
        return;
    }
    SystemLineClock clock;
    if (printerPort) {
        PrinterPortLine line(device);
        pelagicDownload(d, line, clock, wiring);
    } else {
        SerialWiring line(d.line, comPort);
        pelagicDownload(d, line, clock, wiring);
    }
}

} // namespace zaf::divecomputer
