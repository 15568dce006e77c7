/*
 * Defines the four drop-down list names, the set of them the pages show, the default entries each
 * reload puts back, and add(), which drops anything outside the shown lists. The name constants
 * are the single source for both static tables and for the lookups in add() and entries().
 */
#include "store/rules/drop_down_lists.h"

namespace zaf::store {

// Each name is matched exactly and case-sensitively in add(), so a list text spelt any other way
// lands in no list.
const QString DropDownLists::Location = QStringLiteral("Location");
const QString DropDownLists::DiveLogComputer = QStringLiteral("DiveLog.Computer");
const QString DropDownLists::EquipmentType = QStringLiteral("Equipment.Type");
const QString DropDownLists::EquipmentMake = QStringLiteral("Equipment.Make");

const QStringList& DropDownLists::shownLists()
{
    // Built once on first call and shared by every instance, so add() checks against the same four
    // names each time.
    static const QStringList lists = {Location, DiveLogComputer, EquipmentType, EquipmentMake};
    return lists;
}

const QVector<QPair<QString, QStringList>>& DropDownLists::defaultEntries()
{
    // Location has no defaults: its entries come only from what the table holds. Within the other
    // three lists the entries are kept in alphabetical order.
    static const QVector<QPair<QString, QStringList>> entries = {
        {DiveLogComputer,
         {QStringLiteral("None"), QStringLiteral("Suunto Spyder"), QStringLiteral("Suunto Stinger"),
          QStringLiteral("Suunto Vyper"), QStringLiteral("Suunto Cobra"), QStringLiteral("Dive Tables"),
          QStringLiteral("Uwatec Aladin"), QStringLiteral("US Divers Matrix"),
          QStringLiteral("US Divers Matrix Master")}},
        {EquipmentType,
         {QStringLiteral("1st Stage"), QStringLiteral("2nd Stage"), QStringLiteral("BCD"), QStringLiteral("Camera"),
          QStringLiteral("Camera Housing"), QStringLiteral("Dive Computer"), QStringLiteral("Dive Watch"),
          QStringLiteral("Fins"), QStringLiteral("Gage"), QStringLiteral("Mask"), QStringLiteral("Octopus"),
          QStringLiteral("Regulator"), QStringLiteral("Snorkel"), QStringLiteral("Tank"),
          QStringLiteral("Video Camera"), QStringLiteral("Wetsuit")}},
        {EquipmentMake,
         {QStringLiteral("Aeris"), QStringLiteral("Amphibico"), QStringLiteral("Aqualung"), QStringLiteral("Atomic"),
          QStringLiteral("Canon"), QStringLiteral("Cochran"), QStringLiteral("Dacor"), QStringLiteral("Dive Rite"),
          QStringLiteral("Force Fin"), QStringLiteral("Mares"), QStringLiteral("Nikonos"), QStringLiteral("Oceanic"),
          QStringLiteral("Poseidon"), QStringLiteral("ScubaPro"), QStringLiteral("SeaQuest"),
          QStringLiteral("Sherwood"), QStringLiteral("Sony"), QStringLiteral("Suunto"), QStringLiteral("Tusa"),
          QStringLiteral("U.S. Divers"), QStringLiteral("Underwater Kinetics")}},
    };
    return entries;
}

void DropDownLists::add(const QString& list, const QString& entry)
{
    // add() does not skip an entry that is already in the list, so a repeated entry is appended
    // again.
    if (shownLists().contains(list))
        m_lists[list].append(entry);
}

} // namespace zaf::store
