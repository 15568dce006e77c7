/*
 * Shared helpers for record pages: fixed pick-list contents, the owner row and even column widths
 * on a FieldForm grid, writing a chosen pick-list entry into the bound record, and starting a
 * record on an empty table.
 */
#include "ui/pages/page_pieces.h"


#include "store/rules/record_owner.h"
#include "store/engine/table.h"
#include "ui/widgets/bound_widgets.h"
#include "ui/widgets/record_binder.h"
#include "ui/pages/record_page.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QPixmap>

namespace zaf::gui {

QStringList diveTypeItems()
{
    return {QStringLiteral("Beach"),      QStringLiteral("Cave"),         QStringLiteral("Cavern"),
            QStringLiteral("Cenotes"),    QStringLiteral("Ice"),          QStringLiteral("Lake"),
            QStringLiteral("Open Water"), QStringLiteral("Pond"),         QStringLiteral("Pool"),
            QStringLiteral("Reef"),       QStringLiteral("River"),        QStringLiteral("Sandbar"),
            QStringLiteral("Swim Through"), QStringLiteral("Wall"),       QStringLiteral("Wreck")};
}

QStringList diveSiteTypeItems()
{
    QStringList items = diveTypeItems();
    // removeAll leaves the other fourteen kinds in their order.
    items.removeAll(QStringLiteral("Ice"));
    return items;
}

QStringList ratingItems()
{
    QStringList items;
    // This gives ten items, with "10" first and "1" last.
    for (int rating = 10; rating >= 1; --rating)
        items << QString::number(rating);
    return items;
}

void addOwnerRow(FieldForm& form, int row, int nameSpan, int emailSpan)
{
    form.readOnly(fld::OwnerName, QStringLiteral("Owner"), row, 0, nameSpan);
    form.readOnly(fld::OwnerEmail, QStringLiteral("Owner E-mail"), row, nameSpan, emailSpan);
    // The check box follows both spans: with the defaults 1 and 2, it lands in column 3.
    auto* copy = form.check(fld::CopyOnServer, QStringLiteral("Copy on Server"), row, nameSpan + emailSpan);
    // Whether a record is on the server is the sending's business, never the diver's.
    copy->setEnabled(false);
}

void evenColumns(FieldForm& form, int columns)
{
    for (int column = 0; column < columns; ++column)
        form.grid()->setColumnStretch(column, 1);
}

void writeChoiceIntoRecord(LinkField* field, RecordBinder& binder, const QString& fieldName)
{
    QObject::connect(field, &QComboBox::textActivated, field, [field, &binder, fieldName](const QString& entry) {
        // When the binder is not editable, the choice is left in the box and the record is not
        // changed.
        if (!binder.editable())
            return;
        store::Table& table = binder.table();
        // A record that is already being edited is not put into edit again, so its pending changes
        // stay in the same edit.
        if (!table.isEditing())
            table.edit();
        table.field(fieldName).setAsString(entry);
        // The focus goes back to the field after the write.
        field->setFocus(Qt::OtherFocusReason);
    });
}

void startRecordOnEmptyTable(store::Table& table)
{
    // Nobody logged in: a new record would be refused, so the page stays empty.
    if (!table.isOpen() || table.isEditing() || store::nobodyLoggedIn() || !table.isEmpty())
        return;
    // An open table that is already being edited, or that has records, is left as it is.
    table.append();
}

} // namespace zaf::gui
