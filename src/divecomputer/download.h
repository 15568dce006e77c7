#pragma once

#include "core/progress.h"

#include "divecomputer/serial_line.h"

#include <QString>
#include <functional>

namespace zaf::store {
class TData_Form;
}

namespace zaf::divecomputer {

/// What a download works with: the line to the computer, how it waits, the store, and the
/// window's parts it shows and hides. Hooks left unset do nothing.
struct Download {
    SerialLine& line;
    Pause& pause;
    store::TData_Form& data;
    QString supportAddress;                       ///< named in messages that ask for a report
    Progress* progress = nullptr;                 ///< the window's long operation, when there is one
    std::function<void()> createDiveLog;          ///< "Create Dive Log" on the current record
    std::function<void()> showConfiguration;      ///< the Configuration window
    std::function<void(bool enabled)> enableDownload; ///< the Download button
    std::function<void(const QString& text)> testWindow; ///< the Matrix Master's half-bytes, in debug mode

    /// Says what the download does now: through the progress when there is one (which
    /// shows it in the status line too), else in the status line.
    void report(const QString& text) const;
    /// Says how far it has come: `done` of `total` steps, a total of 0 when not known.
    void count(qint64 done, qint64 total = 0) const;
};

/// "COM Port not present or in use."
QString portInUseMessage();
/// What the diver is told when the configured port cannot be opened: whether its device is
/// missing, refused to this user (and how to be let in) or held by another program.
QString portOpenMessage(const EComPort& error);

/// The Download command: downloads from the configured computer on the configured port.
void Button19Click(Download& download);

/// Downloads every dive of a Cobra, Vyper or Stinger (`model` names it: "Cobra", "Vyper",
/// "Stinger") and stores each new one as a DiveComputer record.
void process_Cobra_data(Download& download, const QString& model);
/// The same for a Spyder.
void process_Spyder_data(Download& download);
/// Reads the dive selected on a Hyper Aqualand watch and stores it.
void process_ha_data(Download& download);
/// The Matrix Master download on the configured port (a COM port or "LPT1"), then the
/// extraction of its new dives.
void process_pelagic_data(Download& download);

} // namespace zaf::divecomputer
