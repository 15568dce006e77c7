#pragma once

#include <QString>

namespace zaf::gui {

// Every command of the main window's menus, one per menu item. The window's menu table names
// each item by its command, and the item's object name is the command's name with "Item":
// the list below is the one place both come from.
#define ZAF_WINDOW_COMMANDS(X)                                                                                   \
    X(Configure) X(LoginAsNewDiver) X(ImportAquaLand1) X(ImportAquaLand2) X(ImportDiveMaster)                    \
    X(ImportCsvDivers) X(ImportCsvDiveLogs) X(ImportCsvDiveSites) X(ImportCsvDiveResources) X(ImportCsvTravel)   \
    X(ImportCsvEquipment) X(ImportUddf) X(Export) X(ExportSpreadsheet) X(ExportUddf) X(SaveChanges) X(BackupData) X(RestoreData) X(PrintDiveLogs)                 \
    X(PrintDiveLogsLandscape) X(PrintBlankLogPage) X(PrintEquipmentList) X(PrintZafPage) X(Exit) X(Copy) X(Cut)  \
    X(Paste) X(Find) X(FindNext) X(YourDiverRecord) X(YourFirstDive) X(YourLastDive)             \
    X(YourFirstTripReport) X(YourLastTripReport) X(BreathingCalculator) X(ConversionCalculator) X(NitroxCalculator)              \
    X(DropDownListEditor) X(SortAllDives) X(CheckForUpdates) X(QuickSynchronization) X(FullSynchronization)      \
    X(SendFeedback) X(ReadNews) X(ReadAlerts) X(CreateWebSite) X(PublishWebSite) X(ViewLocalWebSite)             \
    X(ViewZafWebSite) X(OnlineManual) X(ReleaseNotes) X(EmailSupport) X(VendorWebSite) X(About) X(DebugViewer)

#define ZAF_COMMAND_ENUMERATOR(name) name,
enum class WindowCommand { ZAF_WINDOW_COMMANDS(ZAF_COMMAND_ENUMERATOR) };
#undef ZAF_COMMAND_ENUMERATOR

#define ZAF_COMMAND_COUNT(name) +1
inline constexpr int kWindowCommandCount = 0 ZAF_WINDOW_COMMANDS(ZAF_COMMAND_COUNT);
#undef ZAF_COMMAND_COUNT

/// The object name of the command's menu item ("QuickSynchronizationItem").
QString commandObjectName(WindowCommand command);

/// The window's timers a feature may drive, by their names in the window.
enum class WindowTimer {
    Timer2, ///< disconnects the file area after a quiet spell
    Timer3, ///< disconnects the database after a quiet spell
    Timer4, ///< the update check after start-up
    Timer5, ///< the program upgrade once an update is fetched
};

/// The menus of the window that features switch as a whole.
enum class WindowMenu { Server, Web };

/// Buttons the record pages carry for a feature to take up.
enum class PageButton {
    PicturesPageDownload,      ///< "Button26" on Pictures
    DiverPictureDownload,      ///< "Button38" on Divers
    EquipmentPictureDownload,  ///< "Button47" on Equipment
    DivePicturesDownload,      ///< "Button32" on the Dive Log
    OthersDivePicturesDownload, ///< "Button32" on Others' Logs
    GetDives                   ///< "Get Dives" on the Divers page's "Dives" sub-page
};

} // namespace zaf::gui
