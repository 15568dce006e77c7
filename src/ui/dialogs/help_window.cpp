/*
 * Shows one help-table topic at a time in its own top-level window, and keeps one registered
 * instance that the free show_help and F1 reach. show_help opens the table on demand. It looks the
 * topic up by number, falling back to topic Fallback or the first record. It then fills the labels
 * from the current record, places the window beside the main window and raises it. Prior and Next
 * move the table's cursor and redraw. Closing the window closes the table, so each later show_help
 * opens it again.
 */
#include "ui/dialogs/help_window.h"

#include "core/ui.h"
#include "store/engine/errors.h"
#include "store/engine/table.h"
#include "ui/dialogs/help_keys.h"
#include "ui/dialogs/help_topics.h"
#include "ui/application/qt_ui.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWindow>

namespace zaf::gui {
namespace {

// The one registered help window, not owned. setHelpWindow sets it, and the destructor clears it
// only while it still points at that instance.
HelpWindow* g_helpWindow = nullptr;

// Every button is made non-auto-default, so none of them turns into the window's default button by
// taking focus.
QPushButton* makeButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

} // namespace

// The window has no parent but the Qt::Window flag, so it is a top-level window of its own. The
// main window is kept only for its screen and placement.
HelpWindow::HelpWindow(store::Table& helpTable, QWidget* mainWindow)
    : QWidget(nullptr, Qt::Window), m_table(helpTable), m_main(mainWindow)
{
    setObjectName(QStringLiteral("THelpForm"));
    setWindowTitle(QStringLiteral("ZAF Help System"));
    setHelpContext(this, help_topic::Fallback);

    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("Help_Caption"));
    m_caption->setWordWrap(true);
    QFont captionFont = m_caption->font();
    captionFont.setBold(true);
    // The caption is a quarter larger than the label's own font: 8 pt becomes 10 pt.
    captionFont.setPointSizeF(captionFont.pointSizeF() * 1.25);
    m_caption->setFont(captionFont);

    m_number = new QLabel(this);
    m_number->setObjectName(QStringLiteral("HelpNumber"));
    // The number label starts hidden. show_help writes a missing topic's number into it, and the `
    // and 1 keys make it visible.
    m_number->hide();

    m_text = new QTextEdit(this);
    m_text->setObjectName(QStringLiteral("Help_Text"));
    m_text->setReadOnly(true);
    // Focus sits in the text after show_help, so the filter sends key presses in the text to
    // handleKey as well.
    m_text->installEventFilter(this);

    m_prior = makeButton(QStringLiteral("< Prior"), QStringLiteral("PriorButton"), this);
    m_next = makeButton(QStringLiteral("Next >"), QStringLiteral("NextButton"), this);
    connect(m_prior, &QPushButton::clicked, this, [this] { step(false); });
    connect(m_next, &QPushButton::clicked, this, [this] { step(true); });

    // Both open pages on the web, which needs the server check; until the program has a
    // server connection they stay visible but cannot be pressed.
    QPushButton* web = makeButton(QStringLiteral("Quorvane web site"), QStringLiteral("WebSiteButton"), this);
    QPushButton* manual = makeButton(QStringLiteral("ZAF On-Line Manual"), QStringLiteral("ManualButton"), this);
    web->setEnabled(false);
    manual->setEnabled(false);

    auto* top = new QHBoxLayout;
    top->addWidget(m_caption, 1);
    top->addWidget(m_number);
    auto* navigator = new QHBoxLayout;
    navigator->addWidget(m_prior);
    navigator->addWidget(m_next);
    navigator->addStretch(1);
    auto* links = new QHBoxLayout;
    links->addWidget(web);
    links->addWidget(manual);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_text, 1);
    layout->addLayout(navigator);
    layout->addLayout(links);

    // The starting size is 400x500 at (1,1). place() later sets only the left edge, and the top
    // stays at 1.
    setGeometry(1, 1, 400, 500);
}

HelpWindow::~HelpWindow()
{
    // show_help and F1 must not reach a window that is gone.
    if (g_helpWindow == this)
        g_helpWindow = nullptr;
}

// Compares the gap left of the main window with the gap to its right. Screen 1920, main window at
// 100 and 1200 wide: the right gap is 620 > 100, so a 400-wide help window goes to 1520. A main
// window at 700 leaves a right gap of 20, so help goes to 1. Equal gaps also give 1.
int HelpWindow::leftFor(int mainLeft, int mainWidth, int screenWidth, int ownWidth)
{
    if (mainLeft < screenWidth - mainWidth - mainLeft)
        return screenWidth - ownWidth;
    return 1;
}

namespace {

// The login window is found by the object name TLogin, which it sets on itself; only a visible one
// counts.
bool loginShowing()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("TLogin") && w->isVisible())
            return true;
    return false;
}

} // namespace

// Only a store::DatabaseError from open is caught; any other exception passes out. After a first
// failure, and only when the hook is set, no login window is showing and the user answers Yes, the
// hook runs and the table is opened once more. The hook's bool is ignored, because the second open
// decides. Every failing path ends in the "not found" message and false.
bool HelpWindow::openTable()
{
    if (m_table.isOpen())
        return true;
    try {
        m_table.open();
        return true;
    } catch (const store::DatabaseError&) {
    }
    // A fresh copy of the help table comes with the program's updates, which need the
    // server; the login window does not offer them.
    if (fetchUpdatesHook && !loginShowing() &&
        ui().askYesNo(QStringLiteral("In order for this function to operate ZAF needs to connect to the internet "
                                     "and download some updates.  Download them now?")) == Answer::Yes) {
        fetchUpdatesHook();
        try {
            m_table.open();
            return true;
        } catch (const store::DatabaseError&) {
        }
    }
    ui().message(QStringLiteral("ZAF Help file not found."));
    return false;
}

bool HelpWindow::show_help(int topic)
{
    if (!openTable())
        return false;
    // Hidden before each lookup, so a number written for an earlier missing topic is not left
    // visible.
    m_number->hide();
    // A missing topic's number goes into the still-hidden label. The window then shows topic
    // Fallback, or the table's first record when even that is missing.
    if (!m_table.findKey({topic})) {
        m_number->setText(QString::number(topic));
        if (!m_table.findKey({help_topic::Fallback}))
            m_table.first();
    }
    // The order matters. Contents are filled first. Placing then uses the frame width. Setting the
    // owner may hide the window. Showing comes last, so the window is mapped with its owner.
    showCurrent();
    place();
    stayAboveForeground();
    showNormal();
    raise();
    activateWindow();
    m_text->setFocus();
    return true;
}

int HelpWindow::currentTopic()
{
    // Gives -1 after the window was closed, since closeEvent closes the table.
    if (!m_table.isOpen() || m_table.isEmpty())
        return -1;
    return m_table.field(fld::Help_ID).asInteger();
}

void HelpWindow::place()
{
    // Without a main window, the primary screen is used and the main window counts as left 0,
    // width 0, so help goes to the right edge. With no screen at all the width is 0, and help goes
    // to 1.
    const QScreen* screen = m_main ? m_main->screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->availableGeometry().width() : 0;
    const int mainLeft = m_main ? m_main->frameGeometry().left() : 0;
    const int mainWidth = m_main ? m_main->frameGeometry().width() : 0;
    move(leftFor(mainLeft, mainWidth, screenWidth, frameGeometry().width()), 1);
}

void HelpWindow::stayAboveForeground()
{
    // Help asked for while a window that keeps itself above the others is up (the login
    // window creating a diver) belongs to that window, or it would open beneath it.
    QWidget* owner = boxOwner(nullptr);
    // An owner is kept only when it is another window with the stays-on-top flag; any other case
    // clears the transient parent.
    if (owner == this || !owner || !owner->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        owner = nullptr;
    // create() makes sure windowHandle() is not null below.
    create();
    QWindow* above = owner ? owner->windowHandle() : nullptr;
    // When the owner is unchanged, the window is not hidden and mapped again.
    if (windowHandle()->transientParent() == above)
        return;
    // The window system reads the owner when the window is mapped.
    if (isVisible())
        hide();
    windowHandle()->setTransientParent(above);
}

void HelpWindow::showCurrent()
{
    const bool any = !m_table.isEmpty();
    m_caption->setText(any ? m_table.field(fld::Help_Caption).asString() : QString());
    m_text->setPlainText(any ? m_table.field(fld::Help_Text).asString() : QString());
    // A look-up by number leaves the cursor's bof/eof flags clear even on the first or last
    // topic, so the ends are told by position.
    const int position = any ? m_table.recNo() : -1;
    // Positions run from 1 to recordCount. With 45 topics, record 1 disables Prior and record 45
    // disables Next. An empty table disables both.
    m_prior->setEnabled(any && position > 1);
    m_next->setEnabled(any && position < m_table.recordCount());
}

void HelpWindow::step(bool forward)
{
    if (!m_table.isOpen())
        return;
    // There is no bound check here: showCurrent has already disabled the button at either end.
    forward ? m_table.next() : m_table.prior();
    showCurrent();
}

// Shared by the window's own key events and the text's filter; true means the key was used. The `
// key writes the current topic into the label and shows it. The 1 key only shows what the label
// already holds, such as a missing topic's number.
bool HelpWindow::handleKey(int key)
{
    switch (key) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_QuoteLeft:
        m_number->setText(QString::number(currentTopic()));
        m_number->show();
        return true;
    case Qt::Key_1:
        m_number->show();
        return true;
    default:
        return false;
    }
}

void HelpWindow::keyPressEvent(QKeyEvent* event)
{
    if (!handleKey(event->key()))
        QWidget::keyPressEvent(event);
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_text && event->type() == QEvent::KeyPress)
        return handleKey(static_cast<QKeyEvent*>(event)->key());
    return QWidget::eventFilter(watched, event);
}

void HelpWindow::closeEvent(QCloseEvent* event)
{
    // Closing closes the help table, so currentTopic gives -1 until the next show_help opens it
    // again.
    m_table.close();
    QWidget::closeEvent(event);
}

void setHelpWindow(HelpWindow* window)
{
    g_helpWindow = window;
}

HelpWindow* helpWindow()
{
    return g_helpWindow;
}

void show_help(int topic)
{
    // The member's bool result is dropped, because the member reports a missing table itself.
    if (g_helpWindow)
        g_helpWindow->show_help(topic);
}

} // namespace zaf::gui
