/*
 * Binds the window's import and export commands to ExchangeFeature, whose methods commit pending
 * edits to the data form, run one exchange routine inside a LongOperation scope that is fed
 * percentages through percentOf, and then open the export directory or show the dive log page. The
 * two table-directory imports share runParadoxImport, which builds the conversion module lazily
 * through conversionData and calls the chosen member function on the directory that
 * chooseLogDirectory returns. The multi-file import asks through a static, replaceable chooser
 * that setWgmFilesChooser swaps, so the file dialog can be bypassed.
 */
#include "ui/exchange/exchange_commands.h"

#include "core/cancel_flag.h"
#include "core/program_dir.h"
#include "core/trace.h"
#include "core/ui.h"
#include "exchange/aquagraph_import.h"
#include "exchange/conversion_data.h"
#include "exchange/csv_exchange.h"
#include "exchange/spreadsheet_export.h"
#include "exchange/uddf_export.h"
#include "exchange/uddf_import.h"
#include "store/rules/data_form.h"
#include "store/rules/dive_log_rules.h"
#include "ui/dialogs/help_topics.h"
#include "ui/dialogs/help_window.h"
#include "ui/application/window_services.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

namespace zaf::gui {
namespace exchange_commands {

namespace {

// The source name written with the "enter" and "exit" trace messages of importAquaGraph1, so that
// both lines carry the same tag.
const QString kAquaGraphTrace = QStringLiteral("TMain.ImportAquaGraphLogs1Click");

/// The percentages an import or export tells, as the count of its long operation.
exchange::ProgressFn percentOf(LongOperation& operation)
{
    // The callback holds a reference to the operation, so it may only run while that LongOperation
    // lives; every caller here uses it inside the operation's scope. A report of 40 becomes a
    // count of 40 of 100.
    return [&operation](int percent) { operation.setCount(percent, 100); };
}

// A function-local static, so a replacement set by setWgmFilesChooser stays in force for every
// later call in the run.
FilesChooser& wgmChooser()
{
    static FilesChooser chooser = [](QWidget* parent) {
        // Starts in the other program's data directory when it exists, otherwise in the user's
        // home directory.
        const QString start = QDir(QStringLiteral("/aquagrph/data")).exists() ? QStringLiteral("/aquagrph/data")
                                                                                 : QDir::homePath();
        return QFileDialog::getOpenFileNames(parent, QStringLiteral("Open"), start,
                                             QStringLiteral("AquaGraph files (*.wgm);;All files (*)"));
    };
    return chooser;
}

/// Asks for the other program's "log.db"; the directory that holds it, ending in a separator,
/// or empty when the user cancelled.
QString chooseLogDirectory(const QString& start)
{
    // The hint goes to the status line before the dialog opens, pointing at the help that
    // runParadoxImport may have shown.
    ui().setStatus(QStringLiteral("Please read the help screen."));
    // The start path is derived by logTableStartPath from the import's default install directory.
    const QString file = ui().chooseFile(QStringLiteral("Open"), exchange::logTableStartPath(start),
                                         QStringLiteral("Paradox tables (*.db *.DB);;All files (*)"));
    // An empty result tells runParadoxImport that the user cancelled, and it returns without
    // importing.
    if (file.isEmpty())
        return {};
    return exchange::logTableDirectory(file);
}

} // namespace

// Replaces the chooser for all later AquaGraph 1.0 imports.
void setWgmFilesChooser(FilesChooser chooser)
{
    wgmChooser() = std::move(chooser);
}

} // namespace exchange_commands

using namespace exchange_commands;

ExchangeFeature::ExchangeFeature(WindowServices& window, store::TData_Form& data)
    : m_window(window), m_data(data)
{
    // Each CSV command carries its table name, which importCsv matches against the objectName of
    // the tables from csvTables.
    const std::pair<WindowCommand, QString> csvTables[] = {
        {WindowCommand::ImportCsvDivers, QStringLiteral("Divers")},
        {WindowCommand::ImportCsvDiveLogs, QStringLiteral("DiveLog")},
        {WindowCommand::ImportCsvDiveSites, QStringLiteral("DiveSite")},
        {WindowCommand::ImportCsvDiveResources, QStringLiteral("DiveResources")},
        {WindowCommand::ImportCsvTravel, QStringLiteral("Travel")},
        {WindowCommand::ImportCsvEquipment, QStringLiteral("Equipment")},
    };
    for (const auto& [command, table] : csvTables)
        window.takeCommand(command, this, [this, table = table] { importCsv(table); });
    window.takeCommand(WindowCommand::Export, this, [this] { exportTables(); });
    window.takeCommand(WindowCommand::ExportSpreadsheet, this, [this] { exportSpreadsheet(); });
    window.takeCommand(WindowCommand::ImportDiveMaster, this, [this] { importDiveMaster(); });
    window.takeCommand(WindowCommand::ImportAquaLand2, this, [this] { importAqualand2(); });
    window.takeCommand(WindowCommand::ImportAquaLand1, this, [this] { importAquaGraph1(); });
    window.takeCommand(WindowCommand::ExportUddf, this, [this] { exportUddf(); });
    window.takeCommand(WindowCommand::ImportUddf, this, [this] { importUddf(); });
}

ExchangeFeature::~ExchangeFeature() = default;

// Lazy construction: the module is built from m_data once, after a status line asking the user to
// wait; later calls return the same instance.
exchange::TConversionData& ExchangeFeature::conversionData()
{
    if (!m_conversion) {
        ui().setStatus(QStringLiteral("Creating Convertion process.  Please wait..."));
        m_conversion = std::make_unique<exchange::TConversionData>(m_data);
    }
    return *m_conversion;
}

void ExchangeFeature::exportTables()
{
    // Commit first so that edits still pending in the form are part of what is exported.
    m_data.Commit_Changes();
    bool exported = false;
    {
        // The inner scope ends the LongOperation before the export directory is opened.
        LongOperation operation(m_window);
        exported = exchange::exportAllTables(m_data, percentOf(operation));
    }
    // The directory is opened only when exportAllTables reports success.
    if (exported)
        m_window.openAddress(QUrl::fromLocalFile(exportDirectory()).toString());
}

void ExchangeFeature::exportSpreadsheet()
{
    m_data.Commit_Changes();
    // mkpath makes the directory and any missing parents, and does nothing when it already exists.
    QDir().mkpath(exportDirectory());
    const QString file = exportDirectory() + QStringLiteral("zaf_divelog_spreadsheet.csv");
    // One unit system for every column, the diver's own: a log may mix both.
    const auto units = store::loggedInDiverFormat(m_data) == 1 ? exchange::SpreadsheetUnits::Metric
                                                             : exchange::SpreadsheetUnits::Imperial;
    // -1 means nothing was written; any count from zero up, even zero rows, counts as done and
    // opens the directory.
    int written = -1;
    {
        LongOperation operation(m_window);
        written = exchange::exportDiveLogSpreadsheet(m_data.DiveLog_Table, file, units, percentOf(operation));
    }
    if (written >= 0)
        m_window.openAddress(QUrl::fromLocalFile(exportDirectory()).toString());
}

void ExchangeFeature::exportUddf()
{
    m_data.Commit_Changes();
    QDir().mkpath(exportDirectory());
    const QString file = exportDirectory() + QStringLiteral("zaf_divelog.uddf");
    int written = -1;
    {
        LongOperation operation(m_window);
        written = exchange::exportUddf(m_data, file, percentOf(operation));
    }
    if (written >= 0)
        m_window.openAddress(QUrl::fromLocalFile(exportDirectory()).toString());
}

void ExchangeFeature::importUddf()
{
    m_data.Commit_Changes();
    const QString file = ui().chooseFile(QStringLiteral("Open"), QDir::homePath(),
                                         QStringLiteral("UDDF files (*.uddf *.xml);;All files (*)"));
    // A cancelled dialog gives an empty name; a directory or a path that is not a file also ends
    // the command silently.
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    exchange::UddfImportResult result;
    {
        LongOperation operation(m_window);
        result = exchange::importUddfFile(m_data, file, percentOf(operation));
    }
    // The dive log page comes forward only when at least one dive was imported.
    if (result.imported > 0)
        m_window.showPage(Page::DiveLog);
    // The page shown has its own word for the status line; the import's stays.
    if (const QString said = exchange::uddfImportStatus(result); !said.isEmpty())
        ui().setStatus(said);
}

void ExchangeFeature::importCsv(const QString& tableName)
{
    store::Table* table = nullptr;
    // If several tables had the same name the last would win; an unknown name leaves table null
    // and the command does nothing.
    for (const exchange::CsvTable& t : exchange::csvTables(m_data))
        if (t.table->objectName() == tableName)
            table = t.table;
    if (!table)
        return;
    const QString file = ui().chooseFile(QStringLiteral("Open"), QDir::currentPath(), QStringLiteral("All files (*)"));
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    // This LongOperation lasts until the function returns, since nothing follows the import.
    LongOperation operation(m_window);
    exchange::Import_logs_from_csv(m_data, *table, file, percentOf(operation));
}

void ExchangeFeature::runParadoxImport(int helpTopic, const QString& start, ParadoxImport import)
{
    m_data.Commit_Changes();
    // Clears an earlier cancel request so the new import does not stop at once.
    setCancel(false);
    // Built before the help and the dialog, so its wait message comes before the question.
    exchange::TConversionData& module = conversionData();
    // A topic of 0, as importAqualand2 passes, shows no help.
    if (helpTopic > 0)
        show_help(helpTopic);
    const QString dir = chooseLogDirectory(start);
    if (dir.isEmpty())
        return;
    LongOperation operation(m_window);
    (module.*import)(dir, percentOf(operation));
}

void ExchangeFeature::importDiveMaster()
{
    runParadoxImport(help_topic::DiveMasterImport, QStringLiteral("/Program Files/DiveMaster 2.0"),
                     &exchange::TConversionData::import_divemaster20);
}

void ExchangeFeature::importAqualand2()
{
    runParadoxImport(0, QStringLiteral("/Program Files/CITIZEN/AQUALANDGRAPH2/LOG"),
                     &exchange::TConversionData::import_Aqualand_Graph20);
}

void ExchangeFeature::importAquaGraph1()
{
    write_debug_message(kAquaGraphTrace, QStringLiteral("enter"));
    m_data.Commit_Changes();
    setCancel(false);
    show_help(help_topic::AquaLandGraph1Import);
    // The stored chooser is called with the main window as the dialog's parent.
    const QStringList files = wgmChooser()(&m_window.window());
    if (files.isEmpty())
        return;
    exchange::AquaGraphImportResult result;
    {
        LongOperation operation(m_window);
        result = exchange::importAquaGraphFiles(m_data, files, percentOf(operation));
    }
    // Unlike importUddf, the dive log page is shown whatever the import's result.
    m_window.showPage(Page::DiveLog);
    // The page shown has its own word for the status line; the import's stays.
    if (const QString said = exchange::aquaGraphImportStatus(result); !said.isEmpty())
        ui().setStatus(said);
    // Not reached when no files were chosen, so an "enter" trace without an "exit" means the
    // chooser returned nothing.
    write_debug_message(kAquaGraphTrace, QStringLiteral("exit"));
}

} // namespace zaf::gui
