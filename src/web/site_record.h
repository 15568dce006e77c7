#pragma once

#include "store/engine/field_def.h"

#include <QHash>
#include <QString>
#include <QVariantList>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

namespace zaf::store {
class Table;
class Filter;
}

namespace zaf::web {

/// One record a page is made from, read without moving any page's cursor: its values and
/// the field layout (with the display formats in force) of the table it comes from.
class SiteRecord {
public:
    /// The fields of a table, shared by every record read from it.
    struct Layout {
        QVector<store::FieldDef> fields;
        QHash<QString, int> byLowerName;
    };

    SiteRecord() = default;
    SiteRecord(std::shared_ptr<const Layout> layout, QVariantList values);

    /// The field's value as text ("" when empty or not a field).
    QString text(const QString& name) const;
    /// The field's value as shown, by its display format.
    QString display(const QString& name) const;
    /// What a field marker of this name puts in a page: the display text, escaped; a memo
    /// with its line breaks kept; nothing for a name that is no field.
    std::optional<QString> markerText(const QString& name) const;
    /// Whether the record's owner is the logged-in diver.
    bool ownedByDiver() const;
    bool isValid() const { return m_layout != nullptr; }

private:
    int indexOf(const QString& name) const;

    std::shared_ptr<const Layout> m_layout;
    QVariantList m_values;
};

/// The layout of an open table, its display formats as the table object has them now.
std::shared_ptr<const SiteRecord::Layout> layoutOf(store::Table& table);
/// Reads the records of a table that pass `filter`, in the table's order, one at a time;
/// `each` returns false to stop early.
void forEachRecord(store::Table& table, const store::Filter& filter, const std::function<bool(const SiteRecord&)>& each);

} // namespace zaf::web
