// The program as a new diver meets it: started as a start does on an empty program
// directory, with the real message and input boxes, creating a diver at the login window and
// logging in.
#include "ui_fixture.h"

#include "core/config_file.h"
#include "core/shipped_assets.h"
#include "ui/dialogs/help_window.h"
#include "ui/main_window/program_start.h"
#include "ui/pages/record_page.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QPointer>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <functional>

namespace zaf::test {
namespace {

/// A box the program raised, as it stood when it was answered.
struct RaisedBox {
    QString text;      ///< the message, or the input box's prompt
    QWidget* owner;    ///< the window it belongs to
    bool active;       ///< it had the focus
    bool staysOnTop;   ///< it keeps itself above windows that stay on top
};

class FirstUseTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        // The help table a first start copies into the program directory.
        ASSERT_TRUE(installShippedAssets().help);
    }

    void TearDown() override
    {
        program.reset();
        UiFixture::TearDown();
    }

    /// Starts the program as main() does and shows its windows.
    void startProgram()
    {
        program = std::make_unique<gui::Program>(handler);
        ASSERT_TRUE(program->started());
        program->mainWindow().system.terminate = [] {};
        program->show();
        QCoreApplication::processEvents();
    }

    gui::TLogin& loginWindow() { return *program->loginWindow(); }

    /// Answers every box the program raises from now on: input boxes with `inputs` in turn,
    /// messages with OK. Each box is recorded as it stood.
    void answerBoxes(QStringList inputs)
    {
        m_inputs = std::move(inputs);
        m_answerer.setInterval(10);
        QObject::connect(&m_answerer, &QTimer::timeout, [this] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box || !box->isVisible())
                return;
            // The window system hands the focus over a moment after the box shows.
            if (box != m_waitingFor) {
                m_waitingFor = box;
                m_shown.start();
            }
            const bool active = QApplication::activeWindow() == box;
            if (!active && m_shown.elapsed() < 500)
                return;
            m_waitingFor = nullptr;
            RaisedBox seen{{}, box->parentWidget(), active, box->windowFlags().testFlag(Qt::WindowStaysOnTopHint)};
            if (auto* input = qobject_cast<QInputDialog*>(box)) {
                seen.text = input->labelText();
                input->setTextValue(m_inputs.isEmpty() ? QString() : m_inputs.takeFirst());
                input->accept();
            } else if (auto* message = qobject_cast<QMessageBox*>(box)) {
                seen.text = message->text();
                message->accept();
            } else {
                return;
            }
            raised.append(seen);
        });
        m_answerer.start();
    }

    std::unique_ptr<gui::Program> program;
    QVector<RaisedBox> raised;

private:
    QStringList m_inputs;
    QTimer m_answerer;
    QPointer<QWidget> m_waitingFor;
    QElapsedTimer m_shown;
};

TEST_F(FirstUseTest, NewDiverQuestionsOpenAboveTheLoginWindowAndTheFocusComesBackToThePassword)
{
    startProgram();
    gui::TLogin& window = loginWindow();
    ASSERT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    auto* divers = widget<QComboBox>(&window, "DiverList");
    auto* password = widget<QLineEdit>(&window, "PasswordEdit");
    ASSERT_EQ(divers->count(), 1) << "an empty program directory has no diver yet";

    answerBoxes({QStringLiteral("Ann Diver"), QStringLiteral("Ann Diver"), QStringLiteral("ann@example.org"),
                 QStringLiteral("reef")});
    divers->setCurrentIndex(0);
    Q_EMIT divers->activated(0); // "Add new Diver"

    const QStringList expected = {
        QStringLiteral("Please use your full name and a valid email address when prompted.  You will not be able to "
                       "change this data later.  Valid data is required if you choose to share data with ZAF users "
                       "or submit data to DAN or other dive organizations."),
        QStringLiteral("Diver Name"), QStringLiteral("If this is correct press \"OK\"."), QStringLiteral("Diver e-mail"),
        QStringLiteral("Password")};
    ASSERT_EQ(raised.size(), expected.size());
    for (int i = 0; i < raised.size(); ++i) {
        EXPECT_EQ(raised[i].text, expected[i]);
        EXPECT_EQ(raised[i].owner, &window) << "a box owned by the disabled main window opens beneath the login window: "
                                           << expected[i].toStdString();
        EXPECT_TRUE(raised[i].staysOnTop) << expected[i].toStdString();
        EXPECT_TRUE(raised[i].active) << "the box has the focus: " << expected[i].toStdString();
    }

    // The help topic shown with the first question belongs to the login window as well.
    auto* help = gui::helpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    ASSERT_NE(help->windowHandle(), nullptr);
    EXPECT_EQ(help->windowHandle()->transientParent(), window.windowHandle());

    // The focus is back in the password field: what the diver types now is not lost.
    QCoreApplication::processEvents();
    EXPECT_EQ(divers->currentText(), QStringLiteral("Ann Diver"));
    EXPECT_EQ(QApplication::activeWindow(), &window);
    ASSERT_EQ(QApplication::focusWidget(), password);
    type(password, QStringLiteral("reef"));
    raised.clear();
    click(&window, "Button1");
    EXPECT_FALSE(window.isVisible()) << "logged in with the password typed after the questions";
    EXPECT_EQ(config().userName, QStringLiteral("Ann Diver"));
}

TEST_F(FirstUseTest, ARefusedLoginTellsWhyAboveTheLoginWindowAndKeepsTheFocusOnThePassword)
{
    startProgram();
    gui::TLogin& window = loginWindow();
    auto* password = widget<QLineEdit>(&window, "PasswordEdit");
    answerBoxes({});
    click(&window, "Button1"); // nobody picked on an empty program directory
    ASSERT_EQ(raised.size(), 1);
    EXPECT_EQ(raised[0].text, QStringLiteral("You must pick or create a diver."));
    EXPECT_EQ(raised[0].owner, &window);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &window);
    EXPECT_EQ(QApplication::focusWidget(), password);
}

// The window system would add a display name to every caption; the program gives none.
TEST_F(FirstUseTest, CaptionsAreExactlyTheWindowsOwn)
{
    const QString name = QCoreApplication::applicationName();
    gui::nameApplication();
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("ZAF"));
    QCoreApplication::setApplicationName(QStringLiteral("probe"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("probe"))
        << "a display name of the program's own is appended to every window caption";
    QCoreApplication::setApplicationName(name);

    startProgram();
    EXPECT_EQ(program->mainWindow().windowTitle(), QStringLiteral("Zafaro - Beta 0.67 - by Quorvane"));
    EXPECT_EQ(loginWindow().windowTitle(), QStringLiteral("ZAF Login"));
}

// Before anybody logs in, the window stands where the last diver left it (config.zaf) and is
// as large as the Dive Log page needs, not as large as the screen.
TEST_F(FirstUseTest, BeforeLoginTheWindowStandsWhereTheConfigurationPutsIt)
{
    ConfigRecord stored;
    applyConfigDefaults(stored, gui::TMain::screenSize(), true);
    stored.formatVersion = QStringLiteral("0.16");
    stored.top = 40;
    stored.left = 60;
    stored.userName = QStringLiteral("config");
    config() = stored;
    ASSERT_TRUE(writeConfig());
    config() = ConfigRecord();

    startProgram();
    gui::TMain& window = program->mainWindow();
    EXPECT_EQ(window.pos(), QPoint(60, 40));
    const QSize screen = window.screen()->availableSize();
    EXPECT_LT(window.width(), screen.width());
    EXPECT_LT(window.height(), screen.height());
}

// The run's windows go before the data module they show, whatever was typed into them: a
// field still holding text writes it back as its page goes, and the table must still be there.
TEST_F(FirstUseTest, TheWindowsGoBeforeTheDataModuleAtTheEndOfARun)
{
    writeDivers({{QStringLiteral("Jo"), QString(), QStringLiteral("jo@example.org")}});
    startProgram();
    click(&loginWindow(), "Button1");
    ASSERT_EQ(config().userName, QStringLiteral("Jo"));
    gui::TMain& window = program->mainWindow();
    window.showPage(Page::DiveSites);
    auto* name = widget<QLineEdit>(window.recordPage(Page::DiveSites), "DiveSite_Edit");
    ASSERT_NE(name, nullptr);
    type(name, QStringLiteral("Shark Point"));
    ASSERT_TRUE(program->dataForm()->DiveSite_Table.isEditing());
    appState().exitRequested = true; // leave as "E&xit" does, without the shutdown steps
    program.reset();
    EXPECT_EQ(gui::helpWindow(), nullptr) << "the help window is gone with the run";
}

} // namespace
} // namespace zaf::test
