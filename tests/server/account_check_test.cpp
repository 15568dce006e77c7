/*
 * Tests password hashing and the server account check against the kit's test database, reached
 * through the KitTest fixture. The PasswordHash test stands alone. The AccountCheck tests build an
 * AccountCheckContext and run check_server_login or passServerPasswordTest. They then read back
 * Registration rows with serverRows and serverCount, and inspect the fixture's recorded messages
 * and statuses, the menu flag and the fake FTP counters. The last two tests use the raw connection
 * to probe which statements the shared database account may run.
 */
#include "server/password_hash.h"
#include "server_fixture.h"

using namespace zaf;
using namespace zaf::server;
using zaf::test::KitTest;

namespace {

// The column order matters: the tests compare the first three columns as one list and read the
// stored password at index 3.
const char* kAccountQuery = "SELECT DiverName,OwnerName,OwnerEmail,Password FROM Registration";

} // namespace

using AccountCheck = KitTest;

TEST(PasswordHash, VerifiesOnlyTheHashedPasswordAndReadsOldPlainRows)
{
    const QString hash = hashPassword(QStringLiteral("reef42"));
    EXPECT_NE(hash, QStringLiteral("reef42"));
    // Two hashes of the same text differ, so nothing may compare hashes for equality; only
    // verifyPassword decides a match.
    EXPECT_NE(hash, hashPassword(QStringLiteral("reef42"))) << "every hash has its own salt";
    EXPECT_TRUE(verifyPassword(QStringLiteral("reef42"), hash));
    EXPECT_FALSE(verifyPassword(QStringLiteral("reef43"), hash));
    // An empty typed password must not match a stored hash.
    EXPECT_FALSE(verifyPassword(QString(), hash));
    // A row written before passwords were hashed holds the text itself.
    EXPECT_TRUE(verifyPassword(QStringLiteral("reef42"), QStringLiteral(" reef42 ")));
    // Blanks around a plain stored value are tolerated, but a prefix is not: "reef4" against the
    // stored "reef42" is refused, so the plain comparison covers the whole text.
    EXPECT_FALSE(verifyPassword(QStringLiteral("reef4"), QStringLiteral("reef42")));
}

TEST_F(AccountCheck, ANewDiverGetsAnAccountRowWithTheHashedPassword)
{
    AccountCheckContext c = accountContext();
    check_server_login(c);
    // An empty serverPassword after the check is how the test tells that no row was read and a new
    // one was inserted.
    EXPECT_TRUE(account.serverPassword().isEmpty()) << "no row existed: the account is new";
    EXPECT_TRUE(menusEnabled);
    const QVector<QStringList> rows = serverRows(QLatin1String(kAccountQuery));
    ASSERT_EQ(rows.size(), 1);
    // mid(0, 3) compares DiverName, OwnerName and OwnerEmail together and leaves the hashed
    // password out of the equality.
    EXPECT_EQ(rows[0].mid(0, 3), (QStringList{"Jo", "Jo", "jo@example.org"}));
    EXPECT_FALSE(rows[0][3].contains(QStringLiteral("reef42"))) << "the password is never stored in clear";
    EXPECT_TRUE(verifyPassword(QStringLiteral("reef42"), rows[0][3]));
    const QVector<QStringList> profile =
        serverRows(QStringLiteral("SELECT Email,DateofBirth,Version,LastConnect,share_records,OSVersion FROM Registration"));
    ASSERT_EQ(profile.size(), 1);
    EXPECT_EQ(profile[0][0], QStringLiteral("jo@example.org"));
    // With no birth date in the profile, the stored DateofBirth is expected to be the same day as
    // the LastConnect value checked two lines below.
    EXPECT_EQ(profile[0][1], QStringLiteral("2024-03-14")) << "an empty birth date becomes today";
    EXPECT_EQ(profile[0][2], QStringLiteral("Beta 0.67"));
    EXPECT_EQ(profile[0][3], QStringLiteral("2024-03-14 10:30:00"));
    EXPECT_EQ(profile[0][4], QStringLiteral("0"));
    EXPECT_FALSE(profile[0][5].isEmpty());
}

TEST_F(AccountCheck, AReturningDiverIsAcceptedAndAWrongPasswordRefused)
{
    AccountCheckContext c = accountContext();
    check_server_login(c);

    // The next login, same password: the row is read back and rewritten.
    account.forget();
    EXPECT_TRUE(passServerPasswordTest(c));
    EXPECT_FALSE(account.serverPassword().isEmpty());
    // Rewriting the returning diver's row must update it in place; a second row would raise this
    // count to two.
    EXPECT_EQ(serverCount(QStringLiteral("Registration")), 1);

    // The password changed locally but not on the server.
    account.forget();
    // Changing typed makes the next check present a password that no longer matches the stored
    // hash.
    typed = QStringLiteral("other");
    // The stored hash is captured before the refused check so the test can prove the check leaves
    // it untouched.
    const QString before = serverRows(QLatin1String(kAccountQuery)).value(0).value(3);
    EXPECT_FALSE(passServerPasswordTest(c));
    EXPECT_EQ(ui.messages.value(0),
              QStringLiteral("Invalid Server Password.  Please send an email to support@example.org to get your "
                             "password updated."));
    EXPECT_EQ(serverRows(QLatin1String(kAccountQuery)).value(0).value(3), before) << "the row stays unchanged";
}

TEST_F(AccountCheck, ProfileProblemsStopTheCheckWithTheirMessage)
{
    // The cases run in turn on one fixture, so each round clears the messages and sets its own
    // user name before checking.
    const struct {
        const char* user;
        const char* profileEmail; // nullptr: no Divers record for the user
        const char* message;
    } cases[] = {
        {"Ann", nullptr, "Please Fill out a Diver profile"},
        {"Bo", "", "Please enter an email address in your Diver profile"},
        {"Cy", "cy@other.org",
         "There is a problem in your Diver profile.  You may have duplicate diver names or an invalid email address."},
    };
    for (const auto& k : cases) {
        ui.messages.clear();
        config().userName = QLatin1String(k.user);
        // The configured email differs from Cy's profile email, and that mismatch is what produces
        // the third case's message.
        config().userEmail = QStringLiteral("x@example.org");
        if (k.profileEmail)
            addRecord(data.Divers_Table, {{"DiverName", k.user}, {"Email", k.profileEmail}});
        AccountCheckContext c = accountContext();
        // The menus are switched on first so the test can see the check turn them off.
        menusEnabled = true;
        check_server_login(c);
        EXPECT_EQ(ui.messages, QStringList{QLatin1String(k.message)}) << k.user;
        EXPECT_FALSE(menusEnabled) << "the menus stay off until a later check gets further";
    }
    // None of the three refused checks got as far as writing a Registration row.
    EXPECT_EQ(serverCount(QStringLiteral("Registration")), 0);
}

TEST_F(AccountCheck, TheReservedNameNeverTouchesTheServer)
{
    config().userName = QLatin1String(ReservedUserName);
    addRecord(data.Divers_Table, {{"DiverName", ReservedUserName}, {"Email", "jo@example.org"}});
    AccountCheckContext c = accountContext();
    menusEnabled = true;
    check_server_login(c);
    EXPECT_FALSE(menusEnabled);
    EXPECT_TRUE(ui.messages.isEmpty());
    // A connect count of zero proves no connection was even attempted, not merely that nothing was
    // written.
    EXPECT_EQ(ftp->connects, 0);
    EXPECT_EQ(serverCount(QStringLiteral("Registration")), 0);
}

TEST_F(AccountCheck, AnUnreachableServerWritesNothing)
{
    ftp->reachable = false;
    AccountCheckContext c = accountContext();
    check_server_login(c);
    // Unlike a profile problem, an unreachable server leaves the menus enabled.
    EXPECT_TRUE(menusEnabled);
    EXPECT_EQ(ui.statuses.value(ui.statuses.size() - 1),
              QStringLiteral("Error connecting to server.  Please try again later."));
    EXPECT_EQ(serverCount(QStringLiteral("Registration")), 0);
    // The fake FTP records each timeout it was given, in order; the test pins this exact pair.
    EXPECT_EQ(ftp->timeouts, (QList<int>{10000, 0}));
}

TEST_F(AccountCheck, TheSharedAccountMayOnlySelectInsertAndDelete)
{
    // Each statement lies outside the shared account's grants, so raw->query must return false for
    // all of them.
    const char* refused[] = {
        "UPDATE Registration SET Password='x'",
        "DROP TABLE Feedback",
        "CREATE TABLE Extra (a INT)",
        "ALTER TABLE DiveLog ADD COLUMN x INT",
        "SELECT * FROM mysql.user",
        "CREATE DATABASE other",
    };
    for (const char* sql : refused)
        EXPECT_FALSE(raw->query(QLatin1String(sql))) << sql;
    EXPECT_TRUE(raw->query(QStringLiteral("INSERT INTO Feedback (Name,Email,SubmitDateTime,ZAFVersion,Memo) VALUES "
                                          "('Jo','jo@example.org','2024-03-14 10:30:00','Beta 0.67','Hi' )")));
    EXPECT_EQ(serverCount(QStringLiteral("Feedback")), 1);
    // The DELETE proves that grant and empties Feedback again.
    EXPECT_TRUE(raw->query(QStringLiteral("DELETE FROM Feedback")));
}

TEST_F(AccountCheck, MessageNumbersAreTheServers)
{
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(raw->query(QStringLiteral("INSERT INTO MessageBoard (RID,Section,Subject,DateTime,TZ,FromName,"
                                              "FromEmail,ToName,ToEmail,Message) VALUES ('0','General','Hi',"
                                              "'2024-03-14 10:30:00','0','Jo','jo@example.org','','','Text' )")));
    const QVector<QStringList> ids = serverRows(QStringLiteral("SELECT MID FROM MessageBoard ORDER BY MID"));
    ASSERT_EQ(ids.size(), 2);
    // Both inserts carry identical values, so only the server's own MID numbering can order them;
    // the second row must get the larger number.
    EXPECT_GT(ids[1][0].toInt(), ids[0][0].toInt());
}
