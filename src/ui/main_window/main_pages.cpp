// The main window's pages: the record pages over the data module's tables, the start page,
// the toolbar's page buttons, and the window's view state, which the record rules use to
// reach the pages.
#include "ui/main_window/main_window.h"

#include "core/program_dir.h"
#include "core/ui.h"
#include "store/rules/data_form.h"
#include "ui/application/application.h"
#include "ui/main_window/background_pictures.h"
#include "ui/widgets/clickable_label.h"
#include "ui/application/error_handler.h"
#include "ui/application/program_icon.h"
#include "ui/widgets/record_navigator.h"
#include "ui/pages/others_log_page.h"
#include "ui/pages/record_page.h"
#include "store/engine/errors.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <iterator>

namespace zaf::gui {
namespace {

/// The pages whose toolbar button, pressed again, shows or hides their table view.
bool hasTableViewToggle(Page page)
{
    // A second press on any page not listed here just shows it again through showPage.
    switch (page) {
    case Page::DiveLog:
    case Page::Divers:
    case Page::DiveSites:
    case Page::DiveResources:
    case Page::TripReport:
    case Page::Equipment:
    case Page::OthersLogs:
        return true;
    default:
        return false;
    }
}

/// Background slot of each page; the pages without one take the Divers picture.
int backgroundSlotOf(Page page)
{
    // Dive Log and Others' Logs share slot 4; Divers and every page not listed fall to the
    // default, the Divers slot.
    switch (page) {
    case Page::DiveLog:
    case Page::OthersLogs:
        return DiveLogBackground;
    case Page::DiveSites:
        return DiveSiteBackground;
    case Page::DiveResources:
        return DiveResourcesBackground;
    case Page::TripReport:
        return TripReportBackground;
    case Page::Equipment:
        return EquipmentBackground;
    case Page::Pictures:
        return PicturesBackground;
    case Page::Search:
        return SearchBackground;
    case Page::Statistics:
        return StatisticsBackground;
    default:
        return DiversBackground;
    }
}

} // namespace

// Fills the ZAF Main tab, whose layout buildPages made as a QVBoxLayout, which the static_cast
// below relies on. The stretches, 2 above and 3 below, put the picture, name and hint a little
// above the middle.
void TMain::buildStartPage()
{
    QWidget* sheet = m_pages->widget(int(Page::ZafMain));
    auto* picture = new ClickableLabel(sheet);
    picture->setObjectName(QStringLiteral("StartPicture"));
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(programIcon(160));
    picture->setCursor(Qt::PointingHandCursor);
    picture->setToolTip(QStringLiteral("Dive Log"));
    // Clicking the picture opens the Dive Log page, as the hint text tells.
    picture->clicked = [this] { showPage(Page::DiveLog); };
    auto* name = new QLabel(QStringLiteral("Zafaro"), sheet);
    name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont big = name->font();
    // 2.2 times the label's default point size, in bold.
    big.setPointSizeF(big.pointSizeF() * 2.2);
    big.setBold(true);
    name->setFont(big);
    auto* hint = new QLabel(QStringLiteral("Click the flag to open your dive log."), sheet);
    hint->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto* column = static_cast<QVBoxLayout*>(sheet->layout());
    column->addStretch(2);
    column->addWidget(picture);
    column->addWidget(name);
    column->addWidget(hint);
    column->addStretch(3);
}

void TMain::wireRecordPage(RecordPage* page)
{
    RecordNavigator* navigator = page->navigator();
    // Only the Dive Log page with a navigator gets the hook; every other page is left as it is.
    if (!navigator || page->page() != Page::DiveLog)
        return;
    // Moving in the dive log first stores the entry being edited; a refusal is let go, the
    // move goes on from the entry as it stands.
    navigator->addBeforeAction([this](NavigatorButton) {
        // m_data is read on each press, so it must be set whenever the navigator is used.
        store::Table& log = m_data->DiveLog_Table;
        if (log.isOpen() && log.isEditing()) {
            try {
                log.post();
            } catch (const store::DatabaseError&) {
            }
        }
    });
}

// --- the toolbar

void TMain::toolBarPage(Page page)
{
    // The message board needs the network functions; without them the press only shows a notice.
    if (page == Page::MessageBoard && !networkFunctionsVisible()) {
        ui().message(QStringLiteral("You must connect to the internet for this feature to function."),
                     MessageKind::Information);
        return;
    }
    // Without network functions the Search button finds in the local tables instead.
    if (page == Page::Search && !networkFunctionsVisible()) {
        // Triggering the Find item runs what is connected to it, and does nothing while that item
        // is disabled.
        command(WindowCommand::Find).trigger();
        return;
    }
    // A press on the page already shown toggles its table view when the page has that toggle, and
    // does nothing more even without a record page; other presses show the page.
    if (currentPage() == page && hasTableViewToggle(page)) {
        if (RecordPage* record = recordPage(page))
            record->toggleTableView();
        return;
    }
    showPage(page);
}

// --- pictures and colours

void TMain::loadBackgrounds()
{
    // Fills slots 1 to 12 of m_backgrounds; slot 0 is never used. A missing or unreadable file
    // leaves a null pixmap.
    const QString directory = backgroundsDirectory();
    for (int slot = 1; slot < BackgroundSlotCount; ++slot) {
        const QString file = backgroundFile(directory, slot);
        m_backgrounds[slot] = file.isEmpty() ? QPixmap() : QPixmap(file);
    }
    m_leftPanel->setPixmap(m_backgrounds[LeftPanelBackground]);
    // The left panel shows only while slot 1 has a picture.
    m_leftPanel->setVisible(!m_backgrounds[LeftPanelBackground].isNull());
    for (RecordPage* page : m_recordPages) {
        if (!page)
            continue;
        const QPixmap& own = m_backgrounds[backgroundSlotOf(page->page())];
        // A page without its own picture takes the Divers one; when that is null too, the page
        // gets a null pixmap.
        page->setBackground(own.isNull() ? m_backgrounds[DiversBackground] : own);
        // Every record page shares the bottom bar picture.
        page->setBarBackground(m_backgrounds[BottomBarBackground]);
    }
}

// Record pages not yet made are null and skipped.
void TMain::setCaptionColour(const QColor& colour)
{
    for (RecordPage* page : m_recordPages)
        if (page)
            page->setCaptionColour(colour);
}

// --- view state

RecordPage* TMain::recordPage(Page page) const
{
    // Null for an index outside m_recordPages and for a page that has no record page, so each
    // setter below does nothing for such pages.
    const int index = int(page);
    return index >= 0 && index < int(std::size(m_recordPages)) ? m_recordPages[index] : nullptr;
}

void TMain::setUnitCaptions(Page page, const UnitCaptions& captions)
{
    if (RecordPage* record = recordPage(page))
        record->setUnitCaptions(captions);
}

SurfaceIntervalBoxes TMain::surfaceIntervalBoxes(Page page) const
{
    RecordPage* record = recordPage(page);
    // Default boxes when the page has no record page.
    return record ? record->surfaceIntervalBoxes() : SurfaceIntervalBoxes{};
}

void TMain::setSurfaceIntervalBoxes(Page page, const SurfaceIntervalBoxes& boxes)
{
    if (RecordPage* record = recordPage(page))
        record->setSurfaceIntervalBoxes(boxes);
}

void TMain::setControlShown(Page page, PageControl control, bool shown)
{
    if (RecordPage* record = recordPage(page))
        record->setControlShown(control, shown);
}

// A closed table also keeps the normal face, since shading needs both table tests to pass.
void TMain::setPageShaded(Page page, bool shaded)
{
    // An empty table shows no record of anybody's: its page keeps the normal face.
    if (RecordPage* record = recordPage(page))
        record->setShaded(shaded && record->table().isOpen() && !record->table().isEmpty());
}

bool TMain::showPicture(Page page, const QString& filePath)
{
    RecordPage* record = recordPage(page);
    // False when the page has no record page or the page refused the file.
    return record && record->showPicture(filePath);
}

void TMain::setPictureAction(Page page, PictureAction action)
{
    if (RecordPage* record = recordPage(page))
        record->setPictureAction(action);
}

void TMain::resetPageScroll(Page page)
{
    if (RecordPage* record = recordPage(page))
        record->resetScroll();
}

void TMain::resetOthersPictureScroll()
{
    // The Others' Logs page may not exist; then nothing happens.
    if (m_othersLogPage)
        m_othersLogPage->resetPictureScroll();
}

} // namespace zaf::gui
