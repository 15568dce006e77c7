#include "ui/exchange/exchange_commands.h"

#include "core/cancel_flag.h"
#include "core/program_dir.h"
#include "core/trace.h"
#include "core/ui.h"
#include "exchange/aquagraph_import.h"
#include "exchange/conversion_data.h"
#include "exchange/csv_exchange.h"
#include "store/rules/data_form.h"
#include "ui/dialogs/help_topics.h"
#include "ui/dialogs/help_window.h"
#include "ui/main_window/main_window.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressBar>
#include <QUrl>

namespace zaf::gui::exchange_commands {

namespace {

const QString kAquaGraphTrace = QStringLiteral("TMain.ImportAquaGraphLogs1Click");

/// The status line's progress bar and Cancel button for the life of a command.
class CommandProgress {
public:
    explicit CommandProgress(TMain& main) : m_main(main)
    {
        setCancel(false);
        m_main.setTransferControlsVisible(true);
        m_main.progressBar()->setRange(0, 100);
        m_main.progressBar()->setValue(0);
    }
    ~CommandProgress() { m_main.setTransferControlsVisible(false); }
    CommandProgress(const CommandProgress&) = delete;
    CommandProgress& operator=(const CommandProgress&) = delete;

    exchange::ProgressFn callback()
    {
        return [this](int percent) { m_main.progressBar()->setValue(percent); };
    }

private:
    TMain& m_main;
};

FilesChooser& wgmChooser()
{
    static FilesChooser chooser = [](QWidget* parent) {
        const QString start = QDir(QStringLiteral("/aquagrph/data")).exists() ? QStringLiteral("/aquagrph/data")
                                                                                 : QDir::homePath();
        return QFileDialog::getOpenFileNames(parent, QStringLiteral("Open"), start,
                                             QStringLiteral("AquaGraph files (*.wgm);;All files (*)"));
    };
    return chooser;
}

/// The conversion module, made the first time either Paradox import is used.
exchange::TConversionData& conversionData(store::TData_Form& data)
{
    static std::unique_ptr<exchange::TConversionData> module;
    if (!module) {
        ui().setStatus(QStringLiteral("Creating Convertion process.  Please wait..."));
        module = std::make_unique<exchange::TConversionData>(data);
    }
    return *module;
}

/// Asks for the other program's "log.db"; the directory that holds it, ending in a separator,
/// or empty when the user cancelled.
QString chooseLogDirectory(const QString& start)
{
    ui().setStatus(QStringLiteral("Please read the help screen."));
    const QString file = ui().chooseFile(QStringLiteral("Open"), start, QStringLiteral("Paradox tables (*.db *.DB);;All files (*)"));
    if (file.isEmpty())
        return {};
    const qsizetype at = file.lastIndexOf(QStringLiteral("log.db"), -1, Qt::CaseInsensitive);
    const QString dir = at > 0 ? file.left(at) : QFileInfo(file).absolutePath() + QLatin1Char('/');
    return dir;
}

} // namespace

void setWgmFilesChooser(FilesChooser chooser)
{
    wgmChooser() = std::move(chooser);
}

void exportTables(TMain& main)
{
    store::TData_Form& data = *main.dataForm();
    data.Commit_Changes();
    CommandProgress progress(main);
    if (exchange::exportAllTables(data, progress.callback()))
        main.openAddress(QUrl::fromLocalFile(exportDirectory()).toString());
}

void importCsv(TMain& main, const QString& tableName)
{
    store::Table* table = nullptr;
    for (const exchange::CsvTable& t : exchange::csvTables(*main.dataForm()))
        if (t.table->objectName() == tableName)
            table = t.table;
    if (!table)
        return;
    const QString file = ui().chooseFile(QStringLiteral("Open"), QDir::currentPath(), QStringLiteral("All files (*)"));
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    CommandProgress progress(main);
    exchange::Import_logs_from_csv(*main.dataForm(), *table, file, progress.callback());
}

namespace {

/// The two Paradox imports: save pending edits, make the conversion module, ask for the
/// other program's log table and run `import` on its directory.
void runParadoxImport(TMain& main, int helpTopic, const QString& start,
                      int (exchange::TConversionData::*import)(const QString&, const exchange::ProgressFn&))
{
    store::TData_Form& data = *main.dataForm();
    data.Commit_Changes();
    setCancel(false);
    exchange::TConversionData& module = conversionData(data);
    if (helpTopic > 0)
        show_help(helpTopic);
    const QString dir = chooseLogDirectory(start);
    if (dir.isEmpty())
        return;
    CommandProgress progress(main);
    (module.*import)(dir, progress.callback());
}

} // namespace

void importDiveMaster(TMain& main)
{
    runParadoxImport(main, help_topic::DiveMasterImport, QStringLiteral("/Program Files/DiveMaster 2.0"),
                     &exchange::TConversionData::import_divemaster20);
}

void importAqualand2(TMain& main)
{
    runParadoxImport(main, 0, QStringLiteral("/Program Files/CITIZEN/AQUALANDGRAPH2/LOG"),
                     &exchange::TConversionData::import_Aqualand_Graph20);
}

void importAquaGraph1(TMain& main)
{
    write_debug_message(kAquaGraphTrace, QStringLiteral("enter"));
    store::TData_Form& data = *main.dataForm();
    data.Commit_Changes();
    setCancel(false);
    show_help(help_topic::AquaLandGraph1Import);
    const QStringList files = wgmChooser()(&main);
    if (files.isEmpty())
        return;
    {
        CommandProgress progress(main);
        exchange::importAquaGraphFiles(data, files, progress.callback());
    }
    main.showPage(Page::DiveLog);
    write_debug_message(kAquaGraphTrace, QStringLiteral("exit"));
}

} // namespace zaf::gui::exchange_commands
