// Fields named by the generated constants and by names read at run time find the same field
// object; a constant the table lacks is an error, not a wrong field.

#include "store/rules/data_form.h"
#include "store/engine/errors.h"
#include "store/engine/schema.h"
#include "store_rules_fixture.h"

#include <gtest/gtest.h>

namespace zaf::test {
namespace {

using store::DatabaseError;
using store::Table;

class FieldNamesTest : public StoreRulesTest {};

TEST_F(FieldNamesTest, ConstantsAndRunTimeNamesFindTheSameField)
{
    Table& log = data.DiveLog_Table;
    const store::TableDef& def = store::schema::diveLog();
    // Every field of the layout, by its own spelling, by another case and, for a few, by constant.
    for (int i = 0; i < def.fields.size(); ++i) {
        EXPECT_EQ(&log.field(def.fields[i].name), &log.field(i));
        EXPECT_EQ(&log.field(def.fields[i].name.toUpper()), &log.field(i));
    }
    EXPECT_EQ(log[fld::Divebuddy4].index(), def.fieldIndex(QStringLiteral("DiveBuddy4")));
    EXPECT_EQ(&log[fld::MaximumDepth], &log.field(QStringLiteral("maximumdepth")));
    // The second look-up by a constant goes by its address and still finds the same field.
    EXPECT_EQ(&log[fld::MaximumDepth], &log.field(fld::MaximumDepth));
}

TEST_F(FieldNamesTest, AConstantOfAnotherTableIsRefused)
{
    Table& log = data.DiveLog_Table;
    EXPECT_EQ(log.findField(fld::CompanyName), nullptr);
    EXPECT_THROW(log[fld::CompanyName], DatabaseError);
    EXPECT_EQ(log.findField(QStringLiteral("NoSuchField")), nullptr);
    EXPECT_NE(data.DiveResources_Table.findField(fld::CompanyName), nullptr);
}

} // namespace
} // namespace zaf::test
