/*
 * Builds the Dive Log page: a record page over the dive log data source that owns name lookups for
 * divers, dive sites, dive resources and locations, and passes them to the shared dive log form so
 * its link and location fields become editable drop-downs. The constructor wires the unit buttons,
 * field rules, surface interval boxes, picture strip, record links and dive list in turn. Most
 * derived-value rules pass through ifEditable, so they act only while the data source allows
 * editing. The form owns the widgets, and the page forwards captions, interval boxes and the gas
 * mixture tab to it.
 */
#include "ui/pages/dive_log_page.h"

#include "calc/dive_time_rules.h"
#include "calc/gas_rules.h"
#include "calc/unit_commands.h"
#include "core/ui.h"
#include "store/rules/data_form.h"
#include "store/rules/delete_records.h"
#include "store/rules/dive_site_into_dive.h"
#include "ui/widgets/bound_widgets.h"
#include "ui/pages/dive_list.h"
#include "ui/pages/dive_log_form.h"
#include "ui/pages/linked_records.h"
#include "ui/application/slot_errors.h"
#include "ui/pictures/picture_commands.h"
#include "ui/pictures/picture_strip.h"
#include "ui/pictures/picture_viewer.h"
#include "ui/widgets/memo_enlargement.h"
#include "ui/widgets/name_lookup.h"

#include <QLineEdit>
#include <QPushButton>

namespace zaf::gui {

namespace {

// The control prefix is empty, so unit buttons and interval boxes carry bare names such as
// "DepthUnitButton". Fields get the "DiveLog" prefix, as in "DiveLog_StartTime".
const DiveLogFormNames kNames{QStringLiteral("DiveLog"), QStringLiteral("DiveLogDiverName"),
                              QStringLiteral("DiveLogSubPages"), QString(),
                              QStringLiteral("DiveLogCopyRecordButton")};

} // namespace

// The lookups live as long as the page. The location lookup reads the menu items table, given the
// key list {"Location"}.
DiveLogPage::DiveLogPage(store::TData_Form& dataForm, QWidget* parent)
    : RecordPage(Page::DiveLog, dataForm.DiveLog_DataSource, QStringLiteral("DiveLogNavigator"), parent),
      m_data(dataForm),
      m_divers(std::make_unique<NameLookup>(dataForm.Divers_Table)),
      m_diveSites(std::make_unique<NameLookup>(dataForm.DiveSite_Table)),
      m_diveResources(std::make_unique<NameLookup>(dataForm.DiveResources_Table)),
      m_locations(std::make_unique<NameLookup>(dataForm.MenuItems_Table, QVariantList{QStringLiteral("Location")}))
{
    setObjectName(QStringLiteral("DiveLogPage"));
    // Non-null lookups are what make the form build drop-downs rather than the read-only text of
    // the Others' Logs page.
    const DiveLogLookups lookups{m_divers.get(), m_diveSites.get(), m_diveResources.get(), m_locations.get()};
    m_form = new DiveLogForm(*this, kNames, &lookups);
    // Registers every form caption with the page, so the configured caption colour reaches them.
    addCaptions(m_form->captions());

    // Hidden until setControlShown(CopyRecord, true) shows it.
    m_form->copyRecordButton()->hide();
    connect(m_form->copyRecordButton(), &QPushButton::clicked, this, &DiveLogPage::copyRecordRequested);
    for (UnitButton which : {UnitButton::Depth, UnitButton::Visibility, UnitButton::Altitude, UnitButton::Temperature,
                             UnitButton::Weight}) {
        // All five buttons run the same conversion of the whole entry; which button was pressed is
        // not passed on.
        connect(m_form->unitButton(which), &QPushButton::clicked, this,
                [this] { calc::convertDiveLogEntry(m_data); });
    }
    // unitCaptions yields an optional; when it is empty, the buttons keep the captions the form
    // built them with.
    if (const auto captions = unitCaptions(QStringLiteral("0")))
        m_form->setUnitCaptions(*captions);

    installFieldRules();
    installIntervalBoxRules();
    installPictureStrip();
    // false: this is the diver's own log, so the diver, site and shop are not searched among
    // another owner's records.
    installRecordLinks(*this, m_data, diveLogLinks(false));
    // Fills the location and computer drop-downs once at start; later reloads call this again.
    listsReloaded(dataForm);

    m_list = installDiveList(*this, dataForm, dataForm.DiveLog_DataSource, QStringLiteral("DiveLogList"),
                             QStringLiteral("Dive Log List"));
    connect(m_list, &DiveList::deleteRequested, this, &DiveLogPage::deleteDives);

    // The boxes show the entry's surface interval after every move and change of the entry.
    m_intervalLink.onDataChange = [this](store::Field*) { calc::showSurfaceInterval(Page::DiveLog, m_data.DiveLog_Table); };
    // onDataChange is set before attaching, so the first move already refreshes the boxes.
    m_intervalLink.attach(&dataForm.DiveLog_DataSource);
}

DiveLogPage::~DiveLogPage() = default;

void DiveLogPage::ifEditable(void (*rule)(store::TData_Form&))
{
    // Another diver's entry is shown read-only: the rules that derive values leave it alone.
    if (m_data.DiveLog_DataSource.autoEdit)
        rule(m_data);
}

void DiveLogPage::installFieldRules()
{
    RecordBinder& b = binder();
    store::TData_Form& d = m_data;
    // Turns a rule into a no-argument callback that runs it only through ifEditable.
    auto editing = [this](void (*rule)(store::TData_Form&)) { return [this, rule] { ifEditable(rule); }; };

    // Times
    b.onEnter(fld::StartTime, editing(calc::proposeStartTime));
    // While the start time is typed, each key release clears the day time; leaving the field then
    // derives the other times from it.
    b.onKeyReleased(fld::StartTime, editing(calc::clearDayTime));
    b.onLeave(fld::StartTime, editing(calc::deriveDiveTimes));
    b.onLeave(fld::EndTime, editing([](store::TData_Form& form) {
                  form.Sync_log_time(1);
                  calc::updateNavigator(form);
              }));
    b.onLeave(fld::BottomTime, editing([](store::TData_Form& form) {
                  calc::computeGasConsumption(form);
                  form.Sync_log_time(2);
              }));
    // pickDateTime needs the field name, so these callbacks repeat the autoEdit check themselves
    // instead of using ifEditable.
    for (const char* field : {"StartTime", "EndTime"}) {
        const QString name = QLatin1String(field);
        b.onDoubleClick(name, [this, name] {
            if (m_data.DiveLog_DataSource.autoEdit)
                calc::pickDateTime(m_data.DiveLog_Table, name);
        });
    }

    // Gas figures
    for (const char* field : {"AirPressureStart", "AirPressureEnd", "MaximumDepth"})
        b.onLeave(QLatin1String(field), editing(calc::computeGasConsumption));
    // Resetting on both enter and leave discards any pressure-used figure typed into these boxes.
    for (const char* field : {"PSIUsed", "SACRate"}) {
        b.onEnter(QLatin1String(field), editing(calc::resetPressureUsed));
        b.onLeave(QLatin1String(field), editing(calc::resetPressureUsed));
    }
    // Five parts for each of three tanks give 15 fields; for example, tank 2 with "EPSI" binds
    // "T2EPSI".
    for (int tank = 1; tank <= 3; ++tank) {
        for (const char* part : {"SPSI", "EPSI", "T", "S", "P"})
            b.onLeave(QStringLiteral("T%1%2").arg(tank).arg(QLatin1String(part)), editing(calc::computeTanks));
    }
    for (const char* field : {"T1SPSI", "T1EPSI", "T1T"})
        b.onEnter(QLatin1String(field), editing(calc::prefillTank1));
    b.onLeave(fld::T1O2, editing(calc::computeOxygen));
    b.onLeave(fld::Gas, editing(calc::applyBreathingGas));
    // Showing the SAC volume only reads, so it runs on read-only entries too.
    b.onDoubleClick(fld::SACRate, [&d] { calc::showSacVolume(d); });
    // qobject_cast gives null if the O2pp field is not a line edit.
    auto* oxygen = qobject_cast<QLineEdit*>(m_form->field(fld::O2pp));
    b.onTextChanged(fld::O2pp, [oxygen] { DiveLogForm::showOxygenWarning(oxygen); });

    // The dive site brings its type, location and altitude along.
    b.onLeave(fld::DiveSite, editing(store::copyDiveSiteIntoDive));

    // The water conditions offered depend on how the diver got in.
    auto* conditions = static_cast<ListField*>(m_form->field(fld::WaterConditions));
    // Only "Shore Entry" and "Boat Entry" replace the items. Any other entry type leaves the list
    // as it was, so returning to another type does not restore the full list.
    b.onLeave(fld::EntryType, [&d, conditions] {
        const QString entry = d.DiveLog_Table[fld::EntryType].asString();
        if (entry == QLatin1String("Shore Entry") || entry == QLatin1String("Boat Entry"))
            conditions->setItems(waterConditionsFor(entry));
    });

    // The comments memo fills the page on a double click, and goes back on the next or on leaving it.
    m_form->commentsEnlargement()->followDoubleClicks();
}

void DiveLogPage::installIntervalBoxRules()
{
    // Only the first box derives the interval on entry, and only when the entry is editable; the
    // other two get an empty callback.
    for (int i = 0; i < 3; ++i) {
        std::function<void()> entered;
        if (i == 0)
            entered = [this] { ifEditable(calc::deriveSurfaceInterval); };
        // Storing refills the boxes of another diver's entry from the record, so it always runs.
        onFocusChange(m_form->intervalBox(i), entered, [this] { calc::storeSurfaceInterval(m_data); });
    }
}

void DiveLogPage::installPictureStrip()
{
    PictureStrip* strip = m_form->pictureStrip();
    strip->setCleansList(true);
    connect(strip, &PictureStrip::addRequested, this, [this, strip] {
        // runReported reports a failure instead of letting it leave the slot. The strip refreshes
        // even when addPicture returns no name.
        runReported([this, strip] {
            if (const std::optional<QString> name = addPicture(m_data))
                attachToDive(m_data, *name);
            strip->refresh();
        });
    });
    connect(strip, &PictureStrip::openRequested, this, [this, strip](const QString& name) {
        // The viewer opens on the clicked picture's position among the entry's picture lines.
        const QStringList lines = pictureLines(m_data.DiveLog_Table[fld::Pictures].asString());
        PictureViewer& viewer = openPictureViewer(m_data, this, lines, int(lines.indexOf(name)));
        // UniqueConnection keeps a viewer that is opened again from refreshing the strip twice per
        // deletion.
        connect(&viewer, &PictureViewer::pictureDeleted, strip, &PictureStrip::refresh, Qt::UniqueConnection);
    });
}

void DiveLogPage::deleteDives(const QVector<qint64>& rowIds)
{
    // An empty selection or a read-only entry deletes nothing and asks nothing.
    if (rowIds.isEmpty() || !m_data.DiveLog_DataSource.autoEdit)
        return;
    // For three ids, this asks "Delete the 3 selected dives?".
    const QString question = rowIds.size() == 1 ? QStringLiteral("Delete record?")
                                                : QStringLiteral("Delete the %1 selected dives?").arg(rowIds.size());
    // Several dives at once is more to lose by a slip: the question defaults to No then.
    const Answer answer = rowIds.size() == 1 ? ui().askYesNo(question) : ui().askYesNoDefaultNo(question);
    if (answer != Answer::Yes)
        return;
    runReported([this, &rowIds] {
        // Pending edits are stored first, so the deletion works on the saved state of the record.
        storePending();
        store::deleteRecords(m_data, m_data.DiveLog_Table, rowIds);
    });
    // The list reloads after the attempt, so it shows whatever rows remain.
    m_list->reload();
}

void DiveLogPage::showGasMixture()
{
    m_form->showGasMixture();
}

void DiveLogPage::setUnitCaptions(const UnitCaptions& captions)
{
    m_form->setUnitCaptions(captions);
}

void DiveLogPage::setControlShown(PageControl control, bool shown)
{
    switch (control) {
    case PageControl::CopyRecord:
        m_form->copyRecordButton()->setVisible(shown);
        break;
    case PageControl::AddPicture:
        m_form->pictureStrip()->setAddVisible(shown);
        break;
    case PageControl::Graph:
        // The graph button is found by object name; if the page has none, the call does nothing.
        if (auto* graph = findChild<QPushButton*>(QStringLiteral("Button9")))
            graph->setVisible(shown);
        break;
    default:
        RecordPage::setControlShown(control, shown);
        break;
    }
}

SurfaceIntervalBoxes DiveLogPage::surfaceIntervalBoxes() const
{
    return m_form->surfaceIntervalBoxes();
}

void DiveLogPage::setSurfaceIntervalBoxes(const SurfaceIntervalBoxes& boxes)
{
    m_form->setSurfaceIntervalBoxes(boxes);
}

void DiveLogPage::listsReloaded(const store::TData_Form& dataForm)
{
    const store::DropDownLists& lists = dataForm.dropDownLists;
    // The form builds Location and Computer as list fields, which is what these casts rely on.
    static_cast<ListField*>(m_form->field(fld::Location))
        ->setItems(lists.entries(store::DropDownLists::Location));
    static_cast<ListField*>(m_form->field(fld::Computer))
        ->setItems(lists.entries(store::DropDownLists::DiveLogComputer));
}

void DiveLogPage::enterPage()
{
    store::Table& log = m_data.DiveLog_Table;
    // A closed table leaves the page as it was.
    if (!log.isOpen())
        return;
    // Runs the scroll handler as if the cursor had moved, so values that depend on the current
    // entry are redrawn on entry.
    if (log.onAfterScroll)
        log.onAfterScroll(log);
    // An empty log opens on a fresh appended entry, unless an edit is already in progress.
    if (log.isEmpty() && !log.isEditing())
        log.append();
    // The first visit opens on the view the diver left the log on.
    if (!m_entered) {
        m_entered = true;
        // Only a non-empty log can open on the list view, and only on the first visit.
        if (!log.isEmpty() && m_list->openOnList())
            setTableViewShown(true);
    }
}

} // namespace zaf::gui
