/*
 * Implements the trip dive-list helpers declared in the header. The trip's `Dives` memo is the
 * state they share. Choices are read through a separate cursor over the logged-in diver's entries,
 * so the log's shown entry does not move. Appending, clearing and removing rewrite the whole memo
 * and post the trip. Only clearing, finishing and removing write `NumberofDives`.
 * updateTripTotalCost may put the trip into edit but never posts it.
 */
#include "store/rules/trip_dives.h"

#include "core/config_record.h"
#include "store/rules/certifications.h"
#include "store/engine/errors.h"
#include "store/engine/table.h"

namespace zaf::store {

namespace {

const FieldName kDives = fld::Dives;
const FieldName kCount = fld::NumberofDives;
const QString kLineJoin = QStringLiteral(" - ");
constexpr int kNumberLength = 5;

/// A cursor of its own over the entries of `log`'s view whose diver is the logged-in diver.
void openOwnDives(Table& cursor, const Table& log)
{
    openSecondCursor(cursor, log);
    // The log's current filter is kept and narrowed, so a dive hidden in the log's view is never
    // offered.
    cursor.setFilter(Filter::allOf({log.filter(), Filter::equals(fld::DiverName, config().userName)}));
}

void ensureEditing(Table& table)
{
    // Lets storeList and updateTripTotalCost work on a trip that is already in edit as well as one
    // that is not.
    if (!table.isEditing())
        table.edit();
}

/// Writes the list (and, when given, the count) into the current trip and posts it.
void storeList(Table& travel, const QStringList& lines, int count = -1)
{
    ensureEditing(travel);
    travel[kDives].setAsString(memoText(lines));
    // The default of -1 leaves `NumberofDives` untouched, which addTripDives relies on.
    if (count >= 0)
        travel[kCount].setAsInteger(count);
    travel.post();
}

/// The site of the logged-in diver's dive of that number; empty when there is none.
QString siteOfDive(Table& ownDives, const QString& number)
{
    bool isNumber = false;
    const qint64 value = number.toLongLong(&isNumber);
    // The key is (user name, number), so text such as "12a" skips the lookup and yields an empty
    // site.
    if (!isNumber || !ownDives.findKey({config().userName, value}))
        return {};
    return ownDives[fld::DiveSite].asString();
}

} // namespace

QStringList tripDiveChoices(const Table& log)
{
    Table cursor(QStringLiteral("trip_dives_table"));
    openOwnDives(cursor, log);
    QStringList choices;
    for (cursor.first(); !cursor.eof(); cursor.next())
        choices.append(cursor[fld::DiveNumber].asString() + kLineJoin +
                       cursor[fld::DiveSite].asString());
    return choices;
}

QString diveNumberOfChoice(const QString& line)
{
    const int dash = line.indexOf(QLatin1Char('-'));
    // For example, "0042 - Reef" has its dash at 5 and gives "0042"; "123456" has no dash and
    // gives "12345".
    return (dash < 0 ? line : line.left(dash)).trimmed().left(kNumberLength);
}

QStringList tripDiveLines(Table& travel)
{
    return memoLines(travel[kDives].asString());
}

void addTripDives(Table& travel, const Table& log, const QStringList& chosen)
{
    if (chosen.isEmpty())
        return;
    Table cursor(QStringLiteral("trip_dives_table"));
    openOwnDives(cursor, log);
    for (const QString& choice : chosen) {
        const QString number = diveNumberOfChoice(choice);
        // The list is read again on each pass because storeList posted the previous line, so three
        // choices make three posts.
        QStringList lines = tripDiveLines(travel);
        lines.append(number + kLineJoin + siteOfDive(cursor, number));
        storeList(travel, lines);
    }
}

void clearTripDives(Table& travel)
{
    storeList(travel, {}, 0);
}

void finishTripDives(Table& travel)
{
    const QStringList lines = tripDiveLines(travel);
    storeList(travel, lines, int(lines.size()));
}

void removeTripDive(Table& travel, int index)
{
    QStringList lines = tripDiveLines(travel);
    if (index < 0 || index >= lines.size())
        return;
    lines.removeAt(index);
    storeList(travel, lines, int(lines.size()));
}

bool updateTripTotalCost(Table& travel)
{
    static const FieldName costs[] = {fld::AirFare, fld::DiveCost, fld::MealCost, fld::MiscCost, fld::RoomRate};
    try {
        double total = 0;
        for (FieldName name : costs) {
            const Field& cost = travel[name];
            if (!cost.isNull())
                total += cost.asFloat();
        }
        Field& totalField = travel[fld::TotalCost];
        // An exact float match skips the edit. A null total is always written, so all-empty costs
        // store 0.
        if (!totalField.isNull() && totalField.asFloat() == total)
            return true;
        ensureEditing(travel);
        totalField.setAsFloat(total);
        return true;
    } catch (const DatabaseError&) {
        return false;
    }
}

} // namespace zaf::store
