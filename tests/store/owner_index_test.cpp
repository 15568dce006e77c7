#include "dive_log_fixture.h"
#include "query_plan.h"

#include "store/rules/login_steps.h"

namespace zaf::test {
namespace {

// The filters every session runs from login on, checked with the statements the table
// objects themselves build: the diver's own log and its count come from the owner index, so
// do the count and the first and last record of Others' Logs (every owner but the diver),
// the other views seek in an index, and nothing is sorted per step.
TEST_F(DiveLogFixture, OwnerFiltersOfTheLogViewsAreAnsweredFromIndexes)
{
    for (int n = 1; n <= 20; ++n)
        seedDive({{"DiveNumber", n}, {"DiverName", n % 4 ? "Jo" : "Kim"}, {"OwnerName", n % 5 ? "Jo" : "Kim"}});
    store::closeLogin(*data);
    data->divers_log_table.setFilter(store::Filter::equals(QStringLiteral("DiverName"), QStringLiteral("Kim")));
    const QString file = log().fileName();
    struct View {
        store::Table* table;
        const char* countSeek; ///< what the count must seek on, if anything
        bool endsFromIndex;    ///< the first and last record are found through the owner index
    };
    const View views[] = {{&data->DiveLog_Table, "INDEX zaf_owner_key (OwnerName=?)", false},
                          {&data->OthersLog_Table, "INDEX zaf_owner_key (OwnerName<?)", true},
                          {&data->divers_log_table, "(DiverName=?)", false}};
    for (const View& v : views) {
        SCOPED_TRACE(v.table->objectName().toStdString());
        ASSERT_FALSE(v.table->filter().isEmpty());
        const store::Table::Navigation& nav = v.table->navigation();
        expectSeeksWithoutSorting(nav, file, v.endsFromIndex);
        if (v.endsFromIndex) {
            const QString first = queryPlan(file, nav.first);
            EXPECT_TRUE(first.contains(QStringLiteral("zaf_owner_key (OwnerName<?)")) &&
                        first.contains(QStringLiteral("zaf_owner_key (OwnerName>?)")))
                << first.toStdString();
        }
        if (v.countSeek) {
            const QString count = queryPlan(file, nav.count);
            EXPECT_TRUE(count.contains(QStringLiteral("SEARCH")) && count.contains(QLatin1String(v.countSeek)))
                << count.toStdString();
        }
    }
    const QString first = queryPlan(file, data->DiveLog_Table.navigation().first);
    EXPECT_TRUE(first.contains(QStringLiteral("SEARCH records USING INDEX zaf_owner_key"))) << first.toStdString();
    EXPECT_EQ(log().recordCount(), 16);
    EXPECT_EQ(data->OthersLog_Table.recordCount(), 4);
}

// Every table with an owner stamp gets the owner index, so the own-records filters of the
// other pages and of a change of login read only the owner's records too.
TEST_F(DiveLogFixture, EveryOwnedTableHasTheOwnerIndex)
{
    for (store::Table* t : {&data->Divers_Table, &data->DiveSite_Table, &data->DiveResources_Table,
                            &data->Travel_Table, &data->Equipment_Table, &data->DiveComputer_Table,
                            &data->Pictures_Table}) {
        SCOPED_TRACE(t->objectName().toStdString());
        t->setFilter(store::Filter::allOf({store::Filter::equals(QStringLiteral("OwnerName"), QStringLiteral("Jo")),
                                           store::Filter::equals(QStringLiteral("OwnerEmail"), QStringLiteral("j@x"))}));
        const QString count = queryPlan(t->fileName(), t->navigation().count);
        EXPECT_TRUE(count.contains(QStringLiteral("zaf_owner_key"))) << count.toStdString();
        t->clearFilter();
    }
}

} // namespace
} // namespace zaf::test
