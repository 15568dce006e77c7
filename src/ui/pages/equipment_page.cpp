/*
 * Builds the equipment record page: a six-column grid of bound fields for the shown Equipment
 * record, with a tab widget beside the comments that holds a picture panel and a maintenance memo,
 * and the owner row beneath. The constructor also wires the purchase-date picker and the shop
 * link, and hides the currency until setControlShown asks for it. The type and make lists start
 * empty and are filled from the data form's drop-down lists, first at the end of construction and
 * again on each listsReloaded call. enterPage starts a record when the table is empty.
 */
#include "ui/pages/equipment_page.h"

#include "calc/dive_time_rules.h"
#include "store/rules/data_form.h"
#include "store/rules/drop_down_lists.h"
#include "ui/widgets/bound_widgets.h"
#include "ui/pages/linked_records.h"
#include "ui/widgets/name_lookup.h"
#include "ui/pages/page_pieces.h"
#include "ui/pictures/picture_commands.h"
#include "ui/pictures/picture_panel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace zaf::gui {

// m_shops is owned here so the shop link field can keep using the look-up over the dive resources
// table for as long as the page lives.
EquipmentPage::EquipmentPage(store::TData_Form& dataForm, QWidget* parent)
    : RecordPage(Page::Equipment, dataForm.Equipment_DataSource, QStringLiteral("EquipmentNavigator"), parent)
    , m_shops(std::make_unique<NameLookup>(dataForm.DiveResources_Table))
{
    setObjectName(QStringLiteral("EquipmentPage"));

    // Six narrow columns: the short fields share a row, the names take two columns each.
    FieldForm form(this->form(), binder(), QStringLiteral("Equipment"));
    // The list starts with no items; listsReloaded fills it at the end of the constructor and on
    // every later reload.
    m_type = form.list(fld::Type, QStringLiteral("Type"), {}, 0, 0, 2,
                       QStringLiteral("EquipmentType_Edit"));
    m_make = form.list(fld::Make, QStringLiteral("Manufacturer"), {}, 0, 2, 2);
    form.text(fld::Model, QStringLiteral("Model"), 0, 4, 2);
    form.text(fld::SerialNumber, QStringLiteral("Serial Number"), 1, 0, 2);
    form.text(fld::Color, QStringLiteral("Color"), 1, 2);
    form.text(fld::Size, QStringLiteral("Size"), 1, 3);
    form.text(fld::Warranty, QStringLiteral("Warranty"), 1, 4, 2);
    // The link field is given the raw pointer of m_shops, which stays valid because the member
    // lives as long as the page.
    form.link(fld::DiveShop, QStringLiteral("Purchased From"), m_shops.get(), true, 2, 0, 2);
    // The shop an item was bought from is searched among the records of the item's owner.
    installRecordLinks(*this, dataForm, {{fld::DiveShop, LinkedTable::DiveResources, {}, {fld::OwnerEmail}}});
    auto* date = form.text(fld::Date, QStringLiteral("Purchase Date"), 2, 2, 2);
    date->setToolTip(QStringLiteral("Dbl Click to pick a date"));
    // The picker writes into the Date field of the page's own table.
    binder().onDoubleClick(fld::Date, [this] { calc::pickDateTime(table(), fld::Date); });
    form.text(fld::Price, QStringLiteral("Price"), 2, 4);
    m_currency = form.readOnly(fld::Currency, QStringLiteral("Currency"), 2, 5);
    form.text(fld::Description, QStringLiteral("Description"), 3, 0, 6);
    form.memo(fld::Comments, QStringLiteral("Comments"), 4, 0, 1, 3);

    // The tabs sit in row 4 at columns 3 to 5, beside the Comments memo, which takes row 4 at
    // columns 0 to 2.
    m_subPages = new QTabWidget(this->form());
    m_subPages->setObjectName(QStringLiteral("EquipmentSubPages"));
    // The panel is created without a parent; addTab below gives it the tab widget as parent.
    m_picturePanel = new PicturePanel(QStringLiteral("EquipmentPicture"), QStringLiteral("Button47"));
    // The frame is kept for pictureFrame().
    m_picture = m_picturePanel->frame();
    wireRecordPicture(*m_picturePanel, dataForm, dataForm.Equipment_Table, attachToEquipment);
    m_subPages->addTab(m_picturePanel, QStringLiteral("Picture"));
    auto* maintenancePage = new QWidget;
    maintenancePage->setObjectName(QStringLiteral("EquipmentMaintenancePage"));
    FieldForm maintenance(maintenancePage, binder(), QStringLiteral("Equipment"));
    // The tab names the memo; a caption over it would only repeat that.
    maintenance.memo(fld::Maintenance, QString(), 0, 0, 1, 1);
    m_subPages->addTab(maintenancePage, QStringLiteral("Maintenance"));
    form.grid()->addWidget(m_subPages, 4, 3, 1, 3);

    // With spans 2 and 3, the owner name takes columns 0 and 1, the e-mail columns 2 to 4, and
    // "Copy on Server" column 5.
    addOwnerRow(form, 5, 2, 3);
    // Row 4 holds the memo and the tabs, so the extra height of the page goes to them.
    form.grid()->setRowStretch(4, 1);
    evenColumns(form, 6);
    addCaptions(form.captions());
    addCaptions(maintenance.captions());

    // The caption is found by the currency field's object name plus "_Caption". It can be null,
    // which setControlShown checks. The lookup must come after the form is built.
    m_currencyCaption = this->form()->findChild<QLabel*>(m_currency->objectName() + QStringLiteral("_Caption"));
    // An own item's price is in the diver's own currency: the rules show it for others' items.
    setControlShown(PageControl::Currency, false);
    // This is the first fill of the type and make lists.
    listsReloaded(dataForm);
}

EquipmentPage::~EquipmentPage() = default;

void EquipmentPage::setControlShown(PageControl control, bool shown)
{
    // Only the currency is handled here. It needs both the field and its caption hidden or shown
    // together.
    if (control != PageControl::Currency) {
        RecordPage::setControlShown(control, shown);
        return;
    }
    m_currency->setVisible(shown);
    if (m_currencyCaption)
        m_currencyCaption->setVisible(shown);
}

bool EquipmentPage::showPicture(const QString& filePath)
{
    return m_picturePanel->showPicture(filePath);
}

void EquipmentPage::setPictureAction(PictureAction action)
{
    m_picturePanel->setPictureAction(action);
}

void EquipmentPage::listsReloaded(const store::TData_Form& dataForm)
{
    // Each reload replaces the items of both lists with the current entries.
    m_type->setItems(dataForm.dropDownLists.entries(store::DropDownLists::EquipmentType));
    m_make->setItems(dataForm.dropDownLists.entries(store::DropDownLists::EquipmentMake));
}

void EquipmentPage::enterPage()
{
    // Nothing happens unless the table is open, not being edited, someone is logged in, and the
    // table is empty.
    startRecordOnEmptyTable(table());
}

} // namespace zaf::gui
