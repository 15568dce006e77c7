/*
 * Builds and runs the Trip Report page, a form over the travel table whose fields, cost total,
 * dive list and picture tab are bound through the page's binder to the current trip record. The
 * constructor lays out the grid by row and column and wires the cost fields so that the total is
 * recomputed. It keeps the dive list in step with the trip's Dives field through a hidden edit
 * box. The list is changed through the selection window, the Clear Dives button or the Insert and
 * Delete keys, and each of these rebuilds it from the record. Entering the page makes sure a
 * record exists and replays the table's after-scroll handler before the dives are shown.
 */
#include "ui/pages/trip_report_page.h"

#include "calc/dive_time_rules.h"
#include "core/ui.h"
#include "store/rules/data_form.h"
#include "store/rules/drop_down_lists.h"
#include "store/rules/record_owner.h"
#include "store/rules/trip_dives.h"
#include "ui/widgets/bound_widgets.h"
#include "ui/pages/dive_selection_window.h"
#include "ui/pages/linked_records.h"
#include "ui/widgets/memo_enlargement.h"
#include "ui/widgets/name_lookup.h"
#include "ui/application/slot_errors.h"
#include "ui/pages/page_pieces.h"
#include "ui/pictures/picture_commands.h"
#include "ui/pictures/picture_panel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zaf::gui {

namespace {

const QString kPrefix = QStringLiteral("Trip");

/// The cost fields whose sum is the trip's total.
constexpr store::FieldName kCosts[] = {fld::RoomRate, fld::AirFare, fld::DiveCost, fld::MealCost, fld::MiscCost};

} // namespace

// The location lookup reads the menu items of the Location drop-down list. One company lookup over
// the dive resources serves the Travel Agent, Dive Shop and Lodging fields.
TripReportPage::TripReportPage(store::TData_Form& dataForm, QWidget* parent)
    : RecordPage(Page::TripReport, dataForm.Travel_DataSource, QStringLiteral("TravelNavigator"), parent)
    , m_data(dataForm)
    , m_locations(std::make_unique<NameLookup>(dataForm.MenuItems_Table, QVariantList{store::DropDownLists::Location}))
    , m_companies(std::make_unique<NameLookup>(dataForm.DiveResources_Table))
{
    setObjectName(QStringLiteral("TripReportPage"));
    // One grid lines up the fields, the report beside the sub-pages, and the owner row.
    FieldForm fields(form(), binder(), kPrefix);
    fields.text(fld::TripNumber, tr("Trip Number"), 0, 0);
    // The location's items are filled by listsReloaded at the end of the constructor.
    // writeChoiceIntoRecord stores the chosen text in the Location field.
    m_location = fields.link(fld::Location, tr("Location"), m_locations.get(), false, 0, 1, 3,
                             QStringLiteral("TripLocation_Edit"));
    writeChoiceIntoRecord(m_location, binder(), fld::Location);
    fields.list(fld::TripRating, tr("Trip Rating"), ratingItems(), 0, 4);
    fields.text(fld::StartDate, tr("Start Date"), 1, 0);
    fields.text(fld::EndDate, tr("End Date"), 1, 1);
    // A double click on either date opens the picker only while the binder reports the record
    // editable.
    for (store::FieldName date : {fld::StartDate, fld::EndDate})
        binder().onDoubleClick(date, [this, date] {
            if (binder().editable())
                calc::pickDateTime(table(), date);
        });
    fields.link(fld::TravelAgent, tr("Travel Agent"), m_companies.get(), true, 1, 2, 3);
    fields.link(fld::DiveShop, tr("Dive Shop"), m_companies.get(), true, 2, 0, 2);
    fields.link(fld::Lodging, tr("Lodging"), m_companies.get(), true, 2, 2, 3);
    installRecordLinks(*this, m_data,
                       {{fld::TravelAgent, LinkedTable::DiveResources, QStringLiteral("Agent")},
                        {fld::DiveShop, LinkedTable::DiveResources},
                        {fld::Lodging, LinkedTable::DiveResources, QStringLiteral("Lodge")}});
    const char* const costCaptions[] = {"Room Rate", "Air Fare", "Dive Cost", "Meal Cost", "Misc. Cost"};
    // kCosts and costCaptions must keep the same order and five entries each: index i pairs a
    // field with its caption and puts it in column i of row 3.
    for (int i = 0; i < 5; ++i) {
        fields.text(kCosts[i], tr(costCaptions[i]), 3, i);
        // Leaving any cost box recomputes the total. Entering the total box recomputes it too, so
        // it is current when it is looked at.
        binder().onLeave(kCosts[i], [this] { updateTotalCost(); });
    }
    fields.text(fld::TotalCost, tr("Total Cost"), 4, 0);
    binder().onEnter(fld::TotalCost, [this] { updateTotalCost(); });
    m_currency = fields.text(fld::Currency, tr("Currency"), 4, 1);
    fields.text(fld::NumberofDives, tr("Number of Dives"), 4, 2);

    MemoField* report = fields.memo(fld::TripReport, tr("Trip Report"), 5, 0, 1, 2);
    // A long report reads better at full size: a double click lets it fill the page.
    (new MemoEnlargement(report, form()))->followDoubleClicks();
    m_tabs = new QTabWidget(form());
    m_tabs->setObjectName(QStringLiteral("TripSubPages"));
    fields.grid()->addWidget(m_tabs, 5, 2, 1, 3);

    auto* divesPanel = new QWidget(m_tabs);
    auto* divesLayout = new QVBoxLayout(divesPanel);
    divesLayout->setContentsMargins(4, 4, 4, 4);
    m_dives = new QListWidget(divesPanel);
    m_dives->setObjectName(QStringLiteral("TripDivesList"));
    m_dives->installEventFilter(this);
    // A line of the list stands for one of the trip owner's dives: a double click shows it.
    connect(m_dives, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        runReported([&] {
            // The owner comes from the trip record, and the dive number is parsed back from the
            // line's text, so the lines must keep the form that diveNumberOfChoice reads.
            showTripDive(*this, m_data, table()[fld::OwnerName].asString(), store::diveNumberOfChoice(item->text()));
        });
    });
    divesLayout->addWidget(m_dives);
    auto* buttons = new QHBoxLayout;
    m_addDives = new QPushButton(tr("Add Dives"), divesPanel);
    m_addDives->setObjectName(QStringLiteral("AddDivesButton"));
    m_clearDives = new QPushButton(tr("Clear Dives"), divesPanel);
    m_clearDives->setObjectName(QStringLiteral("ClearDivesButton"));
    buttons->addWidget(m_addDives);
    buttons->addWidget(m_clearDives);
    buttons->addStretch();
    divesLayout->addLayout(buttons);
    connect(m_addDives, &QPushButton::clicked, this, &TripReportPage::openDiveSelection);
    connect(m_clearDives, &QPushButton::clicked, this, &TripReportPage::clearDives);
    m_tabs->addTab(divesPanel, tr("Dives"));
    // The list follows the trip's memo through a hidden view of it.
    auto* memo = new QLineEdit(divesPanel);
    memo->hide();
    binder().bind(memo, fld::Dives, true);
    // Each change of the bound Dives text rebuilds the list from the record.
    binder().onTextChanged(fld::Dives, [this] { showDives(); });

    m_picture = listedPicturePanel(QStringLiteral("TripPicture"), dataForm, dataForm.Travel_Table, &attachToTrip, m_tabs);
    m_tabs->addTab(m_picture, tr("Pictures"));

    addOwnerRow(fields, 6);
    fields.grid()->setRowStretch(5, 1);
    addCaptions(fields.captions());

    // Runs only after m_location exists, because it fills that field's items.
    listsReloaded(dataForm);
}

TripReportPage::~TripReportPage() = default;

void TripReportPage::setControlShown(PageControl control, bool shown)
{
    switch (control) {
    case PageControl::AddDives:
        m_addDives->setVisible(shown);
        break;
    case PageControl::ClearDives:
        m_clearDives->setVisible(shown);
        break;
    case PageControl::Currency:
        m_currency->setVisible(shown);
        // The caption is found by the field's object name plus "_Caption", so both hide and show
        // together. If no caption is found, only the field changes.
        if (auto* caption = form()->findChild<QLabel*>(m_currency->objectName() + QStringLiteral("_Caption")))
            caption->setVisible(shown);
        break;
    default:
        RecordPage::setControlShown(control, shown);
        break;
    }
}

PictureFrame* TripReportPage::pictureFrame() const
{
    return m_picture->frame();
}

bool TripReportPage::showPicture(const QString& filePath)
{
    return m_picture->showPicture(filePath);
}

void TripReportPage::listsReloaded(const store::TData_Form& lists)
{
    m_location->setItems(lists.dropDownLists.entries(store::DropDownLists::Location));
}

void TripReportPage::enterPage()
{
    store::Table& trip = table();
    // An empty table is first given a record to show. Then the after-scroll handler is run by hand
    // even though no scroll happened, so whatever hangs on it follows the current trip.
    startRecordOnEmptyTable(trip);
    if (trip.isOpen() && trip.onAfterScroll)
        trip.onAfterScroll(trip);
    showDives();
}

void TripReportPage::showDives()
{
    m_dives->clear();
    store::Table& trip = table();
    // A closed table leaves the list empty.
    if (trip.isOpen())
        m_dives->addItems(store::tripDiveLines(trip));
}

void TripReportPage::updateTotalCost()
{
    // Another diver's trip is shown as it was sent, total included.
    if (binder().editable() && table().isOpen())
        store::updateTripTotalCost(table());
}

void TripReportPage::openDiveSelection()
{
    // Only the logged-in diver's own trip can gain dives.
    if (!table().isOpen() || !store::isOwnRecord(table()))
        return;
    // Pending edits are written to the record first, so the selection window reads the trip as it
    // is shown.
    binder().flush();
    // The window is made once as a child of the page. Later calls only reload it and show it
    // again, and its tripChanged signal rebuilds the list.
    if (!m_selection) {
        m_selection = new DiveSelectionWindow(m_data, this);
        m_selection->setWindowFlag(Qt::Window);
        connect(m_selection, &DiveSelectionWindow::tripChanged, this, &TripReportPage::showDives);
    }
    m_selection->reload();
    m_selection->setModal(true);
    m_selection->show();
}

void TripReportPage::clearDives()
{
    const QString question = QStringLiteral(
        "This will clear the dives from this trip report, your actual logs will not be affected.  Are you sure?");
    // Any answer but Yes leaves the trip untouched.
    if (ui().askYesNo(question) != Answer::Yes)
        return;
    try {
        store::clearTripDives(table());
    } catch (...) {
        reportCurrentException();
    }
    showDives();
}

void TripReportPage::removeSelectedDive()
{
    const int row = m_dives->currentRow();
    // row is -1 when no line is current. The list's row is passed as the dive's index in the trip,
    // which matches because showDives fills the list in the order tripDiveLines gives.
    if (row < 0 || !table().isOpen() || !store::isOwnRecord(table()))
        return;
    try {
        store::removeTripDive(table(), row);
    } catch (...) {
        reportCurrentException();
    }
    showDives();
}

bool TripReportPage::eventFilter(QObject* watched, QEvent* event)
{
    // Insert and Delete on the dive list are consumed here, so the list never handles them itself.
    // Every other event goes on to RecordPage.
    if (watched == m_dives && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Insert) {
            openDiveSelection();
            return true;
        }
        if (key == Qt::Key_Delete) {
            removeSelectedDive();
            return true;
        }
    }
    return RecordPage::eventFilter(watched, event);
}

} // namespace zaf::gui
