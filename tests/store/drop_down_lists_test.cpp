/*
 * Checks the drop-down lists the store builds from its menu-item table. Opening the store fills
 * each list with its defaults in sorted order and restores any deleted default. addMenuItem writes
 * a record but does not change the in-memory lists until they are read again. Posting a dive site
 * or equipment record adds its values to the lists only when both owner name and owner email match
 * the user.
 */
#include "store/rules/drop_down_lists.h"
#include "store/rules/menu_items.h"
#include "store_rules_fixture.h"

namespace zaf::test {
namespace {

using store::DropDownLists;

class DropDownListsTest : public StoreRulesTest {
protected:
    // Reads the in-memory lists, not MenuItems_Table, so it shows what was last loaded rather than
    // what the table holds now.
    QStringList list(const QString& name) const { return data.dropDownLists.entries(name); }
    // Takes a copy so the caller's defaults stay in their given order; the sorted copy is what key
    // order must produce.
    static QStringList sorted(QStringList entries)
    {
        entries.sort();
        return entries;
    }
};

TEST_F(DropDownListsTest, OpeningTheStoreFillsEveryDefaultInKeyOrder)
{
    for (const auto& [name, defaults] : DropDownLists::defaultEntries()) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(list(name), sorted(defaults));
    }
    // Location has no defaults, so its list starts empty and the later tests can see each entry
    // they add.
    EXPECT_TRUE(list(DropDownLists::Location).isEmpty());
    EXPECT_EQ(data.MenuItems_Table.recordCount(), 9 + 16 + 21);
}

TEST_F(DropDownListsTest, ADeletedDefaultIsBackAfterTheNextOpening)
{
    ASSERT_TRUE(data.MenuItems_Table.findKey({DropDownLists::EquipmentType, QStringLiteral("Fins")}));
    data.MenuItems_Table.deleteRecord();
    // Entries the diver added stay, whatever list they belong to.
    ASSERT_TRUE(store::addMenuItem(data, QStringLiteral("Old.List"), QStringLiteral("kept")));
    // The restored default is expected only after this call, so the check relies on Commit_Changes
    // bringing the deleted entry back.
    data.Commit_Changes();
    EXPECT_TRUE(list(DropDownLists::EquipmentType).contains(QStringLiteral("Fins")));
    EXPECT_TRUE(data.MenuItems_Table.findKey({QStringLiteral("Old.List"), QStringLiteral("kept")}));
    // The record survives, but a list name that is not among the defaults is not loaded into
    // memory.
    EXPECT_TRUE(list(QStringLiteral("Old.List")).isEmpty()) << "a list shown nowhere";
}

TEST_F(DropDownListsTest, AddMenuItemSkipsBlanksAndEntriesAlreadyThere)
{
    EXPECT_TRUE(store::addMenuItem(data, DropDownLists::Location, QStringLiteral("Cozumel")));
    EXPECT_FALSE(store::addMenuItem(data, DropDownLists::Location, QStringLiteral("Cozumel")));
    EXPECT_FALSE(store::addMenuItem(data, DropDownLists::Location, QStringLiteral(" ")));
    EXPECT_FALSE(store::addMenuItem(data, DropDownLists::Location, QString()));
    // Only the table gained the record; read_menuitems below reloads it, after which just the one
    // accepted entry shows.
    EXPECT_TRUE(list(DropDownLists::Location).isEmpty()) << "memory lists change only at a reload";
    store::read_menuitems(data);
    EXPECT_EQ(list(DropDownLists::Location), QStringList{QStringLiteral("Cozumel")});
}

// Posts of own records grow the lists; the same values on a record of another owner do not.
TEST_F(DropDownListsTest, OnlyOwnPostsGrowTheLists)
{
    view.page = Page::Equipment;
    const struct {
        const char* owner;
        const char* email;
        const char* site;
        const char* location;
        const char* type;
        const char* make;
    } posts[] = {
        {"Jo", "jo@example.org", "Wreck", "Bonaire", "Drysuit", "Bare"},
        {"Kim", "kim@example.org", "Wall", "Roatan", "Scooter", "Zeagle"},
        {"Jo", "other@example.org", "Arch", "Utila", "Reel", "Halcyon"}, // same name, other address
    };
    // The third post has Jo's name with another email, so a match on name alone would wrongly let
    // its values in.
    for (const auto& p : posts) {
        const QString owner = QString::fromLatin1(p.owner), email = QString::fromLatin1(p.email);
        addRecord(data.DiveSite_Table, {{QStringLiteral("DiveSite"), QString::fromLatin1(p.site)},
                                        {QStringLiteral("Location"), QString::fromLatin1(p.location)},
                                        {QStringLiteral("OwnerName"), owner},
                                        {QStringLiteral("OwnerEmail"), email}});
        addRecord(data.Equipment_Table, {{QStringLiteral("Type"), QString::fromLatin1(p.type)},
                                         {QStringLiteral("Make"), QString::fromLatin1(p.make)},
                                         {QStringLiteral("OwnerName"), owner},
                                         {QStringLiteral("OwnerEmail"), email}});
    }
    data.Commit_Changes();
    EXPECT_EQ(list(DropDownLists::Location), QStringList{QStringLiteral("Bonaire")});
    const QStringList types = list(DropDownLists::EquipmentType);
    EXPECT_TRUE(types.contains(QStringLiteral("Drysuit")));
    EXPECT_FALSE(types.contains(QStringLiteral("Scooter")));
    EXPECT_FALSE(types.contains(QStringLiteral("Reel")));
    // New entries are merged so that the list stays in sorted order.
    EXPECT_EQ(types, sorted(types));
    const QStringList makes = list(DropDownLists::EquipmentMake);
    EXPECT_TRUE(makes.contains(QStringLiteral("Bare")));
    EXPECT_FALSE(makes.contains(QStringLiteral("Zeagle")));
    EXPECT_FALSE(makes.contains(QStringLiteral("Halcyon")));
}

} // namespace
} // namespace zaf::test
