/*
 * Checks the mapping between dive computer model codes and names in both directions, and the list
 * of names offered to a diver. Known codes round-trip through modelName and modelNumber, while a
 * reserved code, an out-of-range code or an unknown name falls back to an empty name or to 0.
 */
#include "core/dive_computer_models.h"

#include <gtest/gtest.h>

namespace zaf::divecomputer {
namespace {

TEST(Models, OfferedListLeavesOutReservedAndIsSorted)
{
    // The list is ordered by name, not by code: code 5's Aqua Lung comes first, and the "Reserved"
    // entry is absent.
    EXPECT_EQ(offeredModelNames(),
              (QStringList{QStringLiteral("Aqua Lung Matrix Master"), QStringLiteral("Citizen HyperAqualand"),
                           QStringLiteral("Suunto Cobra"), QStringLiteral("Suunto Spyder"),
                           QStringLiteral("Suunto Stinger"), QStringLiteral("Suunto Vyper"),
                           QStringLiteral("Uwatec Aladin Air Z O2")}));
}

TEST(Models, CodesAndNames)
{
    struct Case {
        int code;
        QString name;
    };
    const Case cases[] = {
        {1, QStringLiteral("Citizen HyperAqualand")}, {2, QStringLiteral("Suunto Cobra")},
        {4, QStringLiteral("Suunto Spyder")},          {5, QStringLiteral("Aqua Lung Matrix Master")},
        {6, QStringLiteral("Suunto Stinger")},         {10, QStringLiteral("Uwatec Aladin Air Z O2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(modelName(c.code), c.name);
        EXPECT_EQ(modelNumber(c.name), c.code);
    }
    // Code 8 has a name, but that name maps back to 0, the same as a name that is no model.
    EXPECT_EQ(modelName(8), QStringLiteral("Reserved"));
    EXPECT_EQ(modelNumber(QStringLiteral("Reserved")), 0);
    EXPECT_EQ(modelNumber(QStringLiteral(" None")), 0);
    EXPECT_TRUE(modelName(0).isEmpty());
    EXPECT_TRUE(modelName(11).isEmpty());
}

} // namespace
} // namespace zaf::divecomputer
