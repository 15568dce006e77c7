#pragma once

#include "ui/application/window_feature.h"
#include "ui/reports/dive_log_report.h"
#include "ui/reports/equipment_report.h"

#include <QObject>
#include <memory>

class QPrinter;

namespace zaf::store {
class TData_Form;
}

namespace zaf::gui {

class WindowServices;

/// The File menu's printed logs ("&Dive Logs", "Dive Logs Landscape", "&Blank Log Page",
/// "&Equipment List") and "Print ZAF Page". Each report opens in a print preview, from which
/// the diver prints it (on any printer or into a PDF file) or closes it; the command returns
/// when the preview is closed. Reports are laid out on Letter paper; the diver may choose A4
/// in the preview's page set-up, and the choice holds for the rest of the run.
class ReportsFeature : public QObject, public WindowFeature {
public:
    /// `graphPainter` draws a dive's profile graph into a report's graph box.
    ReportsFeature(WindowServices& window, store::TData_Form& data, GraphPainter graphPainter);
    ~ReportsFeature() override;

    /// "&Dive Logs" (portrait, one entry a page) or "Dive Logs Landscape" (two a page).
    void printDiveLogs(bool landscape);
    /// "&Blank Log Page": one page with every caption and no value.
    void printBlankLogPage();
    /// "&Equipment List": every equipment record, whoever owns it.
    void printEquipmentList();
    /// "Print ZAF Page": a picture of the main window, as shown, on the printer, without a
    /// preview.
    void printZafPage();

    /// The printer the reports use (its paper is the diver's choice).
    QPrinter& printer() { return *m_printer; }

private:
    /// Says in the status line what is happening while a report's window is made and opened.
    template <typename Form>
    Form& openReport(std::unique_ptr<Form>& form);
    void paintDiveLogs(QPrinter& printer, bool landscape);
    void paintEquipment(QPrinter& printer);
    DiveBlockExtras extrasFor(const PrintedDive& dive, const QImage& diverPicture);

    WindowServices& m_window;
    store::TData_Form& m_data;
    GraphPainter m_graphPainter;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<TPrintLog_Form> m_portrait;
    std::unique_ptr<TPrintLog_Landscape_form> m_landscape;
    std::unique_ptr<TPrintEquipment_Form> m_equipment;
};

/// The footer line of a printed dive log page.
QString diveLogFooter();

} // namespace zaf::gui
