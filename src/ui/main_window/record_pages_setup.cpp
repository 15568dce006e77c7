// The record pages of the main window and the commands and view state that need a
// particular page.
#include "ui/main_window/main_window.h"

#include "core/ui.h"
#include "store/rules/copy_dive_record.h"
#include "store/rules/data_form.h"
#include "ui/application/application.h"
#include "divecomputer/dive_log_link.h"
#include "ui/divecomputer/dive_computer_page.h"
#include "ui/divecomputer/dive_glance.h"
#include "ui/widgets/date_time_picker.h"
#include "ui/pages/dive_log_form.h"
#include "ui/pages/dive_log_page.h"
#include "ui/pages/dive_resources_page.h"
#include "ui/pages/dive_site_page.h"
#include "ui/pages/divers_page.h"
#include "ui/pages/equipment_page.h"
#include "ui/pages/linked_records.h"
#include "ui/application/error_handler.h"
#include "ui/dialogs/menu_editor.h"
#include "ui/pages/others_log_page.h"
#include "ui/pages/pictures_page.h"
#include "ui/pages/statistics_page.h"
#include "ui/pages/trip_report_page.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace zaf::gui {
namespace {

/// The buttons a page's navigator offers until the record rules choose: downloaded records
/// are not typed in, and the others' log is only read.
unsigned navigatorButtonsOf(Page page)
{
    const unsigned moves = NavFirst | NavPrior | NavNext | NavLast;
    switch (page) {
    case Page::DiveComputer:
        return moves | NavDelete;
    case Page::OthersLogs:
        return moves;
    default:
        return moves | NavInsert | NavDelete;
    }
}

} // namespace

void TMain::releaseRecordPages()
{
    // The pages and windows over the store's tables go before the store does: a widget that
    // is destroyed may still write back what was typed into it.
    m_menuEditor.reset();
    // The window's own controls that sit on tool pages stay with the window.
    for (QWidget* own : {static_cast<QWidget*>(m_diveComputer), static_cast<QWidget*>(m_screenSaverButton)}) {
        own->hide();
        own->setParent(this);
    }
    for (RecordPage*& page : m_recordPages) {
        delete page;
        page = nullptr;
    }
    m_diveLogPage = nullptr;
    m_othersLogPage = nullptr;
    m_diversPage = nullptr;
}

void TMain::buildRecordPages()
{
    store::TData_Form& d = *m_data;
    auto place = [this](RecordPage* page) {
        m_recordPages[int(page->page())] = page;
        page->setNavigatorButtons(navigatorButtonsOf(page->page()));
        m_pages->widget(int(page->page()))->layout()->addWidget(page);
        wireRecordPage(page);
        // The feature that fetches records may come and go while the pages stay.
        page->setRecordDownload([this](const RecordRequest& request) { return m_recordDownload && m_recordDownload(request); });
        // Every "Owner" box names a diver, whose record it leads to.
        installOwnerLink(*page, *m_data);
    };
    m_diveLogPage = new DiveLogPage(d, this);
    m_othersLogPage = new OthersLogPage(d, this);
    m_diversPage = new DiversPage(d, this);
    place(m_diveLogPage);
    place(m_diversPage);
    place(new DiveSitePage(d, this));
    place(new DiveResourcesPage(d, this));
    place(new TripReportPage(d, this));
    place(new EquipmentPage(d, this));
    place(m_othersLogPage);

    // The tool pages with a table get their frame and navigator here; what they show comes
    // with the work they belong to.
    auto* computer = new DiveComputerPage(d, m_diveComputer, this);
    computer->setWindow(this);
    place(computer);
    // "Graph" on the two dive pages shows the dive's profile on the Dive Computer page.
    connect(addGraphButton(m_diveLogPage->diveForm().copyRecordButton(), QStringLiteral("Button9")),
            &QPushButton::clicked, this, [this] {
                runCommand([this] { divecomputer::showDiveProfile(*m_data, m_data->DiveLog_Table, m_diveComputerFetch); });
            });
    connect(addGraphButton(m_othersLogPage->diveForm().copyRecordButton(), QStringLiteral("Button44")),
            &QPushButton::clicked, this, [this] {
                runCommand([this] { divecomputer::showDiveProfile(*m_data, m_data->OthersLog_Table, m_diveComputerFetch); });
            });

    // Each dive page shows the dive's profile beside its form.
    new DiveGlance(d, d.DiveLog_DataSource, m_diveLogPage->diveForm().glanceSlot());
    new DiveGlance(d, d.OthersLog_DataSource, m_othersLogPage->diveForm().glanceSlot());

    place(new PicturesPage(d, m_screenSaverButton, this));
    place(new StatisticsPage(d, this));

    connect(m_diveLogPage, &DiveLogPage::copyRecordRequested, this, [this] { Button20Click(true); });
    connect(m_othersLogPage, &OthersLogPage::copyRecordRequested, this, [this] { Button20Click(false); });

    // The window is the one listener of the lists' reloading.
    d.dropDownLists.onReloaded = [this] {
        for (RecordPage* page : m_recordPages)
            if (page)
                page->listsReloaded(*m_data);
    };
    loadBackgrounds();
}

QString TMain::depthUnitCaption() const
{
    // Asked by the oxygen rule every time a field is left: the button is at hand, not searched.
    QPushButton* button = m_diveLogPage ? m_diveLogPage->diveForm().unitButton(UnitButton::Depth) : nullptr;
    return button ? button->text() : ViewState::depthUnitCaption();
}

QString TMain::diverDepthUnitCaption() const
{
    return m_diversPage ? m_diversPage->depthUnitCaption() : ViewState::diverDepthUnitCaption();
}

void TMain::setDiverUnitCaptions(const QString& depth, const QString& weight)
{
    if (m_diversPage)
        m_diversPage->setDiverUnitCaptions(depth, weight);
}

void TMain::setNavigatorButtons(Page page, unsigned buttons)
{
    // The rules choose among the buttons a page's navigator has; they add none it lacks.
    if (RecordPage* record = recordPage(page))
        record->setNavigatorButtons(buttons & navigatorButtonsOf(page));
}

void TMain::showGasMixturePage()
{
    if (m_diveLogPage)
        m_diveLogPage->showGasMixture();
}

std::optional<double> TMain::pickDateTime(double current)
{
    if (!m_picker)
        m_picker = new DateTimePicker(this);
    return m_picker->pick(current, QCursor::pos());
}

void TMain::redrawProfile()
{
    if (auto* computer = qobject_cast<DiveComputerPage*>(recordPage(Page::DiveComputer)))
        computer->update_dive_graph();
}

void TMain::refreshCertifications()
{
    if (m_diversPage)
        m_diversPage->refreshCertifications();
}

// --- Copy Record

void TMain::Button20Click(bool fromDivePage)
{
    if (!m_data)
        return;
    store::Table& source = fromDivePage ? m_data->DiveLog_Table : m_data->OthersLog_Table;
    runCommand([this, &source] { store::copyDiveRecord(*m_data, source); });
}


void TMain::openDropDownListEditor()
{
    if (m_data)
        TMenu_Editor::open(m_menuEditor, *m_data, this);
}

} // namespace zaf::gui
