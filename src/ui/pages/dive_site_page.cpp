/*
 * Builds the Dive Site record page: fields bound to the DiveSite data source, a Location link
 * field, and a picture panel beside the fields. The Location choices come from a NameLookup over
 * MenuItems_Table, restricted to the Location drop-down list. listsReloaded refills those choices
 * from the data form's drop-down lists, and the constructor calls it once so they are filled from
 * the start. enterPage starts a record on an empty table, then runs the table's after-scroll
 * handler for the site already shown.
 */
#include "ui/pages/dive_site_page.h"

#include "store/rules/data_form.h"
#include "store/rules/drop_down_lists.h"
#include "ui/widgets/bound_widgets.h"
#include "ui/widgets/name_lookup.h"
#include "ui/pages/page_pieces.h"
#include "ui/pictures/picture_commands.h"
#include "ui/pictures/picture_panel.h"

#include <QGridLayout>
#include <QLineEdit>

namespace zaf::gui {

DiveSitePage::DiveSitePage(store::TData_Form& dataForm, QWidget* parent)
    : RecordPage(Page::DiveSites, dataForm.DiveSite_DataSource, QStringLiteral("DiveSiteNavigator"), parent)
    , m_locations(std::make_unique<NameLookup>(dataForm.MenuItems_Table, QVariantList{store::DropDownLists::Location}))
{
    setObjectName(QStringLiteral("DiveSitePage"));

    FieldForm form(this->form(), binder(), QStringLiteral("DiveSite"));
    form.text(fld::DiveSite, QStringLiteral("Dive Site"), 0, 0, 2, QStringLiteral("DiveSite_Edit"));
    m_location = form.link(fld::Location, QStringLiteral("Location"), m_locations.get(), false, 1, 0, 2);
    writeChoiceIntoRecord(m_location, binder(), QStringLiteral("Location"));
    form.list(fld::DiveType, QStringLiteral("Dive Type"), diveSiteTypeItems(), 2, 0);
    form.list(fld::Rating, QStringLiteral("Dive Site Rating"), ratingItems(), 2, 1);
    form.text(fld::Longitude, QStringLiteral("Longitude"), 3, 0);
    form.text(fld::Latitude, QStringLiteral("Latitude"), 3, 1);
    form.text(fld::Altitude, QStringLiteral("Altitude"), 3, 2);
    form.memo(fld::Comments, QStringLiteral("Comments"), 4, 0, 1, 4);
    addOwnerRow(form, 5);

    // attachToDiveSite is passed as a function for the panel to call; the panel is built over
    // DiveSite_Table, so it follows the shown site.
    m_picture = listedPicturePanel(QStringLiteral("DiveSitePicture"), dataForm, dataForm.DiveSite_Table,
                                   &attachToDiveSite, this->form());
    // The panel fills columns 2 and 3 of rows 0 to 2, beside Dive Site, Location and the type and
    // rating row, which use only columns 0 and 1.
    form.grid()->addWidget(m_picture, 0, 2, 3, 2);
    form.grid()->setRowStretch(4, 1);
    evenColumns(form, 4);
    addCaptions(form.captions());

    // Without this call the location list would stay empty until the first reload of the lists.
    listsReloaded(dataForm);
}

DiveSitePage::~DiveSitePage() = default;

PictureFrame* DiveSitePage::pictureFrame() const
{
    return m_picture->frame();
}

bool DiveSitePage::showPicture(const QString& filePath)
{
    return m_picture->showPicture(filePath);
}

void DiveSitePage::listsReloaded(const store::TData_Form& dataForm)
{
    // The link field's items are replaced as a whole by the current Location entries.
    m_location->setItems(dataForm.dropDownLists.entries(store::DropDownLists::Location));
}

void DiveSitePage::enterPage()
{
    store::Table& site = table();
    startRecordOnEmptyTable(site);
    // The handler may be unset and is only run on an open table; calling it by hand applies it to
    // the site already shown, as if the table had just moved there.
    if (site.isOpen() && site.onAfterScroll)
        site.onAfterScroll(site);
}

} // namespace zaf::gui
