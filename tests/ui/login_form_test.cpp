/*
 * Drives the diver login form through its fixture and checks what each button, list entry and
 * typed password leaves behind: the messages shown, the visibility of the form and main window,
 * the configuration, the diver file in the home folder and the dive log filter. Each test writes
 * the diver file first when it needs one, then calls showLogin, which starts the fixture and looks
 * up the diver list and password field by object name. pick and both pointers are usable only
 * after that call. The new-diver cases queue their answers in ui.inputs before the list entry is
 * picked.
 */
#include "ui_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>

namespace zaf::test {
namespace {

class LoginTest : public UiFixture {
protected:
    // start() must run first, because the form and its widgets can be looked up only once the
    // fixture has built them. The two pointers stay null until this runs.
    void showLogin()
    {
        start();
        login->show();
        divers = widget<QComboBox>(login.get(), "DiverList");
        password = widget<QLineEdit>(login.get(), "PasswordEdit");
    }

    // Both steps are needed to mirror a diver's choice: the combo box shows the index, and
    // selectEntry runs the form's reaction to it. For index 0 that reaction starts the new-diver
    // questions, as FromTheAddNewDiverEntry relies on.
    void pick(int index)
    {
        divers->setCurrentIndex(index);
        login->selectEntry(index);
    }

    // Children of the login form, found by object name, so they are valid only while the form
    // lives.
    QComboBox* divers = nullptr;
    QLineEdit* password = nullptr;
};

struct LoginCase {
    const char* what;
    // ctest lists a case by its name instead of its bytes.
    friend void PrintTo(const LoginCase& c, std::ostream* os) { *os << c.what; }
    const char* storedPassword;
    const char* email;
    const char* typed;
    const char* message; ///< the one message expected, or nullptr for none
    // Whether the form closes, the main window is enabled and the diver's settings take effect.
    bool loggedIn;
};

class LoginPaths : public LoginTest, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(LoginPaths, OkButton)
{
    const LoginCase& c = GetParam();
    // Exactly one diver is stored. The list keeps Add new Diver at index 0, so this diver lands at
    // index 1, and the assertion checks that it is preselected.
    writeDivers({{QStringLiteral("Ann Diver"), QLatin1String(c.storedPassword), QLatin1String(c.email)}});
    showLogin();
    ASSERT_EQ(divers->currentIndex(), 1);
    type(password, QLatin1String(c.typed));
    click(login.get(), "Button1");

    // ui.messages collects every message shown. Comparing it with a one-item list makes an extra
    // message fail the case as well.
    if (c.message)
        EXPECT_EQ(ui.messages, QStringList{QLatin1String(c.message)});
    else
        EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(login->isVisible(), !c.loggedIn);
    EXPECT_TRUE(password->text().isEmpty()) << "the password field is emptied every time";
    if (c.loggedIn) {
        EXPECT_EQ(config().userName, QStringLiteral("Ann Diver"));
        EXPECT_EQ(config().userEmail, QLatin1String(c.email));
        EXPECT_TRUE(main->isEnabled());
        EXPECT_EQ(data->DiveLog_Table.filterText(), QStringLiteral("OwnerName='Ann Diver'"));
        EXPECT_TRUE(QFileInfo(home.filePath(QStringLiteral("pictures/An/Ann Diver_") + QLatin1String(c.email))).isDir());
    } else {
        EXPECT_NE(config().userName, QStringLiteral("Ann Diver"));
        EXPECT_FALSE(main->isEnabled()) << "a refused login leaves the main window disabled";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Login, LoginPaths,
    ::testing::Values(LoginCase{"EmptyPassword", "", "ann@example.org", "", nullptr, true},
                      LoginCase{"RightPassword", "reef", "ann@example.org", "reef", nullptr, true},
                      LoginCase{"WrongPasswordIsSilent", "reef", "ann@example.org", "wreck", nullptr, false},
                      LoginCase{"MissingPassword", "reef", "ann@example.org", "", nullptr, false},
                      LoginCase{"FiveCharacterEmail", "", "a@b.c", "", "Your email address is not valid.", false},
                      LoginCase{"SixCharacterEmail", "", "a@b.cd", "", nullptr, true}),
    [](const ::testing::TestParamInfo<LoginCase>& param) { return std::string(param.param.what); });

// The field shows one star per character: five for reefx, then four after Backspace with the
// cursor at 4. OK then logs in with the remaining reef, which matches the stored password.
TEST_F(LoginTest, PasswordFieldShowsStarsAndBackspaceRemovesTheLastCharacter)
{
    writeDivers({{QStringLiteral("Ann Diver"), QStringLiteral("reef"), QStringLiteral("ann@example.org")}});
    showLogin();
    type(password, QStringLiteral("reefx"));
    EXPECT_EQ(password->text(), QStringLiteral("*****"));
    pressKey(password, Qt::Key_Backspace);
    EXPECT_EQ(password->text(), QStringLiteral("****"));
    EXPECT_EQ(password->cursorPosition(), 4);
    click(login.get(), "Button1");
    EXPECT_EQ(config().userName, QStringLiteral("Ann Diver")) << "the buffer, not the stars, is the password";
}

// A diver file that exists but holds zero bytes still gives a blank entry after Add new Diver.
// Choosing that entry and pressing OK is refused with one message, and the form stays open.
TEST_F(LoginTest, ZeroByteDiverFileOffersOneBlankEntryThatCannotLogIn)
{
    QFile file(home.filePath(QStringLiteral("user.zaf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    showLogin();
    ASSERT_EQ(divers->count(), 2);
    EXPECT_EQ(divers->itemText(0), QStringLiteral("Add new Diver"));
    pick(1);
    click(login.get(), "Button1");
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("You must pick or create a diver.")});
    EXPECT_TRUE(login->isVisible());
}

struct NewDiverCase {
    const char* what;
    // ctest lists a case by its name instead of its bytes.
    friend void PrintTo(const NewDiverCase& c, std::ostream* os) { *os << c.what; }
    const char* name;      ///< typed at both name questions
    const char* stored;    ///< the name in the list afterwards, or nullptr when refused
    const char* refusal;   ///< the message of a refused name
};

class NewDiver : public LoginTest, public ::testing::WithParamInterface<NewDiverCase> {};

TEST_P(NewDiver, FromTheAddNewDiverEntry)
{
    const NewDiverCase& c = GetParam();
    showLogin();
    // The name is answered twice. Only an accepted name goes on to the email and password
    // questions, so those two answers are queued only for stored cases.
    ui.inputs = {QLatin1String(c.name), QLatin1String(c.name)};
    // A refused name ends the questions once it is confirmed.
    if (c.stored)
        ui.inputs.insert(ui.inputs.end(), {QStringLiteral("new@example.org"), QStringLiteral("pw")});
    // Drops messages from showing the form, so the checks below see only those raised by the
    // questions.
    ui.messages.clear();
    pick(0);

    // Reads the names back from the diver file, so the check covers what was written and not only
    // what the list shows.
    const QStringList names = DiverTable().read();
    if (c.stored) {
        EXPECT_EQ(names, QStringList{QLatin1String(c.stored)});
        ASSERT_EQ(divers->count(), 2);
        EXPECT_EQ(divers->itemText(1), QLatin1String(c.stored));
        EXPECT_EQ(divers->currentIndex(), 1) << "the new diver is picked";
        EXPECT_FALSE(ui.messages.contains(QLatin1String("Your Diver name must be less than 20 characters")));
    } else {
        EXPECT_TRUE(names.isEmpty()) << "nothing is written for a refused diver";
        EXPECT_TRUE(ui.messages.contains(QLatin1String(c.refusal))) << ui.messages.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(divers->count(), 1);
    }
}

// Abcdefghij Klmnopqrs has 20 characters and is stored, while one more letter makes 21 and is
// refused. With three apostrophes, the stored name has its first two turned into backquotes and
// the third kept.
INSTANTIATE_TEST_SUITE_P(
    Login, NewDiver,
    ::testing::Values(NewDiverCase{"TwentyCharacters", "Abcdefghij Klmnopqrs", "Abcdefghij Klmnopqrs", nullptr},
                      NewDiverCase{"TwentyOneCharacters", "Abcdefghij Klmnopqrst", nullptr,
                                   "Your Diver name must be less than 20 characters"},
                      NewDiverCase{"ThreeApostrophes", "O'Dea O'Neil O'Hara", "O`Dea O`Neil O'Hara", nullptr}),
    [](const ::testing::TestParamInfo<NewDiverCase>& param) { return std::string(param.param.what); });

TEST_F(LoginTest, CancelledNewDiverWritesNothing)
{
    showLogin();
    ui.inputs.clear(); // the first question is cancelled
    pick(0);
    // With the question cancelled, no diver file is created and the list keeps only Add new Diver.
    EXPECT_FALSE(homeFileExists(QStringLiteral("user.zaf")));
    EXPECT_EQ(divers->count(), 1);
}

TEST_F(LoginTest, DeletingTheOnlyDiverEmptiesTheFile)
{
    writeDivers({{QStringLiteral("Ann Diver"), QString(), QStringLiteral("ann@example.org")}});
    showLogin();
    click(login.get(), "DeleteDiverButton");
    // Deleting the only diver truncates user.zaf to zero bytes; the file is not removed.
    EXPECT_EQ(QFileInfo(home.filePath(QStringLiteral("user.zaf"))).size(), 0);
    // An empty diver file reads as one blank entry.
    ASSERT_EQ(divers->count(), 2);
    EXPECT_TRUE(divers->itemText(1).trimmed().isEmpty());
    EXPECT_TRUE(ui.questions.isEmpty()) << "deleting asks nothing";
}

// After a successful login and a move to Equipment, the menu action brings the form back, disables
// the main window and returns it to ZafMain. The logged-in diver and the open diver table remain.
TEST_F(LoginTest, LoginAsNewDiverSavesAndShowsTheLoginAgain)
{
    writeDivers({{QStringLiteral("Ann Diver"), QString(), QStringLiteral("ann@example.org")}});
    showLogin();
    main->show();
    click(login.get(), "Button1");
    ASSERT_FALSE(login->isVisible());
    main->showPage(Page::Equipment);
    ui.messages.clear();

    widget<QAction>(main.get(), "LoginAsNewDiverItem")->trigger();
    EXPECT_TRUE(login->isVisible());
    EXPECT_FALSE(main->isEnabled());
    EXPECT_EQ(main->currentPage(), Page::ZafMain);
    EXPECT_EQ(config().userName, QStringLiteral("Ann Diver")) << "the diver stays in force until the next login";
    EXPECT_TRUE(data->Divers_Table.isOpen()) << "the store was reopened";
}

// Both a window close and Escape's reject leave the form showing.
TEST_F(LoginTest, TitleBarCloseIsRefused)
{
    showLogin();
    login->close();
    EXPECT_TRUE(login->isVisible());
    login->reject(); // Escape
    EXPECT_TRUE(login->isVisible());
}

// Exit sets the exit and cancel flags and requests termination at least once. It writes no
// configuration, no diver settings file and no ini file, and it leaves the diver table open.
TEST_F(LoginTest, ExitWritesNeitherConfigurationNorSettings)
{
    writeDivers({{QStringLiteral("Ann Diver"), QString(), QStringLiteral("ann@example.org")}});
    showLogin();
    main->show();
    click(login.get(), "ExitButton");

    EXPECT_FALSE(login->isVisible());
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(appState().exitRequested);
    EXPECT_TRUE(cancelRequested());
    EXPECT_GE(terminations, 1);
    EXPECT_FALSE(homeFileExists(QStringLiteral("config.zaf")));
    EXPECT_FALSE(homeFileExists(QStringLiteral("Ann Diver.zaf")));
    EXPECT_FALSE(QFileInfo::exists(quorvaneIniPath()));
    EXPECT_FALSE(ui.statuses.contains(QStringLiteral("ZAF is Shutting Down...")));
    EXPECT_TRUE(data->Divers_Table.isOpen()) << "the shutdown steps did not run";
}

} // namespace
} // namespace zaf::test
