#pragma once

#include <QStringList>
#include <functional>

class QWidget;

namespace zaf::gui {

class TMain;

/// The File menu's import and export commands. Each shows its progress in the main window's
/// status line with the Cancel button while it runs.
namespace exchange_commands {

/// "Export": the six tables into the export directory, which is then opened.
void exportTables(TMain& main);
/// "From CSV File" > a table: asks for the file and imports it into the table of that name
/// ("Divers", "DiveLog", "DiveSite", "DiveResources", "Travel", "Equipment").
void importCsv(TMain& main, const QString& tableName);
/// "Dive Master 2.0 Logs".
void importDiveMaster(TMain& main);
/// "AquaLand Graph 2.0 Logs".
void importAqualand2(TMain& main);
/// "AquaLand Graph 1.0 Logs" (`TMain.ImportAquaGraphLogs1Click`).
void importAquaGraph1(TMain& main);

/// How the AquaLand Graph 1.0 command asks for its files (several may be chosen); tests put
/// in their own. Returns the chosen paths, none when cancelled.
using FilesChooser = std::function<QStringList(QWidget* parent)>;
void setWgmFilesChooser(FilesChooser chooser);

} // namespace exchange_commands
} // namespace zaf::gui
