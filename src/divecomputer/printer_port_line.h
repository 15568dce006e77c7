#pragma once

#include "divecomputer/matrix_master_line.h"

#include <QString>

namespace zaf::divecomputer {

/// The device behind "LPT1": the "LPT1" key of the settings file's "Serial Ports" section,
/// else /dev/parport0.
QString lptDevicePath();
/// Names `device` as the device behind "LPT1"; false when the settings file cannot be written.
bool setLptDevicePath(const QString& device);

/// The printer port wiring on a Linux parallel-port device: the computer's input line shows
/// in the status register (120 high, 104 low), the output bit is written to the control
/// register, and the data register holds the cable's supply levels. The port is claimed
/// for the download alone and released at its end.
class PrinterPortLine : public MatrixMasterLine {
public:
    explicit PrinterPortLine(QString device) : m_device(std::move(device)) {}
    ~PrinterPortLine() override;
    PrinterPortLine(const PrinterPortLine&) = delete;
    PrinterPortLine& operator=(const PrinterPortLine&) = delete;

    void begin() override;
    void end() override;
    void startWakePulse() override;
    void endWakePulse() override;
    bool inputIs(bool high) override;
    void output(bool bit) override;
    bool outputReads(bool bit) override;

private:
    void writeData(int value);
    void writeControl(int value);

    QString m_device;
    int m_fd = -1;
    bool m_claimed = false;
};

} // namespace zaf::divecomputer
