#pragma once

#include "ui/application/window_feature.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

namespace zaf::exchange {
class TConversionData;
}
namespace zaf::store {
class TData_Form;
}

namespace zaf::gui {

class WindowServices;

/// The File menu's import and export commands. Each runs as a long operation of the window,
/// with its progress and the Cancel button in the status line.
class ExchangeFeature : public QObject, public WindowFeature {
public:
    ExchangeFeature(WindowServices& window, store::TData_Form& data);
    ~ExchangeFeature() override;

    /// "Export": the six tables into the export directory, which is then opened.
    void exportTables();
    /// "Export as spreadsheet CSV (RFC 4180)": the dive log, one row a dive, into the export
    /// directory, which is then opened.
    void exportSpreadsheet();
    /// "From CSV File" > a table: asks for the file and imports it into the table of that name
    /// ("Divers", "DiveLog", "DiveSite", "DiveResources", "Travel", "Equipment").
    void importCsv(const QString& tableName);
    /// "Dive Master 2.0 Logs".
    void importDiveMaster();
    /// "AquaLand Graph 2.0 Logs".
    void importAqualand2();
    /// "AquaLand Graph 1.0 Logs" (`TMain.ImportAquaGraphLogs1Click`).
    void importAquaGraph1();
    /// "Export as UDDF...": the diver's dives with their profiles into "zaf_divelog.uddf" in
    /// the export directory, which is then opened.
    void exportUddf();
    /// "UDDF...": asks for a dive exchange file and imports its dives into the diver's log.
    void importUddf();

private:
    using ParadoxImport = int (exchange::TConversionData::*)(const QString&, const std::function<void(int)>&);
    /// The two Paradox imports: save pending edits, make the conversion module, ask for the
    /// other program's log table and run `import` on its directory.
    void runParadoxImport(int helpTopic, const QString& start, ParadoxImport import);
    /// The conversion module of this window, made the first time a Paradox import is used.
    exchange::TConversionData& conversionData();

    WindowServices& m_window;
    store::TData_Form& m_data;
    std::unique_ptr<exchange::TConversionData> m_conversion;
};

namespace exchange_commands {

/// How the AquaLand Graph 1.0 command asks for its files (several may be chosen); tests put
/// in their own. Returns the chosen paths, none when cancelled.
using FilesChooser = std::function<QStringList(QWidget* parent)>;
void setWgmFilesChooser(FilesChooser chooser);

} // namespace exchange_commands
} // namespace zaf::gui
