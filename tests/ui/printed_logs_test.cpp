/*
 * Checks the printed reports by installing a print runner whose preview and direct-print callbacks
 * both count the call and paint the report into one PDF file in the test's home folder. The
 * poppler tools pdfinfo and pdftotext then read back the page count and the laid-out text. SetUp
 * starts the program and logs Jo in before the runner is installed, and TearDown puts back an
 * empty runner. Each test stores its records through a second cursor, triggers a menu action found
 * by its object name, and then checks pages, captions and values.
 */
#include "store/engine/table.h"
#include "store/field_names.h"
#include "ui/reports/report_commands.h"
#include "ui/widgets/print_preview.h"
#include "raw_dive.h"
#include "ui_fixture.h"

#include <QAction>
#include <QChartView>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

namespace zaf::test {
namespace {

using Values = std::initializer_list<std::pair<const char*, QVariant>>;

/// Runs a poppler tool on a file and gives back what it wrote.
QString poppler(const QString& tool, const QStringList& arguments)
{
    // A tool that hangs gets 30 seconds; after that, or on a non-zero exit, the bracketed message
    // with its stderr becomes the result. Text checks then fail and show why, and pages() finds no
    // "Pages:" line and gives -1.
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(tool, QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

/// The printed logs with a print runner that prints every report into a PDF file and reads
/// it back with poppler's tools.
class PrintedLogsTest : public UiFixture {
protected:
    // The program must be started and Jo logged in before printing, since the dive log reports
    // print the logged-in diver's records.
    void SetUp() override
    {
        UiFixture::SetUp();
        start();
        logInJo();
        pdf = home.filePath(QStringLiteral("report.pdf"));
        gui::PrintRunner runner;
        // Preview and direct print both end in toPdf, so every report lands in the same file. Only
        // the two counters tell which path a command took.
        runner.preview = [this](QPrinter& printer, const gui::PagePainter& paint, QWidget*) {
            ++previews;
            toPdf(printer, paint);
        };
        runner.print = [this](QPrinter& printer, const gui::PagePainter& paint) {
            ++printedDirectly;
            toPdf(printer, paint);
        };
        gui::setPrintRunner(runner);
    }

    // Restoring the empty runner keeps later tests from calling these lambdas, which capture this
    // fixture.
    void TearDown() override
    {
        gui::setPrintRunner({});
        UiFixture::TearDown();
    }

    void toPdf(QPrinter& printer, const gui::PagePainter& paint)
    {
        // Deleting the last report first means a command that paints nothing leaves no stale file,
        // and pages() then reports -1 rather than the earlier count.
        QFile::remove(pdf);
        // A default QPageSize is invalid, so the printer keeps the paper the report chose unless a
        // test sets chosenPaper.
        if (chosenPaper.isValid())
            printer.setPageSize(chosenPaper);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        paint(printer);
    }

    void print(const char* item) { widget<QAction>(main.get(), item)->trigger(); }

    int pages() const
    {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(poppler(QStringLiteral("pdfinfo"), {pdf}));
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }

    /// The text of one page (1-based), or of every page.
    QString text(int page = 0) const
    {
        // -layout keeps the columns on their lines, -f and -l limit the output to one page, and
        // the trailing "-" sends the text to standard output.
        QStringList arguments{QStringLiteral("-layout")};
        if (page > 0)
            arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
        return poppler(QStringLiteral("pdftotext"), arguments << pdf << QStringLiteral("-"));
    }

    /// Every depth caption of a page as printed ("Max Depth(feet)", "Max Depth (feet)").
    QStringList depthCaptions(int page) const
    {
        QStringList found;
        // The optional group takes a unit with or without a leading space, so "Max Depth", "Max
        // Depth(feet)" and "Max Depth (feet)" each count as one match, in page order.
        auto matches = QRegularExpression(QStringLiteral("Max Depth( ?\\(\\w+\\))?")).globalMatch(text(page));
        while (matches.hasNext())
            found << matches.next().captured(0);
        return found;
    }

    void addDive(int number, Values values, const QString& owner = QStringLiteral("Jo"))
    {
        addRawDive(*data, number, values, owner);
    }

    QString pdf;
    QPageSize chosenPaper;
    int previews = 0;
    int printedDirectly = 0;
};

TEST_F(PrintedLogsTest, UnitCaptionsFollowEachEntry)
{
    // Each case gives one dive per format, where a null QVariant leaves Format unset. It also
    // gives, page by page, the depth captions that must be printed. The portrait log prints one
    // entry a page, so its four formats give four pages. The landscape log prints two, so three
    // formats give two pages.
    const struct {
        const char* item;
        std::vector<QVariant> formats;
        std::vector<QStringList> pages;
    } cases[] = {
        {"PrintDiveLogsItem",
         {QVariant(), 0, 1, QVariant()},
         {{"Max Depth"}, {"Max Depth(feet)"}, {"Max Depth(meters)"}, {"Max Depth(meters)"}}},
        {"PrintDiveLogsLandscapeItem",
         {QVariant(), 1, 0},
         {{"Max Depth (feet)", "Max Depth(meters)"}, {"Max Depth(feet)"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        store::Table all(QStringLiteral("all"));
        store::openSecondCursor(all, data->DiveLog_Table);
        // Every dive of the previous case is deleted through a cursor of its own, so each case
        // prints only its own dives.
        while (!all.isEmpty()) {
            all.first();
            all.deleteRecord();
        }
        int number = 1;
        for (const QVariant& format : c.formats)
            addDive(number++, {{"Format", format}, {"Location", QStringLiteral("Site %1").arg(number)}});
        print(c.item);
        ASSERT_EQ(pages(), int(c.pages.size()));
        // pages() reads the PDF again on each pass. The loop bound therefore equals the size
        // already asserted.
        for (int page = 1; page <= pages(); ++page)
            EXPECT_EQ(depthCaptions(page), c.pages[page - 1]) << "page " << page;
    }
}

TEST_F(PrintedLogsTest, TheLandscapeLogPrintsTwoEntriesAPage)
{
    // The three entries get locations Reef A, Reef B and Reef C from 'A' + n - 1. Ann's fourth
    // dive is kept out by the OwnerName filter set before printing.
    for (int n : {1, 2, 3})
        addDive(n, {{"Location", QStringLiteral("Reef %1").arg(QChar(u'A' + n - 1))}, {"Format", 1}});
    addDive(4, {{"Location", "Not mine"}}, QStringLiteral("Ann"));
    data->DiveLog_Table.setFilter(store::Filter::equals(QStringLiteral("OwnerName"), QStringLiteral("Jo")));
    print("PrintDiveLogsLandscapeItem");
    // The landscape log goes through the preview, and exactly once.
    EXPECT_EQ(previews, 1);
    ASSERT_EQ(pages(), 2);
    const QString first = text(1);
    EXPECT_TRUE(first.contains(QStringLiteral("Reef A")) && first.contains(QStringLiteral("Reef B"))) << first.toStdString();
    EXPECT_FALSE(first.contains(QStringLiteral("Reef C")));
    EXPECT_TRUE(text(2).contains(QStringLiteral("Reef C")));
    EXPECT_FALSE(text().contains(QStringLiteral("Not mine")));
    // The heading is counted three times for two pages, so it is printed once per entry, not once
    // per page.
    EXPECT_EQ(text().count(QStringLiteral("The Diving Records of")), 3);
}

TEST_F(PrintedLogsTest, TheDiveLogShowsTheEntrysValuesAsTheFieldsShowThem)
{
    addDive(7, {{"Location", "Blue Hole"},
                {"DiveSite", "North Wall"},
                {"DiveBuddy3", "Sam Reef"},
                {"MaximumDepth", 31.5},
                {"Weather", "Sunny"},
                {"Format", 1},
                {"Comments", "Saw a turtle.\nThen a second one at the safety stop."}});
    print("PrintDiveLogsItem");
    ASSERT_EQ(pages(), 1);
    const QString page = text(1);
    // The date follows from addRawDive: dive 7 falls on day 7 % 28 + 1 = 8, in March 2024. "Air
    // Temp(C)" is the caption expected for this format-1 entry.
    for (const char* expected : {"The Diving Records of", "Jo", "Blue Hole", "North Wall", "Sam Reef", "31.5", "Sunny",
                                 "Saw a turtle.", "at the safety stop.", "Surface Int(min.)", "Air Temp(C)", "SAC Rate",
                                 "Comments", "Mar 08, 2024"})
        EXPECT_TRUE(page.contains(QLatin1String(expected))) << expected << "\n" << page.toStdString();
}

TEST_F(PrintedLogsTest, LongCommentsGoOnOverAFurtherPage)
{
    QString comments;
    // Seventy lines do not fit on one page. Dive 1 therefore runs over two pages, and the next
    // dive must start on page 3.
    for (int line = 1; line <= 70; ++line)
        comments += QStringLiteral("Line %1 of a long story about the dive.\n").arg(line);
    addDive(1, {{"Comments", comments}});
    addDive(2, {{"Location", "The next dive"}});
    print("PrintDiveLogsItem");
    ASSERT_EQ(pages(), 3);
    const QString all = text();
    for (int line = 1; line <= 70; ++line)
        EXPECT_TRUE(all.contains(QStringLiteral("Line %1 of a long").arg(line))) << line;
    EXPECT_TRUE(text(3).contains(QStringLiteral("The next dive")));
}

TEST_F(PrintedLogsTest, TheBlankPageHasEveryCaptionAndNoValue)
{
    addDive(3, {{"Location", "Blue Hole"}, {"Format", 0}});
    print("PrintBlankLogPageItem");
    ASSERT_EQ(pages(), 1);
    const QString page = text(1);
    for (const char* caption :
         {"The Diving Records of", "Dive Number", "Location", "Dive Site", "Dive Type", "Dive Shop", "Start Time",
          "End Time", "Dive Time(min.)", "Max Depth", "Avg Depth", "PG Start", "Breathing Gas", "Pressure Start",
          "Tank Size", "Volume Used", "Weight", "Apparatus", "Gas Source", "Computer", "Decompression", "Dive Master",
          "Dive Buddies", "Water Type", "Entry Type", "Visibility", "Current", "Water Cond.", "Weather", "Time of Day",
          "Altitude", "Water Temp Min.", "Water Temp Max.", "Air Temp", "Comments"})
        EXPECT_TRUE(page.contains(QLatin1String(caption))) << caption;
    EXPECT_FALSE(page.contains(QStringLiteral("Blue Hole")));
    // The dive's format is ignored here: no "(feet)" unit is printed, even though format 0 gives
    // feet captions in the dive log.
    EXPECT_FALSE(page.contains(QStringLiteral("(feet)")));
    // The last two status lines must be these, in this order.
    EXPECT_EQ(ui.statuses.mid(ui.statuses.size() - 2),
              (QStringList{"Creating the Print dialog.  Please wait...", "Opening the Print screen.  Please wait..."}));
}

TEST_F(PrintedLogsTest, TheEquipmentListPrintsEveryRecordOfEveryOwner)
{
    // Records go in through a cursor of their own, one for Jo and one for Ann. The list must still
    // print both, so it does not follow the logged-in owner.
    store::Table raw(QStringLiteral("raw"));
    store::openSecondCursor(raw, data->Equipment_Table);
    const struct {
        const char *type, *make, *owner, *shop;
    } records[] = {{"Regulator", "Aqua Works", "Jo", "Reef Shop"}, {"Fins", "Kick", "Ann", "Harbour Divers"}};
    for (const auto& r : records) {
        raw.append();
        raw[fld::Type].setAsString(QLatin1String(r.type));
        raw[fld::Make].setAsString(QLatin1String(r.make));
        raw[fld::OwnerName].setAsString(QLatin1String(r.owner));
        raw[fld::DiveShop].setAsString(QLatin1String(r.shop));
        raw[fld::Description].setAsString(QStringLiteral("Kept in the %1 bag").arg(QLatin1String(r.type)));
        raw.post();
    }
    print("PrintEquipmentListItem");
    ASSERT_EQ(pages(), 1);
    const QString page = text(1);
    EXPECT_EQ(page.count(QStringLiteral("Scuba Diving Equipment List")), 1);
    // "Purchaced from" is matched as it is printed, once per record.
    EXPECT_EQ(page.count(QStringLiteral("Purchaced from")), 2);
    for (const char* value : {"Regulator", "Aqua Works", "Reef Shop", "Fins", "Kick", "Harbour Divers",
                              "Kept in the Fins bag", "Description:", "Warranty", "S/N"})
        EXPECT_TRUE(page.contains(QLatin1String(value))) << value;
}

TEST_F(PrintedLogsTest, TheEquipmentListRunsOverPages)
{
    store::Table raw(QStringLiteral("raw"));
    store::openSecondCursor(raw, data->Equipment_Table);
    for (int n = 0; n < 7; ++n) {
        raw.append();
        raw[fld::Type].setAsString(QStringLiteral("Tank %1").arg(n));
        raw[fld::Make].setAsString(QStringLiteral("Maker"));
        raw.post();
    }
    // Seven records at three blocks a page fill pages of 3, 3 and 1, which puts Tank 6 alone on
    // page 3.
    print("PrintEquipmentListItem");
    // Three blocks of 74.1 mm fit under the title on a Letter page.
    EXPECT_EQ(pages(), 3);
    EXPECT_TRUE(text(3).contains(QStringLiteral("Tank 6")));
}

TEST_F(PrintedLogsTest, A4PaperHoldsTheSameLayout)
{
    addDive(1, {{"Location", "Blue Hole"}, {"TemperatureAir", 29}, {"DiveMaster", "Kim Long-Surname"}, {"Format", 1}});
    for (const char* item : {"PrintDiveLogsItem", "PrintDiveLogsLandscapeItem"}) {
        SCOPED_TRACE(item);
        // The paper is set again on each pass, and toPdf applies it to the printer handed over by
        // the report. pdfinfo names the size "(A4)" in its output.
        chosenPaper = QPageSize(QPageSize::A4); // as chosen in the preview's page set-up
        print(item);
        ASSERT_EQ(pages(), 1);
        EXPECT_TRUE(poppler(QStringLiteral("pdfinfo"), {pdf}).contains(QStringLiteral("(A4)")));
        const QString page = text(1);
        for (const char* value : {"Kim Long-Surname", "29", "Air Temp(C)", "Blue Hole", "Decompression"})
            EXPECT_TRUE(page.contains(QLatin1String(value))) << value;
    }
}

TEST_F(PrintedLogsTest, AnEntryPrintsTheGraphOfItsDiveComputerRecord)
{
    store::Table raw(QStringLiteral("raw"));
    store::openSecondCursor(raw, data->DiveComputer_Table);
    raw.append();
    raw[fld::DiveStamp].setAsString(QStringLiteral("COBRA-1"));
    raw[fld::ComputerType].setAsInteger(3); // a Suunto Vyper
    raw[fld::Format].setAsString(QStringLiteral("1"));
    raw[fld::SampleRate].setAsInteger(20);
    // The depth samples are separated by CR LF and stored as text, like the other logs in these
    // tests.
    raw[fld::DepthLog].setAsString(QStringLiteral("0\r\n5\r\n12\r\n18\r\n12\r\n5\r\n0\r\n"));
    raw[fld::OwnerName].setAsString(QStringLiteral("Ann")); // the record of another diver still counts
    raw.post();
    // Only dive 1's stamp matches the computer record, so only page 1 carries a graph. Dive 2's
    // unmatched stamp simply prints no graph.
    addDive(1, {{"DiveStamp", "COBRA-1"}});
    addDive(2, {{"DiveStamp", "NO-SUCH"}});
    print("PrintDiveLogsItem");
    ASSERT_EQ(pages(), 2);
    // The graph's own titles are printed with it.
    EXPECT_TRUE(text(1).contains(QStringLiteral("Depth in Meters"))) << text(1).toStdString();
    EXPECT_FALSE(text(2).contains(QStringLiteral("Depth in Meters")));
}

TEST_F(PrintedLogsTest, PrintZafPageGoesStraightToThePrinter)
{
    // Printing the window straight away must use the direct path and never the preview.
    main->resize(900, 600);
    print("PrintZafPageItem");
    EXPECT_EQ(printedDirectly, 1);
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(pages(), 1);
}

TEST_F(PrintedLogsTest, PrintGraphPrintsTheChartAsShownOrOnWhite)
{
    auto* button = widget<QPushButton>(main.get(), "PrintGraphButton");
    ASSERT_NE(button, nullptr);
    auto* chart = widget<QChartView>(main.get(), "Chart1");
    ASSERT_NE(chart, nullptr);
    main->resize(1100, 750);
    main->show();
    main->showPage(Page::DiveComputer);
    QCoreApplication::processEvents();
    ASSERT_TRUE(chart->chart()->isPlotAreaBackgroundVisible());
    // The flag starts true, so the white-background case fails if the preview callback never runs.
    bool shadedWhilePrinting = true;
    // This runner replaces the one from SetUp for this test, to read the chart's shading at the
    // moment the page is painted. TearDown still clears it.
    gui::PrintRunner runner;
    runner.preview = [&](QPrinter& printer, const gui::PagePainter& paint, QWidget*) {
        ++previews;
        shadedWhilePrinting = chart->chart()->isPlotAreaBackgroundVisible();
        toPdf(printer, paint);
    };
    runner.print = [](QPrinter&, const gui::PagePainter&) {};
    gui::setPrintRunner(runner);
    const struct {
        const char* item;
        bool shaded;
    } cases[] = {{"WhiteBackgroundItem", false}, {"NormalItem", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        widget<QAction>(button, c.item)->trigger();
        EXPECT_EQ(shadedWhilePrinting, c.shaded);
        EXPECT_EQ(pages(), 1);
        EXPECT_TRUE(text(1).contains(QStringLiteral("Dive Log Chart"))) << text(1).toStdString();
        // The chart on the page looks as before.
        EXPECT_TRUE(chart->chart()->isPlotAreaBackgroundVisible());
    }
    // One preview per menu item.
    EXPECT_EQ(previews, 2);
}

} // namespace
} // namespace zaf::test
