#include "ui/pages/linked_records.h"

#include "core/config_record.h"
#include "core/view_state.h"
#include "store/rules/data_form.h"
#include "store/engine/table.h"
#include "ui/pages/record_page.h"

#include <QComboBox>
#include <QLineEdit>

namespace zaf::gui {

namespace {

/// Where the records of a linked table live: its table (local and on the server), its key
/// field, its page and how an offer to fetch one calls it.
struct LinkedTableInfo {
    store::Table store::TData_Form::*table;
    const char* serverTable;
    const char* key;
    Page page;
    const char* noun;
};

LinkedTableInfo infoOf(LinkedTable to)
{
    switch (to) {
    case LinkedTable::Divers:
        return {&store::TData_Form::Divers_Table, "Divers", "DiverName", Page::Divers, "Diver"};
    case LinkedTable::DiveSites:
        return {&store::TData_Form::DiveSite_Table, "DiveSite", "DiveSite", Page::DiveSites, "Dive Site"};
    case LinkedTable::DiveResources:
        break;
    }
    return {&store::TData_Form::DiveResources_Table, "DiveResources", "CompanyName", Page::DiveResources, "Dive Shop"};
}

/// The text a field shows now: what was typed counts, though it is not written back yet.
QString shownText(RecordPage& page, const QString& field)
{
    QWidget* widget = page.binder().widget(field);
    if (auto* box = qobject_cast<QComboBox*>(widget))
        return box->currentText();
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    store::Table& table = page.table();
    return table.isOpen() ? table.field(field).asString() : QString();
}

/// The server search for the record a link names: the linked table's key = the name, then
/// the link's further fields with the values the page's record holds.
RecordRequest requestFor(RecordPage& page, const RecordLink& link, const QString& name)
{
    const LinkedTableInfo info = infoOf(link.to);
    RecordRequest request{link.noun.isEmpty() ? QLatin1String(info.noun) : link.noun, QLatin1String(info.serverTable),
                          {QLatin1String(info.key)}, {name}};
    store::Table& table = page.table();
    for (const store::FieldName& field : link.alsoMatch) {
        request.fields << field.toString();
        request.values << (table.isOpen() ? table.field(field).asString() : QString());
    }
    return request;
}

void followLink(RecordPage& page, store::TData_Form& data, const RecordLink& link)
{
    const QString name = shownText(page, link.field);
    // A blank field names nothing, here or on the server.
    if (name.trimmed().isEmpty() || showLinkedRecord(data, link.to, name))
        return;
    if (config().enableInternet)
        page.offerRecordDownload(requestFor(page, link, name));
}

} // namespace

bool showLinkedRecord(store::TData_Form& data, LinkedTable to, const QString& name)
{
    if (name.trimmed().isEmpty())
        return false;
    const LinkedTableInfo info = infoOf(to);
    store::Table& table = data.*info.table;
    // A pending change of the target table is settled by the move, as any move settles it.
    if (!table.isOpen() || !table.locate({QLatin1String(info.key)}, {name}))
        return false;
    viewState().showPage(info.page);
    return true;
}

void showTripDive(RecordPage& page, store::TData_Form& data, const QString& owner, const QString& diveNumber)
{
    bool isNumber = false;
    const qint64 number = diveNumber.trimmed().toLongLong(&isNumber);
    if (!isNumber)
        return;
    const QStringList key{fld::DiverName, fld::DiveNumber};
    const QVariantList values{owner, number};
    if (data.DiveLog_Table.isOpen() && data.DiveLog_Table.locate(key, values)) {
        viewState().showPage(Page::DiveLog);
        return;
    }
    if (data.OthersLog_Table.isOpen() && data.OthersLog_Table.locate(key, values)) {
        viewState().showPage(Page::OthersLogs);
        return;
    }
    // A trip names its own dives: the offer does not wait for the internet switch.
    page.offerRecordDownload({QStringLiteral("Dive"), QStringLiteral("DiveLog"), key, {owner, QString::number(number)}});
}

void installRecordLinks(RecordPage& page, store::TData_Form& data, const QVector<RecordLink>& links)
{
    for (const RecordLink& link : links) {
        // The binder reports what a look-up throws, as it does for every rule of a field.
        page.binder().onDoubleClick(link.field, [&page, &data, link] { followLink(page, data, link); });
    }
}

void installOwnerLink(RecordPage& page, store::TData_Form& data)
{
    installRecordLinks(page, data, {{fld::OwnerName, LinkedTable::Divers}});
}

} // namespace zaf::gui
