#pragma once

#include <QString>

namespace zaf::server {

/// What the update commands ask of the main window. Each step does nothing until the
/// window that owns it provides it.
class UpdateWindow {
public:
    virtual ~UpdateWindow() = default;
    /// The configuration window, or the help window opened for the sample-data download,
    /// shows: the update check waits for it to close.
    virtual bool updateCheckMustWait() const { return false; }
    /// Enables or disables the server menu, and the "Web" menu with it when `withWeb`.
    virtual void setServerMenusEnabled(bool enabled, bool withWeb) { (void)enabled; (void)withWeb; }
    virtual void setPageControlEnabled(bool enabled) { (void)enabled; }
    virtual void showStartPage() {}
    /// Posts every pending edit.
    virtual void postPendingEdits() {}
    /// Writes the diver's configuration record.
    virtual void saveConfiguration() {}
    /// Closes the help window (its table is about to be replaced).
    virtual void closeHelpWindow() {}
    /// The backup command.
    virtual void runBackup() {}
    /// The shutdown preparation before the updater takes over.
    virtual void prepareToClose() {}
    /// Starts the updater in `workingDirectory`; false when it could not be started.
    virtual bool startUpdater(const QString& program, const QString& workingDirectory);
    /// Ends the program after the updater was started.
    virtual void endProgram() {}
};

} // namespace zaf::server
