#pragma once

#include "store/upkeep/paradox_table.h"

#include <QHash>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace zaf::exchange {

/// A table of another logbook program, read by the names of the fields the import uses.
/// Opening checks that every one of them is there, so a table of another layout is refused
/// before anything is written.
class ParadoxSource {
public:
    /// Opens `fileName` in `directory` (letter case ignored). Throws store::ParadoxError or,
    /// for a missing field, ExchangeError naming the table and the fields.
    ParadoxSource(const QString& directory, const QString& fileName, const QStringList& usedFields);

    int recordCount() const { return m_table->recordCount(); }
    /// Reads record `index` (from 0); the values are then asked for by name.
    void read(int index);
    /// A used field's value in the record read last (invalid when empty).
    QVariant value(const QString& field) const;
    /// The same as text: numbers without a fraction as whole numbers, empty as "".
    QString text(const QString& field) const;
    bool hasField(const QString& field) const { return m_table->fieldIndex(field) >= 0; }

private:
    std::unique_ptr<store::ParadoxTable> m_table;
    QHash<QString, int> m_positions; ///< by lower-case field name
    QVariantList m_values;
};

} // namespace zaf::exchange
