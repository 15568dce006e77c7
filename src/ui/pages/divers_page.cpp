/*
 * Builds the Divers record page on one five-column grid. The grid holds the diver's own fields,
 * read-only totals kept from the logs, compound cells pairing a field with a unit button, a
 * certification grid and a tab widget of sub-pages, all bound through the page's binder to the
 * Divers data source. Hidden line edits bound to TotalBottomTime and Format turn changes of those
 * fields into a new duration text and new unit button captions. enterPage recomputes the totals,
 * filters divers_log_table to the shown diver and refills the certifications. convertUnits and
 * openDive work on the data form and report exceptions instead of letting them leave the slot.
 */
#include "ui/pages/divers_page.h"

#include "ui/pictures/picture_commands.h"
#include "ui/pictures/picture_panel.h"

#include "calc/dive_time_rules.h"
#include "calc/dive_times.h"
#include "calc/unit_commands.h"
#include "store/rules/data_form.h"
#include "store/rules/diver_totals.h"
#include "ui/widgets/bound_widgets.h"
#include "ui/pages/certification_grid.h"
#include "ui/pages/mail_links.h"
#include "ui/application/slot_errors.h"
#include "ui/pages/page_pieces.h"
#include "ui/widgets/record_navigator.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace zaf::gui {

namespace {

// The same prefix goes to every FieldForm built here, including those inside compound cells and
// sub-pages.
const QString kPrefix = QStringLiteral("Diver");
const QString kFromLogs = QStringLiteral("Updated Automatically from logs");

/// A compound cell's own grid: no margin of its own, fields close together.
void compact(QGridLayout* grid)
{
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(3);
}

// The caption given here is only the starting one; setDiverUnitCaptions replaces it.
QPushButton* unitButton(const char* name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // A click converts the record; the button never takes the focus from a field.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

// The whole data form is kept, because later methods also use DiveLog_Table, OthersLog_Table and
// divers_log_table, not only the Divers table.
DiversPage::DiversPage(store::TData_Form& dataForm, QWidget* parent)
    : RecordPage(Page::Divers, dataForm.Divers_DataSource, QStringLiteral("DiversNavigator"), parent), m_data(dataForm)
{
    setObjectName(QStringLiteral("DiversPage"));

    // One grid of five columns lines up every section of the page: who the diver is, the
    // totals from the logs, the certifications, the sub-pages and the owner.
    FieldForm form(this->form(), binder(), kPrefix);
    QGridLayout* grid = form.grid();
    // After the caption come the row, the column and an optional column span: Diver Name covers
    // columns 0 and 1, and E-mail on row 1 starts at column 2 with a span of 3, so it runs to
    // column 4.
    form.text(fld::DiverName, tr("Diver Name"), 0, 0, 2, QStringLiteral("DiverName_Edit"));
    form.list(fld::Sex, tr("Sex"), {QStringLiteral("Male"), QStringLiteral("Female")}, 0, 2);
    form.text(fld::DateofBirth, tr("Date of Birth"), 0, 3);
    form.text(fld::Height, tr("Height"), 0, 4);
    form.text(fld::Phone_Home, tr("Home Phone"), 1, 0);
    form.text(fld::Phone_Work, tr("Work Phone"), 1, 1);
    form.text(fld::Email, tr("E-mail"), 1, 2, 3);
    form.text(fld::Address1, tr("Address"), 2, 0, 2);
    form.text(fld::Address2, tr("Address (continued)"), 2, 2, 2);
    form.text(fld::ZipCode, tr("Post Code"), 2, 4);
    form.text(fld::City, tr("City"), 3, 0);
    form.text(fld::State, tr("State/Province"), 3, 1);
    form.text(fld::Country, tr("Country"), 3, 2);

    // --- the totals the logs keep, with the unit buttons that convert the record
    auto* weightCell = new QWidget(this->form());
    // A nested FieldForm on the cell binds Weight through the same binder, so it is saved like any
    // other field, while the cell sits in the outer grid as one widget in row 3, columns 3 and 4.
    FieldForm weight(weightCell, binder(), kPrefix);
    compact(weight.grid());
    weight.text(fld::Weight, tr("Weight"), 0, 0);
    m_weightUnit = unitButton("DiverWeightUnitButton", QStringLiteral("lb."), weightCell);
    // The field has its caption above it, so bottom alignment keeps the button level with the edit
    // box, not with the caption.
    weight.grid()->addWidget(m_weightUnit, 0, 1, Qt::AlignBottom);
    weight.grid()->setColumnStretch(2, 1); // the button stays beside its field
    grid->addWidget(weightCell, 3, 3, 1, 2);

    // The totals are read-only: the logs keep them, and the user does not type them.
    QLineEdit* dives = form.readOnly(fld::NumberofDives, tr("Number of Dives"), 4, 0);
    auto* depthCell = new QWidget(this->form());
    FieldForm depth(depthCell, binder(), kPrefix);
    compact(depth.grid());
    QLineEdit* deepest = depth.readOnly(fld::MaxDepth, tr("Max Depth"), 0, 0);
    m_depthUnit = unitButton("DiverDepthUnitButton", QStringLiteral("Feet"), depthCell);
    depth.grid()->addWidget(m_depthUnit, 0, 1, Qt::AlignBottom);
    depth.grid()->setColumnStretch(2, 1);
    // The depth cell sits in row 4, column 1, next to Number of Dives in column 0.
    grid->addWidget(depthCell, 4, 1);
    // Both buttons take the width of "Meters", the widest of the captions they show, plus 10
    // pixels, so switching captions never resizes the cells.
    for (QPushButton* unit : {m_weightUnit, m_depthUnit})
        unit->setFixedWidth(unit->fontMetrics().horizontalAdvance(QStringLiteral("Meters")) + 10);

    // The total dive time is shown as days, hours and minutes, not as the stored minutes.
    auto* timeCell = new QWidget(this->form());
    auto* timeLayout = new QVBoxLayout(timeCell);
    timeLayout->setContentsMargins(0, 0, 0, 0);
    timeLayout->setSpacing(3); // the gap the form leaves under its own captions
    auto* timeCaption = new QLabel(tr("Total Dive Time"), timeCell);
    timeCaption->setObjectName(QStringLiteral("DiverTotalDiveTime_Caption"));
    // This box is not bound to a field; showDurationText writes it from the stored minutes.
    m_totalTime = new QLineEdit(timeCell);
    m_totalTime->setObjectName(QStringLiteral("DiverTotalDiveTime"));
    m_totalTime->setReadOnly(true);
    m_totalTime->setFocusPolicy(Qt::ClickFocus);
    // It borrows the palette of a bound read-only field, so this unbound box looks like the other
    // totals.
    m_totalTime->setPalette(dives->palette());
    // Room for the longest total a diver reaches, days to minutes.
    m_totalTime->setMinimumWidth(m_totalTime->fontMetrics().horizontalAdvance(calc::durationText(1000 * 24 * 60 - 1))
                                 + 2 * m_totalTime->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8);
    timeLayout->addWidget(timeCaption);
    timeLayout->addWidget(m_totalTime);
    grid->addWidget(timeCell, 4, 2, Qt::AlignBottom);
    // A hidden view of the stored minutes tells of every change of them.
    auto* minutes = new QLineEdit(timeCell);
    minutes->hide();
    binder().bind(minutes, fld::TotalBottomTime, true);
    // Each time the stored minutes change, the days, hours and minutes text is written again.
    binder().onTextChanged(fld::TotalBottomTime, [this] { showDurationText(); });
    // The unit buttons follow the record's units whenever they change, not only when another
    // diver is shown: a record stored in other units (by the configuration, say) must not be
    // turned back by the next edit, which takes the units from these captions.
    auto* units = new QLineEdit(timeCell);
    units->hide();
    binder().bind(units, fld::Format, true);
    // When unitCaptions yields nothing for the Format text, the buttons keep the captions they
    // have.
    binder().onTextChanged(fld::Format, [this, units] {
        if (const auto captions = unitCaptions(units->text()))
            setDiverUnitCaptions(captions->depth, captions->weight);
    });

    // The two averages share one caption.
    auto* sacCell = new QWidget(this->form());
    FieldForm sac(sacCell, binder(), kPrefix);
    compact(sac.grid());
    // One caption spans both columns of row 0; the rate and the volume sit under it in row 1 with
    // no captions of their own.
    sac.caption(tr("SAC Rate (PSI/Bar | vol.)"), 0, 0, 2, QStringLiteral("DiverSACRate_Caption"));
    QLineEdit* sacRate = sac.readOnly(fld::SACRate, QString(), 1, 0);
    QLineEdit* sacVolume = sac.readOnly(fld::SACvol, QString(), 1, 1);
    grid->addWidget(sacCell, 4, 3, 1, 2, Qt::AlignBottom);

    for (QLineEdit* shown : {dives, deepest, m_totalTime, sacRate, sacVolume})
        shown->setToolTip(kFromLogs);
    // The captions of the nested forms go to addCaptions along with the outer form's captions, so
    // they are treated like the page's other captions.
    for (const FieldForm* part : {&weight, &depth, &sac})
        addCaptions(part->captions());
    addCaptions({timeCaption});
    // Both buttons run the same conversion, so it does not matter which one is clicked.
    connect(m_depthUnit, &QPushButton::clicked, this, &DiversPage::convertUnits);
    connect(m_weightUnit, &QPushButton::clicked, this, &DiversPage::convertUnits);

    // --- certifications: a caption with the buttons, the grid under them
    auto* certificationPanel = new QWidget(this->form());
    auto* certificationLayout = new QVBoxLayout(certificationPanel);
    certificationLayout->setContentsMargins(0, 4, 0, 0);
    certificationLayout->setSpacing(3);
    auto* certificationTop = new QHBoxLayout;
    auto* certificationCaption = new QLabel(tr("Certifications"), certificationPanel);
    certificationCaption->setObjectName(QStringLiteral("CertificationGrid_Caption"));
    auto* add = m_addCertification = new QPushButton(tr("Add"), certificationPanel);
    add->setObjectName(QStringLiteral("AddCertButton"));
    auto* remove = m_deleteCertification = new QPushButton(tr("Delete"), certificationPanel);
    remove->setObjectName(QStringLiteral("DeleteCertButton"));
    certificationTop->addWidget(certificationCaption, 0, Qt::AlignBottom);
    certificationTop->addStretch(1);
    certificationTop->addWidget(add);
    certificationTop->addWidget(remove);
    certificationLayout->addLayout(certificationTop);
    m_certifications = new CertificationGrid(dataForm.Divers_Table, certificationPanel);
    // The height is fixed at 80 pixels plus the frame at top and bottom, so the extra height goes
    // to the sub-pages in row 6, not to this grid.
    m_certifications->setFixedHeight(4 * 20 + 2 * m_certifications->frameWidth());
    certificationLayout->addWidget(m_certifications);
    addCaptions({certificationCaption});
    connect(add, &QPushButton::clicked, m_certifications, &CertificationGrid::addCertification);
    connect(remove, &QPushButton::clicked, m_certifications, &CertificationGrid::deleteCertification);
    // Add and Delete follow whether the grid shows the diver's own record; setControlShown can
    // also change them later.
    connect(m_certifications, &CertificationGrid::ownRecordShown, this, [add, remove](bool own) {
        add->setVisible(own);
        remove->setVisible(own);
    });
    grid->addWidget(certificationPanel, 5, 0, 1, 5);

    // --- the sub-pages
    m_tabs = new QTabWidget(this->form());
    m_tabs->setObjectName(QStringLiteral("DiversSubPages"));
    m_tabs->setMinimumHeight(140);
    grid->addWidget(m_tabs, 6, 0, 1, 5);

    m_picturePanel = new PicturePanel(QStringLiteral("DiverPicture"), QStringLiteral("Button38"), m_tabs);
    m_picture = m_picturePanel->frame();
    // attachToDiver is passed as a function; the panel is built over Divers_Table, so it follows
    // the shown diver.
    wireRecordPicture(*m_picturePanel, dataForm, dataForm.Divers_Table, attachToDiver);
    m_tabs->addTab(m_picturePanel, tr("Picture"));

    auto* divesPanel = new QWidget(m_tabs);
    auto* divesColumn = new QVBoxLayout(divesPanel);
    divesColumn->setContentsMargins(0, 0, 0, 0);
    // The grid reads divers_log_DataSource, which enterPage restricts to the shown diver's dives.
    m_dives = new TableGrid(dataForm.divers_log_DataSource,
                            {{fld::DiveNumber, tr("Dive#"), 60}, {fld::DiveSite, QString(), 300}}, divesPanel);
    m_dives->setObjectName(QStringLiteral("DiverDivesGrid"));
    // A double click passes the row's record number to openDive.
    connect(m_dives, &TableGrid::rowDoubleClicked, this, &DiversPage::openDive);
    divesColumn->addWidget(m_dives, 1);
    // Another diver's shared dives are on the server; the search feature takes the button up.
    m_getDives = new QPushButton(tr("Get Dives"), divesPanel);
    m_getDives->setObjectName(QStringLiteral("GetDivesButton"));
    // Hidden until setControlShown with GetDives shows it.
    m_getDives->setVisible(false);
    divesColumn->addWidget(m_getDives, 0, Qt::AlignLeft);
    m_tabs->addTab(divesPanel, tr("Dives"));

    auto* emergencyPanel = new QWidget(m_tabs);
    FieldForm emergency(emergencyPanel, binder(), kPrefix);
    emergency.text(fld::EContact, tr("Contact"), 0, 0);
    emergency.text(fld::EContactPhone, tr("Phone Number"), 0, 1);
    emergency.text(fld::DANID, tr("DAN ID#"), 0, 2);
    emergency.text(fld::EInsurance, tr("Insurance co."), 1, 0, 2);
    emergency.text(fld::EPolicy, tr("Policy #"), 1, 2);
    emergency.list(fld::DANLevel, tr("DAN Level"),
                   {QStringLiteral("Master"), QStringLiteral("Plus"), QStringLiteral("Standard")}, 2, 0);
    emergency.text(fld::DANExpire, tr("DAN Expiration"), 2, 1);
    emergency.grid()->setRowStretch(3, 1);
    addCaptions(emergency.captions());
    m_tabs->addTab(emergencyPanel, tr("Emergency"));

    auto* notesPanel = new QWidget(m_tabs);
    FieldForm notes(notesPanel, binder(), kPrefix);
    // A single memo with no caption fills the Notes tab.
    notes.memo(fld::Notes, QString(), 0, 0, 1, 1);
    addCaptions(notes.captions());
    m_tabs->addTab(notesPanel, tr("Notes"));

    // The owner row goes under the tabs in row 7; the stretch on row 6 gives the tabs any spare
    // height.
    addOwnerRow(form, 7);
    grid->setRowStretch(6, 1);
    addCaptions(form.captions());

    binder().onDoubleClick(fld::DateofBirth, [this] {
        // Another diver's record is shown read-only: no picker to change it.
        if (binder().editable())
            calc::pickDateTime(table(), fld::DateofBirth);
    });
    binder().onDoubleClick(fld::Email, [this] {
        // Nothing opens if the widget bound to Email is missing or is not a QLineEdit; unlike the
        // address fields of other pages, the text is not trimmed.
        if (auto* email = qobject_cast<QLineEdit*>(binder().widget(fld::Email)))
            openMailTo(email->text());
    });

    // A page without a navigator simply gets no before-move action.
    if (RecordNavigator* nav = navigator()) {
        // The grid's typing is stored before the navigator moves away from the diver.
        nav->addBeforeAction([this](NavigatorButton) { m_certifications->storeIfFocused(); });
    }
}

DiversPage::~DiversPage() = default;

void DiversPage::setDiverUnitCaptions(const QString& depth, const QString& weight)
{
    // Only the captions change here; converting the record's values is left to convertUnits.
    m_depthUnit->setText(depth);
    m_weightUnit->setText(weight);
}

void DiversPage::setUnitCaptions(const UnitCaptions& captions)
{
    setDiverUnitCaptions(captions.depth, captions.weight);
}

QString DiversPage::depthUnitCaption() const
{
    return m_depthUnit->text();
}

bool DiversPage::showPicture(const QString& filePath)
{
    return m_picturePanel->showPicture(filePath);
}

void DiversPage::setPictureAction(PictureAction action)
{
    m_picturePanel->setPictureAction(action);
}

void DiversPage::setControlShown(PageControl control, bool shown)
{
    // The certification buttons are reached through the AddDiver and DeleteDiver control ids;
    // every other control goes to the base page.
    if (control == PageControl::AddDiver)
        m_addCertification->setVisible(shown);
    else if (control == PageControl::DeleteDiver)
        m_deleteCertification->setVisible(shown);
    else if (control == PageControl::GetDives)
        m_getDives->setVisible(shown);
    else
        RecordPage::setControlShown(control, shown);
}

void DiversPage::refreshCertifications()
{
    // The total dive time is shown again along with the grid, so both reflect the same diver.
    m_certifications->fill();
    showDurationText();
}

void DiversPage::storePending()
{
    // The base page writes its typed text first; then the certification grid stores its own typing
    // if it has the focus.
    RecordPage::storePending();
    m_certifications->storeIfFocused();
}

void DiversPage::enterPage()
{
    store::Table& divers = table();
    // With the Divers table closed, nothing is recomputed, filtered or refilled.
    if (!divers.isOpen())
        return;
    // Totals are recomputed only when the dive log is open, but the Dives sub-page is still
    // filtered and the certifications still filled.
    if (m_data.DiveLog_Table.isOpen())
        store::diverTotals(m_data);
    store::Table& dives = m_data.divers_log_table;
    if (dives.isOpen()) {
        // The filter is set again only when its text differs, so entering the page again for the
        // same diver leaves divers_log_table as it was; the grid reloads either way.
        const store::Filter own = store::Filter::equals(fld::DiverName, divers.field(fld::DiverName).asString());
        if (dives.filterText() != own.text())
            dives.setFilter(own);
        m_dives->reload();
    }
    refreshCertifications();
}

void DiversPage::convertUnits()
{
    try {
        // Typed text is written into the record first, so the conversion works on what the fields
        // show.
        binder().flush();
        calc::convertDiverRecord(m_data);
    } catch (...) {
        reportCurrentException();
    }
}

void DiversPage::openDive(int recNo)
{
    try {
        store::Table& dives = m_data.divers_log_table;
        // A record number of zero or less, or a closed log table, does nothing.
        if (recNo <= 0 || !dives.isOpen())
            return;
        // Moving divers_log_table to the clicked row makes DiverName and DiveNumber below the key
        // of that dive.
        dives.setRecNo(recNo);
        const QStringList keyFields{fld::DiverName, fld::DiveNumber};
        const QVariantList key{dives.field(keyFields[0]).value(), dives.field(keyFields[1]).value()};
        // The diver's own dive opens on the Dive Log page, anybody else's on Others' Logs.
        if (m_data.DiveLog_Table.isOpen() && m_data.DiveLog_Table.locate(keyFields, key))
            viewState().showPage(Page::DiveLog);
        else if (m_data.OthersLog_Table.isOpen() && m_data.OthersLog_Table.locate(keyFields, key))
            viewState().showPage(Page::OthersLogs);
    } catch (...) {
        reportCurrentException();
    }
}

void DiversPage::showDurationText()
{
    store::Table& divers = table();
    if (!divers.isOpen()) {
        // With no open table, the box is emptied rather than left showing the previous diver's
        // time.
        m_totalTime->clear();
        return;
    }
    // No time logged yet reads as nothing logged: "0 days, 0 hrs, 0 min".
    const store::Field& minutes = divers.field(fld::TotalBottomTime);
    // For example, 1500 stored minutes are 1 day, 1 hour and 0 minutes.
    m_totalTime->setText(calc::durationText(minutes.isNull() ? 0 : minutes.asInteger()));
    m_totalTime->setCursorPosition(0); // a long total shows its days first
}

} // namespace zaf::gui
