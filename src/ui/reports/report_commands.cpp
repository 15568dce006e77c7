/*
 * ReportsFeature ties five window commands to printed reports. Each dive log or equipment command
 * first saves the diver's pending edits. It then builds its report form once through openReport,
 * readies the one shared printer for the report's page and hands the print preview a callback that
 * paints the pages. Painting opens a QPainter on the printer, wraps it in a ReportCanvas and
 * places the canvas origin where contentOrigin puts the content on the current paper. The "Print
 * ZAF Page" command skips the preview: it prints a grab of the main window on a printer of its own
 * that copies the shared printer's paper size.
 */
#include "ui/reports/report_commands.h"

#include "core/cancel_flag.h"
#include "core/ui.h"
#include "divecomputer/profile_lookup.h"
#include "store/field_names.h"
#include "store/rules/data_form.h"
#include "ui/application/program_icon.h"
#include "ui/application/window_services.h"
#include "ui/dialogs/contact.h"
#include "ui/reports/printed_dive.h"
#include "ui/reports/report_canvas.h"
#include "ui/reports/report_pages.h"
#include "ui/widgets/print_preview.h"

#include <QPainter>
#include <QPrinter>
#include <QWidget>

namespace zaf::gui {

QString diveLogFooter()
{
    // The %1 placeholder takes the web site text, so the footer is built anew on each call.
    return QStringLiteral("Kept with ZAF, the diver's logbook  -  %1").arg(vendorWebSite());
}

// The printer is held by pointer and lives as long as the feature, so a paper chosen in one
// preview is still set for the next report.
ReportsFeature::ReportsFeature(WindowServices& window, store::TData_Form& data, GraphPainter graphPainter)
    : m_window(window), m_data(data), m_graphPainter(std::move(graphPainter)),
      m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    // Letter is set only here; setUpPrinter changes full-page mode, orientation and margins but
    // never the paper size, so the diver's later choice is kept.
    m_printer->setPageSize(QPageSize(QPageSize::Letter));
    m_printer->setDocName(QStringLiteral("ZAF"));
    window.takeCommand(WindowCommand::PrintDiveLogs, this, [this] { printDiveLogs(false); });
    window.takeCommand(WindowCommand::PrintDiveLogsLandscape, this, [this] { printDiveLogs(true); });
    window.takeCommand(WindowCommand::PrintBlankLogPage, this, [this] { printBlankLogPage(); });
    window.takeCommand(WindowCommand::PrintEquipmentList, this, [this] { printEquipmentList(); });
    window.takeCommand(WindowCommand::PrintZafPage, this, [this] { printZafPage(); });
}

ReportsFeature::~ReportsFeature() = default;

template <typename Form>
Form& ReportsFeature::openReport(std::unique_ptr<Form>& form)
{
    // The form is built only on the first use; later calls only repeat the status message.
    // processEvents lets the status line repaint before the form is built.
    if (!form) {
        ui().setStatus(QStringLiteral("Creating the Print dialog.  Please wait..."));
        ui().processEvents();
        form = std::make_unique<Form>();
    }
    ui().setStatus(QStringLiteral("Opening the Print screen.  Please wait..."));
    ui().processEvents();
    return *form;
}

DiveBlockExtras ReportsFeature::extrasFor(const PrintedDive& dive, const QImage& diverPicture)
{
    DiveBlockExtras extras;
    extras.diverPicture = diverPicture;
    // Without a graph painter the extras carry only the diver's picture, and the form gets no
    // graph callback to call.
    if (!m_graphPainter)
        return extras;
    // An entry without its dive computer record prints with an empty graph box.
    if (auto graph = divecomputer::profileForDive(m_data, dive.text(fld::DiveStamp)))
        extras.graph = [this, graph = std::move(*graph)](QPainter& painter, const QRectF& box) {
            // The profile was moved into the lambda, so the callback owns its own copy and draws
            // it whenever the form calls it with the box of its graph.
            m_graphPainter(painter, box, graph);
        };
    return extras;
}

void ReportsFeature::printDiveLogs(bool landscape)
{
    // The reports read the stored records: what the diver typed goes in first.
    m_window.saveChanges();
    // Only makes sure the form exists; paintDiveLogs later reaches it through the member pointer.
    if (landscape)
        openReport(m_landscape);
    else
        openReport(m_portrait);
    // The orientation is set before the preview opens, so the preview shows pages turned the right
    // way.
    setUpPrinter(*m_printer, landscape ? landscapeLogPage() : portraitLogPage());
    showPrintPreview(*m_printer, [this, landscape](QPrinter& printer) { paintDiveLogs(printer, landscape); },
                     &m_window.window());
}

void ReportsFeature::paintDiveLogs(QPrinter& printer, bool landscape)
{
    QPainter painter;
    // When the printer cannot be opened for painting, nothing is drawn and the preview gets an
    // empty document.
    if (!painter.begin(&printer))
        return;
    ReportCanvas canvas(painter, printer);
    // The origin is worked out from the printer's current paper each time the pages are painted,
    // so a paper chosen in the preview moves the blocks.
    const QPointF origin = contentOrigin(printer, landscape ? landscapeLogPage() : portraitLogPage());
    const QImage diverPicture = ownDiverPicture(m_data);
    if (landscape)
        m_landscape->resetCaptions();
    else
        m_portrait->resetCaptions();
    int printed = 0;
    forEachOwnDive(m_data, [&](const PrintedDive& dive) {
        // Landscape puts two entries on a page: dives 0, 1, 2 go to columns 0, 1, 0, and dive 2
        // starts a new page. In portrait the column is always 0, so each dive after the first gets
        // its own page.
        const int column = landscape ? printed % 2 : 0;
        if (printed > 0 && column == 0)
            printer.newPage();
        // Column 1 is shifted right by one block width plus the gap; column 0 keeps the content
        // origin.
        canvas.setOrigin(origin + QPointF(column * (kLandscapeBlockWidth + kLandscapeColumnGap), 0));
        const DiveBlockExtras extras = extrasFor(dive, diverPicture);
        if (landscape)
            m_landscape->paintEntry(canvas, dive, extras);
        else
            m_portrait->paintEntry(canvas, &dive, extras, diveLogFooter());
        ++printed;
        return true;
    });
}

void ReportsFeature::printBlankLogPage()
{
    // The form and the local extras are captured by reference. This holds because the preview
    // command returns only when the preview is closed.
    TPrintLog_Form& form = openReport(m_portrait);
    setUpPrinter(*m_printer, portraitLogPage());
    // The blank page carries the program's own picture where a diver's would be.
    DiveBlockExtras extras;
    extras.diverPicture = programIcon(256).toImage();
    showPrintPreview(
        *m_printer,
        [&form, &extras](QPrinter& printer) {
            QPainter painter;
            if (!painter.begin(&printer))
                return;
            ReportCanvas canvas(painter, printer);
            canvas.setOrigin(contentOrigin(printer, portraitLogPage()));
            form.resetCaptions();
            // A null dive makes the form paint its captions with no values.
            form.paintEntry(canvas, nullptr, extras, diveLogFooter());
        },
        &m_window.window());
}

void ReportsFeature::printEquipmentList()
{
    m_window.saveChanges();
    openReport(m_equipment);
    setUpPrinter(*m_printer, equipmentPage());
    showPrintPreview(*m_printer, [this](QPrinter& printer) { paintEquipment(printer); }, &m_window.window());
}

void ReportsFeature::paintEquipment(QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    ReportCanvas canvas(painter, printer);
    const ReportPage page = equipmentPage();
    const QPointF origin = contentOrigin(printer, page);
    const double paperHeight = printer.pageLayout().fullRect(QPageLayout::Millimeter).height();
    // This is the lowest position a block may reach, in millimetres from the paper's top edge. On
    // Letter it is 279.4 − 12.7 = 266.7.
    const double bottom = paperHeight - page.marginsMm.bottom();
    canvas.setOrigin(origin);
    m_equipment->paintTitle(canvas);
    double top = origin.y() + TPrintEquipment_Form::kTitleHeight;

    store::Table& equipment = m_data.Equipment_Table;
    // When the table is closed, the page carries only the title.
    if (!equipment.isOpen())
        return;
    // The records are walked with a cursor of their own instead of moving the equipment table
    // itself.
    store::Table cursor(QStringLiteral("print_equipment"));
    store::openSecondCursor(cursor, equipment);
    // The isEmpty test ends the loop at once on a table with no records.
    for (cursor.first(); !cursor.isEmpty() && !cursor.eof(); cursor.next()) {
        // A block starts on a new page when the rest of this one cannot hold it whole.
        if (top + TPrintEquipment_Form::kBlockHeight > bottom) {
            printer.newPage();
            top = origin.y();
        }
        PrintedEquipment record;
        // Every field goes in under its name as its display text. Comments is put in again
        // afterwards as its stored string.
        for (int i = 0; i < cursor.fieldCount(); ++i)
            record.insert(cursor.field(i).name(), cursor.field(i).displayText());
        record.insert(fld::Comments, cursor[fld::Comments].asString());
        canvas.setOrigin(QPointF(origin.x(), top));
        // The form gets the room left on this page and origin.y() − top. That is where a
        // continuation page's top lies, measured from the block's top, so a negative value. The
        // height it returns moves top down for the next record.
        top += m_equipment->paintRecord(canvas, record, bottom - top, origin.y() - top);
    }
}

void ReportsFeature::printZafPage()
{
    // The window is grabbed before anything else, so the picture shows it as it was when the
    // command ran.
    const QPixmap shot = m_window.window().grab();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(m_printer->pageLayout().pageSize());
    // The orientation follows the picture's shape. A 1200 × 800 grab prints landscape, and a
    // square one prints portrait.
    printer.setPageOrientation(shot.width() > shot.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    // As large as the printable area allows, without changing the window's shape.
    printDirectly(printer, onePicturePage(shot.size(), [&shot](QPainter& painter, const QRectF& box) {
                      painter.drawPixmap(box, shot, shot.rect());
                  }));
}

} // namespace zaf::gui
