/*
 * Tests store::changeLogin, which reads a new name, address and password from the scripted UI and
 * moves the logged-in user's records to that login. The fixture logs kAnn in, saves her config and
 * puts a picture file under her pictures directory. It then seeds every table with her records
 * and, in several tables, a kBob record beside them. Each test scripts ui.inputs in the order
 * name, address, password and calls changeLogin on the shared data. It then checks the returned
 * ChangeLoginResult, the messages shown, the table contents, the files under home, the diver slot
 * and the config.
 */
#include "login_fixture.h"

#include "store/rules/change_login.h"
#include "store/engine/errors.h"
#include "store/rules/login_steps.h"

#include <QDir>
#include <QFile>

namespace zaf::test {
namespace {

using store::ChangeLoginResult;

// Each owner is a name plus an address; owners() joins the two with a slash, so the tests build
// their expected entries the same way.
const QString kAnn = QStringLiteral("Ann");
const QString kAnnMail = QStringLiteral("ann@example.org");
const QString kBob = QStringLiteral("Bob");
const QString kBobMail = QStringLiteral("bob@example.org");
const QString kNew = QStringLiteral("Anna Neu");
const QString kNewMail = QStringLiteral("anna@example.org");
// The only message expected when the login really changes; the two spaces after the full stop are
// part of the compared text.
const QString kUpdating = QStringLiteral("Your ZAF records will now be updated.  This may take a while.");

// Ann is logged in and owns a record in every table; Bob owns one beside hers in some.
class ChangeLoginTest : public LoginFixture {
protected:
    void SetUp() override
    {
        // Base setup runs first; the config is then given kAnn's login and saved, so changeLogin
        // starts from her as the current user.
        LoginFixture::SetUp();
        config().userName = kAnn;
        config().userEmail = kAnnMail;
        // ASSERT ends SetUp if the config cannot be saved, so no test body runs on a half-built
        // fixture.
        ASSERT_TRUE(writeConfig());
        // On disk the directory uses slashes, while the table fields below hold the same path with
        // backslashes; the first test expects both forms to follow the new login.
        const QString oldPictures = home.path() + QStringLiteral("/pictures/An/Ann_ann@example.org");
        QDir().mkpath(oldPictures);
        QFile picture(oldPictures + QStringLiteral("/1.jpg"));
        ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
        // The content does not matter: the tests only check whether the file is at the old or the
        // new path.
        picture.write("jpeg");
        picture.close();

        // The divers come first: a dive of an unknown diver would make its own diver record.
        add(data.Divers_Table, {{"DiverName", kAnn}, {"Email", kAnnMail}, {"OwnerName", kAnn},
                                {"OwnerEmail", kAnnMail}, {"Picture", QStringLiteral("An\\Ann_ann@example.org\\2.jpg")}});
        add(data.Divers_Table, {{"DiverName", QStringLiteral("Buddy")}, {"Email", QStringLiteral("b@x.org")},
                                {"OwnerName", kAnn}, {"OwnerEmail", kAnnMail}});
        // One record per owner in each of these five tables, so each ends with two records; only
        // kAnn's should change owner.
        for (const auto& [name, mail] : {std::pair{kAnn, kAnnMail}, std::pair{kBob, kBobMail}}) {
            add(data.DiveSite_Table, {{"DiveSite", QStringLiteral("Reef")}, {"OwnerName", name}, {"OwnerEmail", mail}});
            add(data.DiveResources_Table,
                {{"CompanyName", QStringLiteral("Shop")}, {"OwnerName", name}, {"OwnerEmail", mail}});
            add(data.Travel_Table, {{"OwnerName", name}, {"OwnerEmail", mail}, {"TripNumber", QStringLiteral("1")}});
            add(data.Equipment_Table, {{"Type", QStringLiteral("Fins")}, {"Make", QStringLiteral("M")},
                                       {"OwnerName", name}, {"OwnerEmail", mail}});
            add(data.DiveLog_Table, {{"DiverName", name}, {"DiveNumber", QStringLiteral("1")}, {"OwnerName", name},
                                     {"OwnerEmail", mail}});
        }
        // DiveComputer and Pictures hold kAnn's records alone.
        add(data.DiveComputer_Table,
            {{"DiveStamp", QStringLiteral("02ABC")}, {"OwnerName", kAnn}, {"OwnerEmail", kAnnMail}});
        add(data.Pictures_Table, {{"FileName", QStringLiteral("An\\Ann_ann@example.org\\1.jpg")}, {"OwnerName", kAnn},
                                  {"OwnerEmail", kAnnMail}, {"Title", QStringLiteral("Turtle")}});
        // A Buddy dive owned by kAnn whose Pictures field lists two paths joined by CRLF; 3.jpg
        // has no file on disk, but both paths are still expected to be rewritten.
        add(data.DiveLog_Table,
            {{"DiverName", QStringLiteral("Buddy")}, {"DiveNumber", QStringLiteral("7")}, {"OwnerName", kAnn},
             {"OwnerEmail", kAnnMail},
             {"Pictures", QStringLiteral("An\\Ann_ann@example.org\\1.jpg\r\nAn\\Ann_ann@example.org\\3.jpg")}});
    }

    /// "name/e-mail" of every record of a table, in its order.
    static QStringList owners(store::Table& table)
    {
        // Sorting makes the result independent of index order; the expected lists in the tests are
        // written already sorted, as in ann, ann, bob.
        QStringList out;
        for (table.first(); !table.eof(); table.next())
            out.append(table[fld::OwnerName].asString() + QLatin1Char('/') +
                       table[fld::OwnerEmail].asString());
        out.sort();
        return out;
    }
};

TEST_F(ChangeLoginTest, NewNameAndAddressReownEverything)
{
    ui.inputs = {kNew, kNewMail, QStringLiteral("pw2")};
    // Inputs are consumed in order, so changeLogin gets kNew, kNewMail and pw2.
    EXPECT_EQ(store::changeLogin(data), ChangeLoginResult::Reowned);
    EXPECT_EQ(ui.messages, QStringList{kUpdating});
    // The busy indicator must be off again once the update is done.
    EXPECT_FALSE(ui.busy);

    const QString ann = kNew + QLatin1Char('/') + kNewMail;
    const QString bob = kBob + QLatin1Char('/') + kBobMail;
    // Each of these four tables held one record per owner; kBob's must stay his, and any filter
    // changeLogin sets to pick her records must be cleared afterwards.
    for (store::Table* t : {&data.DiveSite_Table, &data.DiveResources_Table, &data.Travel_Table, &data.Equipment_Table}) {
        SCOPED_TRACE(t->objectName().toStdString());
        EXPECT_EQ(owners(*t), (QStringList{ann, bob}));
        EXPECT_TRUE(t->filterText().isEmpty());
    }
    EXPECT_EQ(owners(data.DiveComputer_Table), QStringList{ann});
    EXPECT_EQ(owners(data.Pictures_Table), QStringList{ann});
    EXPECT_EQ(column(data.Pictures_Table, "FileName"), QStringList{QStringLiteral("An\\Anna Neu_anna@example.org\\1.jpg")});

    // Both Divers records were kAnn's, so both move; only her own record takes the new DiverName
    // and Email, while Buddy keeps its own.
    EXPECT_EQ(owners(data.Divers_Table), (QStringList{ann, ann}));
    EXPECT_EQ(column(data.Divers_Table, "DiverName"), (QStringList{kNew, QStringLiteral("Buddy")}));
    EXPECT_EQ(column(data.Divers_Table, "Email"), (QStringList{kNewMail, QStringLiteral("b@x.org")}));
    // findKey succeeds only if her diver record is keyed under the new name; it also positions the
    // table for the Picture check.
    ASSERT_TRUE(data.Divers_Table.findKey({kNew}));
    EXPECT_EQ(data.Divers_Table[fld::Picture].asString(),
              QStringLiteral("An\\Anna Neu_anna@example.org\\2.jpg"));

    store::Table& log = data.DiveLog_Table;
    // Her own dive and the Buddy dive she owns both move; kBob's dive keeps its owner.
    EXPECT_EQ(owners(log), (QStringList{ann, ann, bob}));
    EXPECT_EQ(column(log, "DiverName"), (QStringList{kNew, kBob, QStringLiteral("Buddy")}));
    ASSERT_TRUE(log.findKey({QStringLiteral("Buddy")}));
    EXPECT_EQ(log[fld::Pictures].asString(),
              QStringLiteral("An\\Anna Neu_anna@example.org\\1.jpg\r\nAn\\Anna Neu_anna@example.org\\3.jpg"));

    // The picture directory is renamed rather than left behind, and the file named after the user,
    // Ann.zaf, becomes Anna Neu.zaf.
    EXPECT_TRUE(exists(QStringLiteral("pictures/An/Anna Neu_anna@example.org/1.jpg")));
    EXPECT_FALSE(exists(QStringLiteral("pictures/An/Ann_ann@example.org")));
    EXPECT_FALSE(exists(QStringLiteral("Ann.zaf")));
    EXPECT_TRUE(exists(QStringLiteral("Anna Neu.zaf")));

    EXPECT_EQ(config().userName, kNew);
    EXPECT_EQ(config().userEmail, kNewMail);
    // read() reloads the diver file, so the slot checks see what changeLogin wrote.
    diverTable().read();
    EXPECT_EQ(diverTable().slot(1).name, kNew);
    EXPECT_EQ(diverTable().slot(1).email, kNewMail);
    EXPECT_EQ(diverTable().slot(1).password, QStringLiteral("pw2"));
}

TEST_F(ChangeLoginTest, SameNameAndAddressOnlyRewritesTheDiverFile)
{
    ui.inputs = {kAnn, kAnnMail}; // the password question is cancelled: no password
    const QStringList before = owners(data.DiveLog_Table);
    // With the same name and address the result is Rewritten: no table or file moves, and only the
    // diver file is written again with the now empty password.
    EXPECT_EQ(store::changeLogin(data), ChangeLoginResult::Rewritten);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].startsWith(QStringLiteral("Your password has been cleared.")));
    // The dive log owners are compared with their state before the call to show that nothing was
    // re-owned.
    EXPECT_EQ(owners(data.DiveLog_Table), before);
    EXPECT_TRUE(exists(QStringLiteral("Ann.zaf")));
    EXPECT_TRUE(exists(QStringLiteral("pictures/An/Ann_ann@example.org/1.jpg")));
    diverTable().read();
    EXPECT_EQ(diverTable().slot(1).password, QString());
}

TEST_F(ChangeLoginTest, InvalidDataChangesNothing)
{
    struct Case {
        const char* what;
        QString name, email;
    };
    // Each case must be refused: a name or address that is blank after trimming, and a name
    // holding a path part.
    const Case cases[] = {
        {"blank name", QStringLiteral("   "), kNewMail},
        {"blank address", kNew, QStringLiteral(" ")},
        {"path in the name", QStringLiteral("../x"), kNewMail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The ui is shared across the loop, so messages are cleared for each case.
        ui.messages.clear();
        ui.inputs = {c.name, c.email, QStringLiteral("pw2")};
        EXPECT_EQ(store::changeLogin(data), ChangeLoginResult::Refused);
        EXPECT_EQ(ui.messages,
                  QStringList{QStringLiteral("You have entered invalid data.  Your login has not been changed.")});
        // Nothing is written: slot 1 keeps kAnn and the password pw it held before, and the config
        // keeps her name.
        EXPECT_EQ(diverTable().slot(1).name, kAnn);
        EXPECT_EQ(diverTable().slot(1).password, QStringLiteral("pw"));
        EXPECT_EQ(config().userName, kAnn);
    }
}

TEST_F(ChangeLoginTest, DiversRecordThatCannotMoveIsLeftAndTheRestGoesOn)
{
    // Bob already keeps a Divers record with Ann's new name and address: hers cannot take that key.
    add(data.Divers_Table, {{"DiverName", kNew}, {"Email", kNewMail}, {"OwnerName", kBob}, {"OwnerEmail", kBobMail}});
    // The password stays pw, so only the name and address change.
    ui.inputs = {kNew, kNewMail, QStringLiteral("pw")};
    EXPECT_EQ(store::changeLogin(data), ChangeLoginResult::Reowned);
    // kAnn's own diver record stays hers because kBob's record already holds its new key; the
    // Buddy record moves to kNew.
    EXPECT_EQ(column(data.Divers_Table, "OwnerName"), (QStringList{kAnn, kBob, kNew}));
    // Both of her dives still move, showing that the skipped Divers record did not stop the rest.
    EXPECT_EQ(column(data.DiveLog_Table, "OwnerName").count(kNew), 2);
    // Skipping a record must not count as a cancel.
    EXPECT_FALSE(cancelRequested());
}

TEST_F(ChangeLoginTest, KeyViolationInAnotherTableEndsTheChangeForTheErrorReport)
{
    // An Equipment record already held under the new login collides with kAnn's Fins/M record once
    // that one is re-owned.
    add(data.Equipment_Table, {{"Type", QStringLiteral("Fins")}, {"Make", QStringLiteral("M")}, {"OwnerName", kNew},
                               {"OwnerEmail", kNewMail}});
    ui.inputs = {kNew, kNewMail, QStringLiteral("pw")};
    // changeLogin must throw DatabaseError; getting to the next line means it returned instead.
    try {
        store::changeLogin(data);
        ADD_FAILURE() << "no error";
    } catch (const store::DatabaseError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Key violation"))) << e.message().toStdString();
    }
    // After the throw, Equipment must be left neither editing nor filtered and the busy flag must
    // be off; the picture directory is still at the old path.
    EXPECT_FALSE(data.Equipment_Table.isEditing());
    EXPECT_TRUE(data.Equipment_Table.filterText().isEmpty());
    EXPECT_FALSE(ui.busy);
    EXPECT_TRUE(exists(QStringLiteral("pictures/An/Ann_ann@example.org/1.jpg")));
}

} // namespace
} // namespace zaf::test
