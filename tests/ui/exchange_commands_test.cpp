/*
 * Drives the main window's exchange commands through their menu actions with Jo logged in, and
 * checks what lands on disk and in the tables. Each test triggers a QAction by object name.
 * Exports are checked by file presence in exportDirectory() and by the one URL handed to the
 * stubbed system.openUrl. Imports are checked by record counts read through a second cursor. Files
 * to import come through ui.files, or through the chooser installed with setWgmFilesChooser for
 * the AquaGraph import.
 */
#include "exchange/uddf_writer.h"
#include "store/engine/table.h"
#include "ui/exchange/exchange_commands.h"
#include "ui_fixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QProgressBar>

namespace {

using namespace zaf;

class ExchangeCommandsTest : public test::UiFixture {
protected:
    void SetUp() override
    {
        // The base fixture sets up first; start() then brings the program up and logInJo() logs Jo
        // in, so every test runs with Jo as the current diver.
        UiFixture::SetUp();
        start();
        logInJo();
    }
    void TearDown() override
    {
        // Clears the chooser a test may have installed, so no later test inherits it, before the
        // base fixture tears the program down.
        gui::exchange_commands::setWgmFilesChooser({});
        UiFixture::TearDown();
    }
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        // The file goes into the fixture's home directory. A failed open is only reported through
        // EXPECT_TRUE, and the path is returned anyway, so the test runs on and fails later at the
        // import.
        const QString path = QDir(state.home.path()).filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    static int count(store::Table& table)
    {
        // Counts through a second Table opened on the same data and named only for this count, so
        // the caller's table object is not the one read.
        store::Table all(QStringLiteral("count"));
        store::openSecondCursor(all, table);
        return all.recordCount();
    }
};

TEST_F(ExchangeCommandsTest, ExportWritesTheSixFilesAndOpensTheirDirectory)
{
    QList<QUrl> opened;
    main->system.openUrl = [&](const QUrl& url) {
        opened << url;
        return true;
    };
    widget<QAction>(main.get(), "ExportItem")->trigger();
    // exportDirectory() is joined to each name without a separator, so it must end in one for
    // these paths to match the export.
    for (const char* name : {"zaf_divers.csv", "zaf_divelog.csv", "zaf_divesite.csv", "zaf_diveresources.csv",
                             "zaf_travel.csv", "zaf_equipment.csv"})
        EXPECT_TRUE(QFile::exists(exportDirectory() + QLatin1String(name))) << name;
    ASSERT_EQ(opened.size(), 1);
    // Both sides are compared as canonical paths, so a trailing separator or a linked directory
    // does not make equal directories differ.
    EXPECT_EQ(QDir(opened[0].toLocalFile()).canonicalPath(), QDir(exportDirectory()).canonicalPath());
}

TEST_F(ExchangeCommandsTest, SpreadsheetExportWritesTheLogInTheDiversUnitsAndOpensItsDirectory)
{
    QList<QUrl> opened;
    main->system.openUrl = [&](const QUrl& url) {
        opened << url;
        return true;
    };
    widget<QAction>(main.get(), "ExportSpreadsheetItem")->trigger();
    QFile file(exportDirectory() + QStringLiteral("zaf_divelog_spreadsheet.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // These three bytes are the UTF-8 byte order mark at the very start of the file.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "a spreadsheet reads it as UTF-8";
    // The unit is part of the column header, and Jo's record asks for feet.
    EXPECT_TRUE(bytes.contains("MaximumDepth (ft)")) << "Jo's record is imperial";
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(QDir(opened[0].toLocalFile()).canonicalPath(), QDir(exportDirectory()).canonicalPath());
}

TEST_F(ExchangeCommandsTest, CsvImportAsksForTheFileAndFillsTheChosenTable)
{
    // One header line, one blank line and two data lines. The count of 2 below shows that the
    // header is not a record and the blank line is skipped.
    ui.files.push_back(writeFile("sites.csv", "DiveSite,Location\r\n\r\nBlue Hole,Belize\r\nWreck,Aruba\r\n"));
    widget<QAction>(main.get(), "ImportCsvDiveSitesItem")->trigger();
    EXPECT_EQ(count(data->DiveSite_Table), 2);
    // The other tables stay empty: only the table named by the action is filled.
    EXPECT_EQ(count(data->Equipment_Table), 0);
    EXPECT_FALSE(widget<QProgressBar>(main.get(), "ProgressBar1")->isVisible()) << "the progress bar goes when the import ends";
}

TEST_F(ExchangeCommandsTest, AquaGraphImportTakesEveryChosenFile)
{
    QString wgm;
    // Each value goes on its own line followed by a comma and CRLF, in the line layout the
    // importer reads.
    for (const char* v : {"F", "2002", "5", "17", "x", "1", "x", "Sam", "Reef", "Sunny", "Memo", "80", "9", "0", "0",
                          "9", "40", "0", "1", "0", "0", "40", "0", "30", "60", "76", "x", "", "", "", "", "", "", "",
                          "", "2", "1", "20", "40", "78"})
        wgm += QLatin1String(v) + QStringLiteral(",\r\n");
    // Braced initialisers run left to right, so the first file is written before replace() changes
    // wgm in place. The second file then differs from the first in that one line only, which is
    // enough for it to count as a separate dive.
    const QStringList files = {writeFile("dive0001.wgm", wgm.toLatin1()),
                               writeFile("dive0002.wgm", wgm.replace("\r\n17,", "\r\n18,").toLatin1())};
    // Jo's record on the Divers page: without it the dives become dive computer records only.
    store::Table& divers = data->Divers_Table;
    divers.append();
    divers.field(QStringLiteral("DiverName")).setAsString(QStringLiteral("Jo"));
    divers.post();
    // The chooser ignores its parent widget and returns both paths every time it is asked.
    gui::exchange_commands::setWgmFilesChooser([&](QWidget*) { return files; });
    widget<QAction>(main.get(), "ImportAquaLand1Item")->trigger();
    // Each imported file gives one dive computer record and one dive log record.
    EXPECT_EQ(count(data->DiveComputer_Table), 2);
    EXPECT_EQ(count(data->DiveLog_Table), 2);
    // A successful import switches to the Dive Log page, and the status set by the import survives
    // that switch.
    EXPECT_EQ(main->currentPage(), Page::DiveLog);
    EXPECT_EQ(ui.statuses.last(), QStringLiteral("2 dives imported.")) << "the page shown keeps the import's word";

    // The same files again: nothing new, and the window says so.
    widget<QAction>(main.get(), "ImportAquaLand1Item")->trigger();
    // The second run finds both dives already present, so nothing is added and the status reports
    // it.
    EXPECT_EQ(count(data->DiveLog_Table), 2);
    EXPECT_EQ(ui.statuses.last(), QStringLiteral("No new dives imported."));
}

TEST_F(ExchangeCommandsTest, UddfExportAndImportRunFromTheFileMenu)
{
    QList<QUrl> opened;
    main->system.openUrl = [&](const QUrl& url) {
        opened << url;
        return true;
    };
    store::Table& divers = data->Divers_Table;
    divers.append();
    divers.field(QStringLiteral("DiverName")).setAsString(QStringLiteral("Jo"));
    // The export runs with a diver record in place, and the same record is there for the import
    // further down.
    divers.post();

    widget<QAction>(main.get(), "ExportUddfItem")->trigger();
    EXPECT_TRUE(QFile::exists(exportDirectory() + QStringLiteral("zaf_divelog.uddf")));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(QDir(opened[0].toLocalFile()).canonicalPath(), QDir(exportDirectory()).canonicalPath());

    exchange::UddfLog log;
    exchange::UddfDive dive;
    dive.id = QStringLiteral("one");
    dive.start = QDateTime(QDate(2022, 4, 1), QTime(10, 0));
    // Three samples spaced 60 apart: the dive starts at 0, reaches 8 and ends at 0, and the third
    // member of each sample is left as exchange::NoValue.
    dive.samples = {{0, 0, exchange::NoValue}, {60, 8, exchange::NoValue}, {120, 0, exchange::NoValue}};
    log.dives = {dive};
    // The UDDF text comes from the program's own writer, with an empty second argument, so the
    // import reads what the export side produces.
    ui.files.push_back(writeFile("one.uddf", exchange::uddfText(log, {})));
    widget<QAction>(main.get(), "ImportUddfItem")->trigger();
    EXPECT_EQ(count(data->DiveLog_Table), 1);
    EXPECT_EQ(count(data->DiveComputer_Table), 1);
    EXPECT_EQ(main->currentPage(), Page::DiveLog);
    // The count is not made to agree with the noun: one dive still reads "1 dives imported.".
    EXPECT_EQ(ui.statuses.last(), QStringLiteral("1 dives imported.")) << "the page shown keeps the import's word";
    EXPECT_FALSE(widget<QProgressBar>(main.get(), "ProgressBar1")->isVisible());
}

} // namespace
