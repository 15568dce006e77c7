#pragma once

#include "core/day_count.h"
#include "store/engine/table.h"
#include "store/field_names.h"
#include "store/rules/data_form.h"

#include <QDateTime>
#include <initializer_list>
#include <utility>

namespace zaf::test {

/// Stores a dive of `owner` past the record rules (a cursor of its own), starting at 9:30 on
/// a March day picked by its number, with these values; the log's page goes to its first entry.
inline void addRawDive(store::TData_Form& data, int number,
                       std::initializer_list<std::pair<const char*, QVariant>> values,
                       const QString& owner = QStringLiteral("Jo"))
{
    store::Table raw(QStringLiteral("raw"));
    store::openSecondCursor(raw, data.DiveLog_Table);
    raw.append();
    raw[fld::DiverName].setAsString(owner);
    raw[fld::OwnerName].setAsString(owner);
    raw[fld::OwnerEmail].setAsString(owner.toLower() + QStringLiteral("@example.org"));
    raw[fld::DiveNumber].setAsInteger(number);
    raw[fld::StartTime].setAsDateTime(toDayCount(QDateTime(QDate(2024, 3, number % 28 + 1), QTime(9, 30))));
    for (const auto& [name, value] : values)
        raw.field(QLatin1String(name)).setValue(value);
    raw.post();
    data.DiveLog_Table.first();
    data.OthersLog_Table.first();
}

} // namespace zaf::test
