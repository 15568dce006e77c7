/*
 * Tests the store's login rules: the verdict `checkLogin` gives for a chosen diver slot and
 * password, and the message for each verdict. It also covers a first and a later `logIn`, how
 * `closeLogin` splits the logs and writes the diver file, and what `saveDiverFormat` stores. The
 * tests use the diver table, configuration and home directory of `LoginFixture`, whose slots 1 and
 * 2 already hold divers. Individual tests overwrite slots 3 to 5 to set up blank names, short
 * addresses or placeholder identities.
 */
#include "login_fixture.h"

#include "core/new_diver.h"
#include "store/rules/login_steps.h"

#include <QFile>

namespace zaf::test {
namespace {

using store::LoginCheck;

// Adds nothing to the fixture; it only gives these tests their own suite name.
class LoginStepsTest : public LoginFixture {};

TEST_F(LoginStepsTest, SelectionAndPasswordChecks)
{
    // Slot 3's name is only a space, so it counts as no diver. Slots 4 and 5 differ by one
    // character of address, 5 against 6, which is the boundary between `InvalidEmail` and `Ok` in
    // the cases below.
    diverTable().slot(3) = DiverSlot{QStringLiteral(" "), QString(), QStringLiteral("x@example.org")};
    diverTable().slot(4) = DiverSlot{QStringLiteral("Cy"), QString(), QStringLiteral("c@x.o")};
    diverTable().slot(5) = DiverSlot{QStringLiteral("Dee"), QString(), QStringLiteral("d@x.or")};
    struct Case {
        const char* what;
        bool open;
        int index;
        QString password;
        LoginCheck expected;
    };
    // Slot 1 is the fixture's diver with password "pw" and slot 2 a diver without one. Index 0 is
    // the "Add new Diver" entry and -1 means no selection. "PW" failing shows the password
    // comparison is case sensitive, and a closed store wins over a right password.
    const Case cases[] = {
        {"right password", true, 1, QStringLiteral("pw"), LoginCheck::Ok},
        {"wrong password", true, 1, QStringLiteral("PW"), LoginCheck::WrongPassword},
        {"empty password for a diver without one", true, 2, QString(), LoginCheck::Ok},
        {"a password where none is set", true, 2, QStringLiteral("pw"), LoginCheck::WrongPassword},
        {"Add new Diver selected", true, 0, QString(), LoginCheck::NoDiver},
        {"nothing selected", true, -1, QString(), LoginCheck::NoDiver},
        {"blank slot", true, 3, QString(), LoginCheck::NoDiver},
        {"unused slot", true, 6, QString(), LoginCheck::NoDiver},
        {"5-character address", true, 4, QString(), LoginCheck::InvalidEmail},
        {"6-character address", true, 5, QString(), LoginCheck::Ok},
        {"store closed", false, 1, QStringLiteral("pw"), LoginCheck::StoreClosed},
    };
    for (const Case& c : cases) {
        // All cases share one assertion, so the trace names the case in any failure.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(store::checkLogin(c.open, c.index, c.password), c.expected);
    }
    EXPECT_EQ(store::loginCheckMessage(LoginCheck::NoDiver), QStringLiteral("You must pick or create a diver."));
    EXPECT_EQ(store::loginCheckMessage(LoginCheck::InvalidEmail), QStringLiteral("Your email address is not valid."));
    // A wrong password has no message text of its own, and the store-closed text is checked only
    // by its start.
    EXPECT_TRUE(store::loginCheckMessage(LoginCheck::WrongPassword).isEmpty());
    EXPECT_TRUE(store::loginCheckMessage(LoginCheck::StoreClosed).startsWith(
        QStringLiteral("There is a problem opening the databases.\rPlease exit ZAF")));
}

TEST_F(LoginStepsTest, EmptyDiverFileOffersABlankEntryThatCannotLogIn)
{
    // Truncating user.zaf to nothing still reads back as one entry with an empty name, and logging
    // in on that entry must be refused.
    QFile f(home.path() + QStringLiteral("/user.zaf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.close();
    ASSERT_EQ(diverTable().read(), QStringList{QString()});
    EXPECT_EQ(store::checkLogin(true, 1, QString()), LoginCheck::NoDiver);
}

TEST_F(LoginStepsTest, FirstLoginMakesTheDiversRecordAndDirectories)
{
    // Slot 1 is Ann. With no configuration file yet, the first login asks for both the Divers page
    // and the configuration, and stores the name, address and slot in the configuration.
    const store::LoginOutcome first = store::logIn(data, 1, screen);
    EXPECT_TRUE(first.showDiversPage);
    EXPECT_TRUE(first.showConfiguration); // no configuration file yet
    EXPECT_EQ(config().userName, QStringLiteral("Ann"));
    EXPECT_EQ(config().userEmail, QStringLiteral("ann@example.org"));
    EXPECT_EQ(config().lastLoginIndex, 1);
    store::Table& divers = data.Divers_Table;
    ASSERT_EQ(divers.recordCount(), 1);
    divers.first();
    EXPECT_EQ(divers[fld::DiverName].asString(), QStringLiteral("Ann"));
    EXPECT_EQ(divers[fld::Email].asString(), QStringLiteral("ann@example.org"));
    EXPECT_EQ(divers[fld::OwnerName].asString(), QStringLiteral("Ann"));
    EXPECT_TRUE(exists(QStringLiteral("data")));
    // The expected pictures folder is a subfolder "An" holding a folder of name and address joined
    // by an underscore.
    EXPECT_TRUE(QFileInfo(home.path() + QStringLiteral("/pictures/An/Ann_ann@example.org")).isDir());

    // Once the configuration is saved, a second login on the same slot asks for neither page and
    // adds no second Divers record.
    ASSERT_TRUE(writeConfig());
    const store::LoginOutcome again = store::logIn(data, 1, screen);
    EXPECT_FALSE(again.showDiversPage);
    EXPECT_FALSE(again.showConfiguration);
    EXPECT_EQ(divers.recordCount(), 1);
}

TEST_F(LoginStepsTest, PlaceholderIdentityAsksForTheConfiguration)
{
    // Slot 3 pairs the placeholder name "Your Name" with a real address, and slot 4 pairs a real
    // name with the sample address. Either one must still ask for the configuration after it has
    // been written.
    diverTable().slot(3) = DiverSlot{QStringLiteral("Your Name"), QString(), QStringLiteral("real@example.org")};
    diverTable().slot(4) = DiverSlot{QStringLiteral("Cy"), QString(), sampleEmailAddress()};
    for (int slot : {3, 4}) {
        SCOPED_TRACE(slot);
        // The configuration name is set to the slot's own, so only the placeholder part differs
        // from a normal later login.
        config().userName = diverTable().slot(slot).name;
        ASSERT_TRUE(writeConfig());
        EXPECT_TRUE(store::logIn(data, slot, screen).showConfiguration);
    }
}

TEST_F(LoginStepsTest, ClosingFiltersTheLogsSafelyAndWritesTheDiverFile)
{
    // The apostrophe checks quoting: the expected filter doubles it, as OwnerName='O''Hara'.
    diverTable().slot(3) = DiverSlot{QStringLiteral("O'Hara"), QString(), QStringLiteral("o@example.org")};
    // The log takes new entries only from a logged-in diver.
    config().userName = QStringLiteral("O'Hara");
    config().userEmail = QStringLiteral("o@example.org");
    // One dive belongs to the logged-in diver and one to Bob. After closing, the own log must show
    // only O'Hara's dive and Others' Logs only Bob's.
    add(data.DiveLog_Table, {{"DiverName", QStringLiteral("O'Hara")}, {"DiveNumber", QStringLiteral("1")},
                             {"OwnerName", QStringLiteral("O'Hara")}, {"OwnerEmail", QStringLiteral("o@example.org")}});
    add(data.DiveLog_Table, {{"DiverName", QStringLiteral("Bob")}, {"DiveNumber", QStringLiteral("1")},
                             {"OwnerName", QStringLiteral("Bob")}, {"OwnerEmail", QStringLiteral("bob@example.org")}});
    store::closeLogin(data);
    EXPECT_EQ(data.DiveLog_Table.filterText(), QStringLiteral("OwnerName='O''Hara'"));
    EXPECT_EQ(column(data.DiveLog_Table, "OwnerName"), QStringList{QStringLiteral("O'Hara")});
    EXPECT_EQ(column(data.OthersLog_Table, "OwnerName"), QStringList{QStringLiteral("Bob")});
    // The diver file written on closing must be exactly three fixed-size records long, with slot 3
    // the last one set.
    EXPECT_EQ(QFile(home.path() + QStringLiteral("/user.zaf")).size(), 3 * DiverTable::RecordSize);
}

TEST_F(LoginStepsTest, ConfigurationOkSetsOrMakesTheDiversRecord)
{
    // With nobody logged in, no Divers record is made or changed.
    EXPECT_FALSE(store::saveDiverFormat(data, true)); // nobody logged in
    EXPECT_EQ(data.Divers_Table.recordCount(), 0);

    config().userName = QStringLiteral("Bob");
    config().userEmail = QStringLiteral("bob@example.org");
    // With an identity, true writes Format 1 into the diver's record, which this call creates.
    EXPECT_TRUE(store::saveDiverFormat(data, true));
    data.Divers_Table.first();
    EXPECT_EQ(data.Divers_Table[fld::Format].asInteger(), 1);

    // False stores Format 0 in the same record without adding one, yet the call returns false.
    EXPECT_FALSE(store::saveDiverFormat(data, false));
    EXPECT_EQ(data.Divers_Table.recordCount(), 1);
    data.Divers_Table.first();
    EXPECT_EQ(data.Divers_Table[fld::Format].asInteger(), 0);
}

} // namespace
} // namespace zaf::test
