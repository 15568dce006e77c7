/*
 * Builds the Dive Resources record page. A FieldForm lays out text, pick-list and memo fields, all
 * bound through the page's binder to the DiveResources data source. The e-mail and web address
 * fields open their address on a double click. The constructor only builds widgets and bindings.
 * When the page is entered, enterPage starts a record if the table holds none.
 */
#include "ui/pages/dive_resources_page.h"

#include "store/rules/data_form.h"
#include "ui/widgets/bound_widgets.h"
#include "ui/pages/mail_links.h"
#include "ui/pages/page_pieces.h"

#include <QGridLayout>
#include <QLineEdit>

namespace zaf::gui {

// The fixed entries of the Type pick list, in the order they are offered.
QStringList resourceTypeItems()
{
    return {QStringLiteral("Dive Shop"), QStringLiteral("Electronics Store"), QStringLiteral("Live Aboard"),
            QStringLiteral("Lodging"), QStringLiteral("Travel Agent")};
}

DiveResourcesPage::DiveResourcesPage(store::TData_Form& dataForm, QWidget* parent)
    : RecordPage(Page::DiveResources, dataForm.DiveResources_DataSource, QStringLiteral("DiveResourcesNavigator"), parent)
{
    setObjectName(QStringLiteral("DiveResourcesPage"));

    FieldForm form(this->form(), binder(), QStringLiteral("DiveResources"));
    // After the caption come the row, the column and an optional column span, so Company Name
    // covers columns 0 and 1 of row 0, leaving columns 2 and 3 for Type and Rating.
    form.text(fld::CompanyName, QStringLiteral("Company Name"), 0, 0, 2,
              QStringLiteral("CompanyName_Edit"));
    form.list(fld::Type, QStringLiteral("Type"), resourceTypeItems(), 0, 2);
    auto* rating = form.list(fld::Rating, QStringLiteral("Rating"), ratingItems(), 0, 3);
    rating->setToolTip(QStringLiteral("10 Best ... 1 Worst"));

    form.text(fld::Phone1, QStringLiteral("Phone"), 1, 0);
    form.text(fld::Phone2, QStringLiteral("Phone 2"), 1, 1);
    form.text(fld::Fax, QStringLiteral("Fax"), 1, 2);

    form.text(fld::Address1, QStringLiteral("Address"), 2, 0, 2);
    form.text(fld::Address2, QStringLiteral("Address (continued)"), 2, 2, 2);
    form.text(fld::City, QStringLiteral("City"), 3, 0);
    form.text(fld::State, QStringLiteral("State/Province"), 3, 1);
    form.text(fld::Country, QStringLiteral("Country"), 3, 2);
    form.text(fld::ZipCode, QStringLiteral("Post Code"), 3, 3);

    auto* email = form.text(fld::Email, QStringLiteral("E-mail"), 4, 0, 2);
    auto* web = form.text(fld::WebAddress, QStringLiteral("Web Address"), 4, 2, 2);
    const QString openHint = QStringLiteral("Dbl Click to open");
    email->setToolTip(openHint);
    web->setToolTip(openHint);
    // A blank address opens nothing; the links themselves see to that.
    binder().onDoubleClick(fld::Email, [email] { openMailTo(email->text().trimmed()); });
    binder().onDoubleClick(fld::WebAddress, [web] { openWebAddress(web->text().trimmed()); });

    form.memo(fld::Comments, QStringLiteral("Comments"), 5, 0, 1, 4);
    addOwnerRow(form, 6);
    // Row 5 holds only the Comments memo, so on a taller page the memo alone grows and the field
    // rows keep their height.
    form.grid()->setRowStretch(5, 1);
    evenColumns(form, 4);
    addCaptions(form.captions());
}

void DiveResourcesPage::enterPage()
{
    // The check happens on entering rather than in the constructor, so a table emptied since the
    // page was built still gets a fresh record the next time the page is shown.
    startRecordOnEmptyTable(table());
}

} // namespace zaf::gui
