/*
 * Reads table records into value objects that do not depend on a table cursor. layoutOf takes one
 * snapshot of a table's field definitions and a lower-case name-to-index map. forEachRecord
 * queries every field in that layout's order, wraps each row in a SiteRecord that shares the
 * snapshot, and stops when the callback returns false. Accessors resolve names without regard to
 * case and format values through the store's text helpers. An unknown name or a
 * default-constructed record yields empty text or nullopt.
 */
#include "web/site_record.h"

#include "core/config_record.h"
#include "store/engine/field.h"
#include "store/engine/field_text.h"
#include "store/engine/record_query.h"
#include "store/engine/table.h"
#include "web/html_text.h"

namespace zaf::web {

SiteRecord::SiteRecord(std::shared_ptr<const Layout> layout, QVariantList values)
    : m_layout(std::move(layout)), m_values(std::move(values))
{
}

int SiteRecord::indexOf(const QString& name) const
{
    // A default-constructed record has no layout, so every name resolves to -1.
    return m_layout ? m_layout->byLowerName.value(name.toLower(), -1) : -1;
}

QString SiteRecord::text(const QString& name) const
{
    const int i = indexOf(name);
    // QVariantList::value gives an empty QVariant if the row holds fewer values than the layout
    // has fields.
    return i < 0 ? QString() : store::valueText(m_layout->fields[i], m_values.value(i));
}

QString SiteRecord::display(const QString& name) const
{
    const int i = indexOf(name);
    return i < 0 ? QString() : store::displayText(m_layout->fields[i], m_values.value(i));
}

std::optional<QString> SiteRecord::markerText(const QString& name) const
{
    const int i = indexOf(name);
    if (i < 0)
        return std::nullopt;
    const store::FieldDef& def = m_layout->fields[i];
    const QString shown = store::displayText(def, m_values.value(i));
    // Both branches start from the display text; only memo types keep their line breaks through
    // memoHtml, and every other type is plainly escaped.
    if (def.type == store::FieldType::Memo || def.type == store::FieldType::FMemo)
        return memoHtml(shown);
    return htmlEscape(shown);
}

bool SiteRecord::ownedByDiver() const
{
    // Both the name and the email must equal the configured diver's exactly, so a record matching
    // on the name alone does not count.
    return text(QStringLiteral("OwnerName")) == config().userName
           && text(QStringLiteral("OwnerEmail")) == config().userEmail;
}

std::shared_ptr<const SiteRecord::Layout> layoutOf(store::Table& table)
{
    auto layout = std::make_shared<SiteRecord::Layout>();
    for (int i = 0; i < table.fieldCount(); ++i) {
        layout->fields << table.field(i).definition();
        // QHash::insert replaces an earlier index, so fields whose names differ only in case
        // resolve to the later one.
        layout->byLowerName.insert(table.field(i).name().toLower(), i);
    }
    return layout;
}

void forEachRecord(store::Table& table, const store::Filter& filter, const std::function<bool(const SiteRecord&)>& each)
{
    const std::shared_ptr<const SiteRecord::Layout> layout = layoutOf(table);
    // Names are requested in layout order so that value i of each row belongs to fields[i].
    QStringList names;
    for (const store::FieldDef& def : layout->fields)
        names << def.name;
    store::RecordQuery query(table, filter);
    store::RecordQuery::RowReader rows = query.rows(names);
    while (rows.next())
        if (!each(SiteRecord(layout, rows.values())))
            return;
}

} // namespace zaf::web
