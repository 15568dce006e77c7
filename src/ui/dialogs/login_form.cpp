/*
 * Runs the login window: a diver list whose entry 0 creates a diver, a password field backed by a
 * hidden buffer, a read-only e-mail field and an internet switch. FormShow reads the diver file,
 * picks the remembered diver and disables the main window. It also starts a one-shot timer that
 * disables it again and refocuses the password. Ok checks the choice and password through
 * store::checkLogin. On success it enables the main window, logs in, closes this window and runs
 * loggedIn. The window closes only through closeWindow, which Ok and Exit use, and each close
 * writes the diver data back.
 */
#include "ui/dialogs/login_form.h"

#include "core/app_state.h"
#include "core/cancel_flag.h"
#include "core/config_record.h"
#include "core/diver_file.h"
#include "core/new_diver.h"
#include "core/trace.h"
#include "core/ui.h"
#include "store/rules/data_form.h"
#include "store/rules/login_steps.h"
#include "ui/dialogs/help_keys.h"
#include "ui/dialogs/help_topics.h"
#include "ui/application/screen_size.h"
#include "ui/application/window_services.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zaf::gui {
namespace {

// This is both the field's maximum length and the buffer's limit, and the session password is cut
// to it as well.
constexpr int kPasswordLength = 20;
// The text of list entry 0: picking it starts the creation of a diver rather than choosing one.
const QString kAddNewDiver = QStringLiteral("Add new Diver");

} // namespace

// --- the password field

PasswordEdit::PasswordEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setMaxLength(kPasswordLength);
    // Context menu, drops and input methods are off, so text can reach the buffer only through
    // keyPressEvent.
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

void PasswordEdit::clearPassword()
{
    m_password.clear();
    showStars();
}

void PasswordEdit::showStars()
{
    // The field holds only stars, one per buffered character, with the caret at the end.
    setText(QString(m_password.size(), QLatin1Char('*')));
    setCursorPosition(int(text().size()));
}

void PasswordEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Backspace:
        // Backspace always removes the last character, wherever the caret is. On an empty buffer
        // it leaves the buffer empty.
        m_password.chop(1);
        showStars();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        QLineEdit::keyPressEvent(event); // the window's default button and focus chain
        return;
    default:
        break;
    }
    const QString typed = event->text();
    const bool control = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    // Only printable text typed without Control or Meta is added, and only when all of it fits. At
    // 19 characters, an event carrying two characters is dropped, not cut.
    if (!control && !typed.isEmpty() && typed.at(0).isPrint()) {
        if (m_password.size() + typed.size() <= kPasswordLength)
            m_password += typed;
        showStars();
    }
    // Everything else (paste, cut, undo, caret moves) would let the stars part from the
    // buffer, so it is swallowed.
    event->accept();
}

void PasswordEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // Input-method text is refused, because it would change the field without going through the
    // buffer.
    event->ignore();
}

// --- the window

TLogin::TLogin(WindowServices* main, store::TData_Form* form)
    : m_main(main)
    , m_data(form)
{
    setObjectName(QStringLiteral("TLogin"));
    setWindowTitle(QStringLiteral("ZAF Login"));
    // No close box: the window ends only through "&Ok" or "E&xit".
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);

    m_divers = new QComboBox(this);
    m_divers->setObjectName(QStringLiteral("DiverList"));
    m_passwordEdit = new PasswordEdit(this);
    m_passwordEdit->setObjectName(QStringLiteral("PasswordEdit"));
    m_email = new QLineEdit(this);
    m_email->setObjectName(QStringLiteral("EmailEdit"));
    m_email->setReadOnly(true);
    m_email->setMaxLength(50);
    m_email->setFocusPolicy(Qt::NoFocus);
    m_internet = new QCheckBox(QStringLiteral("Enable Internet Functions"), this);
    m_internet->setObjectName(QStringLiteral("InternetCheckBox"));
    m_internet->setChecked(true);

    auto* ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    ok->setDefault(true);
    auto* exitButton = new QPushButton(QStringLiteral("E&xit"), this);
    exitButton->setObjectName(QStringLiteral("ExitButton"));
    exitButton->setAutoDefault(false);
    auto* remove = new QPushButton(QStringLiteral("Delete Diver"), this);
    remove->setObjectName(QStringLiteral("DeleteDiverButton"));
    remove->setAutoDefault(false);
    auto* help = new QPushButton(QStringLiteral("Help"), this);
    help->setObjectName(QStringLiteral("HelpButton"));
    help->setAutoDefault(false);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Diver"), m_divers);
    fields->addRow(QStringLiteral("Password"), m_passwordEdit);
    fields->addRow(QStringLiteral("E-Mail Address"), m_email);
    fields->addRow(QString(), m_internet);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(exitButton);
    buttons->addWidget(remove);
    buttons->addWidget(help);
    auto* column = new QVBoxLayout(this);
    column->addLayout(fields);
    column->addLayout(buttons);
    m_divers->setMinimumWidth(260);

    m_timer1.setParent(this);
    m_timer1.setObjectName(QStringLiteral("Timer1"));
    // Runs once, a second after FormShow, since Timer1Timer stops it. It disables the main window
    // again and puts focus back in the password field.
    m_timer1.setInterval(1000);

    // activated fires only on the user's choice, so the setCurrentIndex calls in this file do not
    // run selectEntry by themselves.
    connect(m_divers, &QComboBox::activated, this, [this](int index) { selectEntry(index); });
    connect(ok, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(exitButton, &QPushButton::clicked, this, [this] { ExitClick(); });
    connect(remove, &QPushButton::clicked, this, [this] { DeleteDiverClick(); });
    connect(help, &QPushButton::clicked, this, [] { showHelpTopic(10); });
    setHelpContext(this, help_topic::Login);
    // The switch writes the configuration at once. FormShow sets the box from the configuration,
    // and a successful login writes the box's state again.
    connect(m_internet, &QCheckBox::clicked, this, [](bool checked) { config().enableInternet = checked; });
    connect(&m_timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

void TLogin::fillList(const QStringList& names)
{
    m_divers->clear();
    m_divers->addItem(kAddNewDiver);
    m_divers->addItems(names);
}

void TLogin::read_user_file()
{
    fillList(diverTable().read());
}

void TLogin::write_user_file()
{
    diverTable().write();
}

void TLogin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only shows the program asks for run FormShow. A spontaneous show from the window system does
    // not reread the file or reset the choice.
    if (!event->spontaneous())
        FormShow();
}

void TLogin::FormShow()
{
    const QString procedure = QStringLiteral("TLogin.FormShow");
    write_debug_message(procedure, QStringLiteral("enter"));
    m_closeAllowed = false;
    read_user_file();
    int index = config().lastLoginIndex;
    // Index 0 is the creation entry and -1 means nobody, so a stored 0 or -1 picks index 1 when
    // the list holds a diver.
    if (index <= 0)
        index = 1;
    if (index < m_divers->count()) {
        m_divers->setCurrentIndex(index);
        selectEntry(index);
    } else {
        // A remembered diver who is gone leaves nobody picked, rather than starting the
        // creation dialogue of entry 0 by itself.
        m_divers->setCurrentIndex(-1);
        m_email->clear();
    }
    m_sessionPassword.clear();
    m_timer1.start();
    if (m_main)
        m_main->window().setEnabled(false);
    activateWindow();
    m_passwordEdit->setFocus();
    m_internet->setChecked(config().enableInternet);
    write_debug_message(procedure, QStringLiteral("exit"));
}

void TLogin::Timer1Timer()
{
    if (isVisible()) {
        if (m_main)
            m_main->window().setEnabled(false);
        m_passwordEdit->setFocus();
    }
    m_timer1.stop();
}

void TLogin::selectEntry(int index)
{
    if (index == 0) {
        // The number add_new_user returns is used as a list index after the list is reread. A
        // valid one is picked and selected again; being above 0, it cannot lead back here. Any
        // other number leaves no diver picked.
        const int slot = add_new_user();
        read_user_file();
        if (slot > 0 && slot < m_divers->count()) {
            m_divers->setCurrentIndex(slot);
            selectEntry(slot);
        } else {
            m_divers->setCurrentIndex(-1);
            m_email->clear();
        }
        // The questions are gone: what the diver types next is the password.
        activateWindow();
        m_passwordEdit->setFocus();
        return;
    }
    // List index n is diver slot n. Indexes below 1 or above DiverTable::SlotCount have no slot,
    // so the e-mail field is cleared.
    if (index < 1 || index > DiverTable::SlotCount) {
        m_email->clear();
        return;
    }
    const DiverSlot& slot = diverTable().slot(index);
    // A slot whose name is blank counts as empty, so no e-mail is shown for it.
    if (!slot.name.trimmed().isEmpty()) {
        m_email->setText(slot.email);
        m_passwordEdit->setFocus();
    } else {
        m_email->clear();
    }
}

void TLogin::DeleteDiverClick()
{
    const int index = m_divers->currentIndex();
    if (index < 1 || index > DiverTable::SlotCount)
        return;
    // Deleting blanks the slot's name. The file is then written and reread, so the list is rebuilt
    // from what was stored.
    diverTable().slot(index).name.clear();
    write_user_file();
    read_user_file();
    // A count of 1 means only the creation entry is left, so nobody is picked.
    const int next = m_divers->count() > 1 ? 1 : -1;
    m_divers->setCurrentIndex(next);
    if (next > 0)
        selectEntry(next);
    else
        m_email->clear();
}

void TLogin::Button1Click()
{
    if (m_main)
        m_main->setNetworkFunctionsVisible(true);
    // A closed divers table is reported before anything else changes, including lastLoginIndex.
    const bool storeOpen = m_data && m_data->Divers_Table.isOpen();
    if (!storeOpen) {
        ui().message(store::loginCheckMessage(store::LoginCheck::StoreClosed), MessageKind::Error);
        return;
    }
    const QString procedure = QStringLiteral("TLogin.Button1Click");
    write_debug_message(procedure, QStringLiteral("enter"));
    const int index = m_divers->currentIndex();
    // The picked index is remembered even when the login is then refused.
    config().lastLoginIndex = index;

    const store::LoginCheck check = store::checkLogin(storeOpen, index, m_passwordEdit->password());
    // These results warn and keep the password. Any other result that is not Ok skips the login
    // block below, but still keeps and clears the password.
    if (check == store::LoginCheck::NoDiver || check == store::LoginCheck::InvalidEmail
        || check == store::LoginCheck::StoreClosed) {
        ui().message(store::loginCheckMessage(check), MessageKind::Warning);
        m_passwordEdit->setFocus();
        return;
    }
    if (check == store::LoginCheck::Ok) {
        // The main window takes input only once someone is logged in: enabling it before
        // the checks would leave it usable behind a refused login.
        if (m_main)
            m_main->window().setEnabled(true);
        // logIn gets the primary screen size, and its outcome says whether the Divers page and the
        // configuration window follow.
        const store::LoginOutcome outcome = store::logIn(*m_data, index, primaryScreenSize());
        if (m_main) {
            m_main->applyConfiguration();
            m_main->showPage(Page::ZafMain);
            if (outcome.showDiversPage)
                m_main->showPage(Page::Divers);
        }
        config().enableInternet = m_internet->isChecked();
        if (!config().enableInternet && m_main)
            m_main->setNetworkFunctionsVisible(false);
        // closeWindow runs FormClose, which writes the diver data, before the configuration is
        // shown and loggedIn runs.
        closeWindow();
        if (outcome.showConfiguration && m_main)
            m_main->showConfiguration();
        if (loggedIn)
            loggedIn();
    }
    // Reached after a success and after a result other than the early-return ones. The field is
    // cleared in both cases.
    m_sessionPassword = m_passwordEdit->password().left(kPasswordLength);
    m_passwordEdit->clearPassword();
    // After a successful login the window is already closed, so focus is set only while it is
    // still up.
    if (isVisible())
        m_passwordEdit->setFocus();
    // The news check after a login belongs to the message board.
    ui().setStatus(QStringLiteral("Press F1 for help"));
    write_debug_message(procedure, QStringLiteral("exit"));
}

void TLogin::ExitClick()
{
    // Exit sets the cancel flag and the exit request before closing, then closes the main window
    // too.
    setCancel(true);
    appState().exitRequested = true;
    closeWindow();
    if (m_main)
        m_main->window().close();
}

void TLogin::closeWindow()
{
    // This flag is what lets closeEvent accept. It stays set until the next FormShow clears it.
    m_closeAllowed = true;
    close();
}

void TLogin::closeEvent(QCloseEvent* event)
{
    // Any close not begun by closeWindow is refused, such as one from the window system.
    if (!m_closeAllowed) {
        event->ignore();
        return;
    }
    m_timer1.stop();
    FormClose();
    event->accept();
}

// QDialog::reject would hide the dialog; with this empty body, Escape leaves it open.
void TLogin::reject()
{
}

void TLogin::FormClose()
{
    const QString procedure = QStringLiteral("TLogin.FormClose");
    write_debug_message(procedure, QStringLiteral("enter"));
    // With a data form, store::closeLogin does the closing work; without one, only the diver file
    // is written.
    if (m_data)
        store::closeLogin(*m_data);
    else
        write_user_file();
    write_debug_message(procedure, QStringLiteral("exit"));
}

} // namespace zaf::gui
