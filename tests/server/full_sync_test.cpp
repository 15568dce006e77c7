/*
 * Tests the full verification pass, verify_Server_Records, together with copy_server_record and
 * Update_Server_Records, against the kit database. The FullSync fixture first sends Jo's diver
 * record. Each test then seeds local and server rows, runs a pass through verify() and reads the
 * VerifyOutcome counters, the questions asked and the resulting rows on both sides. Questions
 * about newer server records are answered from ui.answers. Questions about server-only records go
 * through a callback that pops the scripted ServerOnlyAnswer values in order. A last test checks
 * the decimal symbol warning under comma and dot regional settings.
 */
#include "core/cancel_flag.h"
#include "core/day_count.h"
#include "server/full_sync.h"
#include "server/sql_values.h"
#include "server_fixture.h"
#include "shared_rows.h"
#include "store/field_names.h"
#include "support/regional_settings_guard.h"

using namespace zaf;
using namespace zaf::server;
using zaf::test::annsRow;
using zaf::test::changeServerRows;
using zaf::test::KitTest;
using zaf::test::putServerRow;

namespace {

/// Runs an action once the pass has told `count` records of its work.
struct StepProgress : Progress {
    // The number of reports with work done after which the action runs.
    int count = 0;
    std::function<void()> action;
    int told = 0;
    void setText(const QString&) override {}
    void setCount(qint64 done, qint64) override
    {
        // Only reports with done above zero count; with count 2 the action runs on the second such
        // report, then is cleared, so later reports do nothing.
        if (done > 0 && ++told == count && action) {
            action();
            action = nullptr;
        }
    }
};

class FullSync : public test::SharingKitTest {
protected:
    void afterSetUp() override
    {
        // Jo's diver record is on the server as it is here.
        synchronize();
        // Statuses from the setup synchronization are dropped so each test sees only its own.
        ui.statuses.clear();
    }
    VerifyOutcome verify(Progress* progress = nullptr)
    {
        // Each server-only question is recorded and answered with the next scripted value; running
        // out of answers fails the test and answers Skip.
        VerifyContext c{{*session, data, {}}, [this](const QString& q) {
                            serverOnlyQuestions << q;
                            EXPECT_FALSE(serverOnlyAnswers.empty()) << q.toStdString();
                            if (serverOnlyAnswers.empty())
                                return ServerOnlyAnswer::Skip;
                            const ServerOnlyAnswer a = serverOnlyAnswers.front();
                            serverOnlyAnswers.pop_front();
                            return a;
                        },
                        progress};
        return verify_Server_Records(c);
    }
    /// Jo's dive n, sent, with the server's row then stamped `serverStamp`.
    void sentDive(int n, const QString& serverStamp)
    {
        // The local dive is sent as "local", then the server row gets the given stamp and
        // "server", so a later stamp makes the server copy the newer one.
        addRecord(data.DiveLog_Table, {{"DiverName", "Jo"}, {"DiveNumber", QString::number(n)},
                                       {"StartTime", "2024-01-05 10:00:00"}, {"EndTime", "2024-01-05 11:00:00"},
                                       {"Comments", "local"}});
        synchronize();
        changeServerRows(*raw, "DiveLog", QStringLiteral("DiveNumber=%1").arg(n),
                         {{"LastModified", serverStamp}, {"Comments", "server"}});
    }
    QString localComments(int n)
    {
        store::Table& log = data.DiveLog_Table;
        // An empty result means the dive is not in the local table.
        return log.locate({"DiverName", "DiveNumber"}, {"Jo", n}) ? log[fld::Comments].asString() : QString();
    }
    std::deque<ServerOnlyAnswer> serverOnlyAnswers;
    QStringList serverOnlyQuestions;
};

} // namespace

TEST_F(FullSync, ANewerServerRecordIsTakenOnYesAndOverwrittenLaterOnNo)
{
    // A far-future stamp makes the server row newer than the local one, so the pass asks about it.
    sentDive(1, "2099-01-01 00:00:00");
    sentDive(2, "2099-01-01 00:00:00");
    // Yes takes the server's dive 1; No keeps local dive 2 and marks it unsent.
    ui.answers = {Answer::Yes, Answer::No};
    const VerifyOutcome out = verify();
    EXPECT_EQ(ui.questions, (QStringList{"Jo's dive number 1 has been updated on the server.  Update local record?",
                                         "Jo's dive number 2 has been updated on the server.  Update local record?"}));
    EXPECT_EQ(localComments(1), QStringLiteral("server"));
    EXPECT_EQ(localComments(2), QStringLiteral("local"));
    EXPECT_EQ(out.replacedHere, 1);
    EXPECT_EQ(out.markedUnsent, 1);
    EXPECT_TRUE(out.completed);
    // A completed pass records the day of verification.
    EXPECT_GT(config().lastServerVerification, 0);

    // The kept local dive goes at the next send and overwrites the server's.
    synchronize();
    // The kept dive 2 overwrote the server's; dive 1 keeps the server's text it already had.
    EXPECT_EQ(serverRows("SELECT Comments FROM DiveLog WHERE DiveNumber=2").value(0).value(0), QStringLiteral("local"));
    EXPECT_EQ(serverRows("SELECT Comments FROM DiveLog WHERE DiveNumber=1").value(0).value(0), QStringLiteral("server"));
}

TEST_F(FullSync, ToAllAnswersHoldForTheRestOfThePassAndEqualStampsAskNothing)
{
    for (int n = 1; n <= 3; ++n)
        sentDive(n, "2099-01-01 00:00:00");
    addRecord(data.DiveSite_Table, {{"DiveSite", "Same"}, {"Location", "Here"}});
    // The site is sent unchanged, so its local and server stamps are equal and the pass asks
    // nothing about it.
    synchronize();
    ui.answers = {Answer::YesToAll};
    const VerifyOutcome out = verify();
    // One question in all: YesToAll on dive 1 also answers dives 2 and 3.
    EXPECT_EQ(ui.questions.size(), 1) << "the site's stamps are equal; dives 2 and 3 follow the first answer";
    EXPECT_EQ(out.replacedHere, 3);
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(localComments(n), QStringLiteral("server"));
}

TEST_F(FullSync, ServerOnlyRecordsAreDeletedThereOrCopiedHereAsAnswered)
{
    auto dive = [](int n) {
        // n becomes the day of the month in the times, so it must stay between 1 and 9.
        return QHash<QString, QString>{{"DiverName", "Jo"},
                                       {"DiveNumber", QString::number(n)},
                                       {"OwnerName", "Jo"},
                                       {"OwnerEmail", "jo@example.org"},
                                       {"Shared", "1"},
                                       {"StartTime", QStringLiteral("2024-01-0%1 10:00:00").arg(n)},
                                       {"EndTime", QStringLiteral("2024-01-0%1 11:00:00").arg(n)},
                                       {"LastModified", "2024-01-10 10:00:00"}};
    };
    for (int n = 1; n <= 3; ++n)
        putServerRow(*raw, "DiveLog", dive(n));
    putServerRow(*raw, "DiveSite", {{"DiveSite", "Gone"}, {"OwnerName", "Jo"}, {"OwnerEmail", "jo@example.org"},
                                    {"LastModified", "2024-01-10 10:00:00"}});
    // Delete goes to dive 1, Copy to dive 2 and DeleteAll to dive 3; DeleteAll then also covers
    // the site without a fourth question.
    serverOnlyAnswers = {ServerOnlyAnswer::Delete, ServerOnlyAnswer::Copy, ServerOnlyAnswer::DeleteAll};
    const VerifyOutcome out = verify();
    EXPECT_EQ(serverOnlyQuestions.value(0),
              QStringLiteral("Jo's dive number 1 is on the server but not local.  What would you like done with the "
                             "record?"));
    EXPECT_EQ(serverOnlyQuestions.size(), 3) << "the site goes without a question after Delete All";
    EXPECT_EQ(serverRows("SELECT DiveNumber FROM DiveLog ORDER BY DiveNumber"), (QVector<QStringList>{{"2"}}));
    EXPECT_EQ(serverCount("DiveSite"), 0);
    EXPECT_TRUE(data.DiveLog_Table.locate({"DiverName", "DiveNumber"}, {"Jo", 2}));
    EXPECT_FALSE(data.DiveLog_Table.locate({"DiverName", "DiveNumber"}, {"Jo", 1}));
    // Three deletions: dives 1 and 3 and the site.
    EXPECT_EQ(out.deletedOnServer, 3);
    EXPECT_EQ(out.copiedHere, 1);
}

TEST_F(FullSync, CopiesOfOtherDiversRecordsAreRefreshedFoundByTheirServerForms)
{
    // A trip (dates) and a picture (file name) of Ann's, copied here before and changed
    // since on the server.
    putServerRow(*raw, "Travel", annsRow({{"TripNumber", "4"}, {"Location", "Bonaire"}, {"StartDate", "2024-01-05"},
                                          {"EndDate", "2024-01-09"}},
                                         "2024-01-10 10:00:00"));
    putServerRow(*raw, "Pictures", annsRow({{"FileName", "An/Ann_ann@example.org/ray.jpg"}, {"Title", "Ray"}},
                                           "2024-01-10 10:00:00"));
    // Ann's rows are first copied here, one each, as they would be before the server changes them.
    CopyContext copy{*session, data, {}};
    ASSERT_EQ(copy_server_record(copy, "SELECT * FROM Travel", data.Travel_Table).stored, 1);
    ASSERT_EQ(copy_server_record(copy, "SELECT * FROM Pictures", data.Pictures_Table).stored, 1);
    // Later stamps make both copies out of date for the coming pass.
    changeServerRows(*raw, "Travel", "TripNumber=4", {{"Lodging", "Harbour Inn"}, {"LastModified", "2024-02-01 10:00:00"}});
    changeServerRows(*raw, "Pictures", "Title='Ray'", {{"Description", "Klein"}, {"LastModified", "2024-02-01 10:00:00"}});

    const VerifyOutcome out = verify();
    EXPECT_TRUE(ui.questions.isEmpty()) << "Ann has no account here: her copies are refreshed without asking";
    EXPECT_EQ(out.replacedHere, 2);
    ASSERT_TRUE(data.Travel_Table.locate({"OwnerName", "TripNumber"}, {"Ann", 4}));
    EXPECT_EQ(data.Travel_Table[fld::Lodging].asString(), QStringLiteral("Harbour Inn"));
    ASSERT_TRUE(data.Pictures_Table.locate({"Title"}, {"Ray"}));
    EXPECT_EQ(data.Pictures_Table[fld::Description].asString(), QStringLiteral("Klein"));
    // The refreshed trip replaces the earlier copy instead of adding a second one.
    EXPECT_EQ(data.Travel_Table.recordCount(), 1);
}

TEST_F(FullSync, LocalOnlyRecordsAreSentAndTheSixtyDayPassRunsWhenDue)
{
    addRecord(data.DiveSite_Table, {{"DiveSite", "New"}, {"Location", "Here"}});
    int passes = 0;
    // Runs a synchronization whose verification hook counts passes and runs the real pass.
    auto syncWithPass = [&] {
        AccountCheckContext acc = accountContext();
        SyncContext c{*session, data, acc, ftpSession};
        c.verify = [&] {
            ++passes;
            verify();
        };
        return Update_Server_Records(c);
    };
    // Zero makes the pass due at once.
    config().lastServerVerification = 0;
    syncWithPass();
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(serverCount("DiveSite"), 1);
    syncWithPass();
    EXPECT_EQ(passes, 1) << "verified moments ago";
    // 61 days back is past the sixty-day interval, so the pass runs again.
    config().lastServerVerification = nowDayCount() - 61;
    syncWithPass();
    EXPECT_EQ(passes, 2);

    // A dive deleted on the server by another installation is found by the pass and sent
    // again when the diver keeps it.
    addRecord(data.DiveLog_Table, {{"DiverName", "Jo"}, {"DiveNumber", "9"}});
    syncWithPass();
    // The dive sent just before is deleted on the server; the due pass finds it only locally and
    // sends it again, so the count returns to one.
    ASSERT_TRUE(raw->query("DELETE FROM DiveLog"));
    config().lastServerVerification = nowDayCount() - 61;
    syncWithPass();
    EXPECT_EQ(serverCount("DiveLog"), 1);
}

TEST_F(FullSync, AServerStoppedMidPassLosesNothingLocallyAndLeavesThePassDue)
{
    for (int n = 1; n <= 4; ++n)
        sentDive(n, "2099-01-01 00:00:00");
    ui.answers = {Answer::YesToAll};
    StepProgress step;
    // The database is stopped after the pass reports its second record.
    step.count = 2;
    step.action = [] { ASSERT_EQ(test::TestKit::run(QStringLiteral("database/stop.sh"), {}), 0); };
    config().lastServerVerification = 0;
    const VerifyOutcome out = verify(&step);
    // The database is started again before the expectations, so later tests find it running even
    // when one of them fails.
    ASSERT_EQ(test::TestKit::run(QStringLiteral("database/start.sh"), {QString::number(settings.databasePort)}), 0);
    EXPECT_TRUE(out.unreachable);
    EXPECT_FALSE(out.completed);
    // An interrupted pass leaves the day unrecorded, so the pass stays due.
    EXPECT_EQ(config().lastServerVerification, 0) << "the next synchronization verifies again";
    EXPECT_EQ(data.DiveLog_Table.recordCount(), 4);
    // Every local dive still holds its comments after the interrupted pass.
    for (int n = 1; n <= 4; ++n)
        EXPECT_FALSE(localComments(n).isEmpty()) << n;
}

TEST(FullSyncWarning, ADecimalCommaIsWarnedOf)
{
    test::ProcessState state;
    {
        // The comma settings hold only inside this block; the guard restores them at its end,
        // before the dot settings apply.
        test::RegionalSettingsGuard comma(test::commaSettings());
        EXPECT_TRUE(decimalSymbolWarning().startsWith(QLatin1String("You must set the decimal symbol")));
    }
    test::RegionalSettingsGuard point(test::dotSettings());
    EXPECT_TRUE(decimalSymbolWarning().isEmpty());
}
