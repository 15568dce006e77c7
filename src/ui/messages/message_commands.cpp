/*
 * Connects the Message Board page and the send, feedback and news windows to the main window. Page
 * buttons, window callbacks and the news timer run through m_window.runCommand. The send, feedback
 * and browser windows are created on first use and then kept. A reply quotes the board's current
 * record, which the page's tree moves. Each login starts WebTimer, whose run shows at most one new
 * alert, message of the day or sponsor message.
 */
#include "ui/messages/message_commands.h"

#include "core/app_state.h"
#include "core/cancel_flag.h"
#include "core/config_record.h"
#include "core/day_count.h"
#include "core/sponsor_logo.h"
#include "core/ui.h"
#include "server/message_board.h"
#include "server/news_pages.h"
#include "server/record_copy.h"
#include "server/server_account.h"
#include "server/server_session.h"
#include "store/engine/table.h"
#include "store/field_names.h"
#include "store/rules/data_form.h"
#include "ui/application/window_services.h"
#include "ui/dialogs/login_form.h"
#include "ui/messages/message_board_page.h"
#include "ui/messages/message_forms.h"
#include "ui/messages/news_window.h"

#include <QPushButton>

namespace zaf::gui {

MessagesFeature::MessagesFeature(WindowServices& window, store::TData_Form& data, server::AccountCheckContext& server,
                                 TLogin& login)
    : m_window(window), m_data(data), m_server(server), m_login(login), m_page(new MessageBoardPage(data))
{
    m_window.installPage(Page::MessageBoard, m_page);
    // Turns a member command into a slot that hands it to the window's runCommand instead of
    // calling it directly.
    auto run = [this](void (MessagesFeature::*command)()) {
        return [this, command] { m_window.runCommand([this, command] { (this->*command)(); }); };
    };
    connect(m_page->fetchButton(), &QPushButton::clicked, this, run(&MessagesFeature::Button55Click));
    connect(m_page->postButton(), &QPushButton::clicked, this, run(&MessagesFeature::Button56Click));
    connect(m_page->replyButton(), &QPushButton::clicked, this, run(&MessagesFeature::Button57Click));
    window.takeCommand(WindowCommand::SendFeedback, this, [this] { SendFeedback1Click(); });
    window.takeCommand(WindowCommand::ReadNews, this, [this] { ReadZAFnews1Click(); });
    window.takeCommand(WindowCommand::ReadAlerts, this, [this] { ReadZAFAlerts1Click(); });
    m_webTimer.setObjectName(QStringLiteral("WebTimer"));
    // With a 1000 ms interval and the start from loggedIn, the news check runs about a second
    // after login; WebTimerTimer stops the timer, so it runs once per start.
    m_webTimer.setInterval(1000);
    connect(&m_webTimer, &QTimer::timeout, this, run(&MessagesFeature::WebTimerTimer));
    m_login.loggedIn = [this] { m_webTimer.start(); };
}

MessagesFeature::~MessagesFeature()
{
    // Clears the login callback so a later login can't start the timer of a destroyed object.
    m_login.loggedIn = nullptr;
}

// --- the board

void MessagesFeature::pageEntered(Page page)
{
    if (page != Page::MessageBoard)
        return;
    m_page->fillSections();
    m_page->resetSortBox();
    // When the session isn't connected a login check is tried first. Button55Click runs only if
    // that leaves it connected; otherwise the tree is drawn from the local messages.
    server::ServerSession& session = m_server.session;
    if (!session.connected())
        server::check_server_login(m_server);
    if (session.connected())
        Button55Click();
    else
        m_page->ListBox3Click();
    // A sponsor's section, when there is one, is what the page opens on.
    const QStringList sections = server::messageSections();
    // With more than seven sections the last one is chosen and the tree redrawn for it.
    if (sections.size() > 7) {
        m_page->selectSection(sections.last());
        m_page->ListBox3Click();
    }
}

void MessagesFeature::Button55Click()
{
    LongOperation operation(m_window);
    server::CopyContext context{m_server.session, m_data, [this](int ms) { m_window.wait(ms); }};
    // The configuration is saved only when fetchMessages reports success.
    if (server::fetchMessages(context))
        m_window.saveConfiguration();
    // With no section chosen the page falls back to "All", so every fetched message shows.
    if (m_page->section().isEmpty())
        m_page->selectSection(QStringLiteral("All"));
    m_page->ListBox3Click();
}

TSendMessage_Form& MessagesFeature::sendWindow()
{
    if (!m_send) {
        m_send = std::make_unique<TSendMessage_Form>(&m_window.window());
        m_send->send = [this] { m_window.runCommand([this] { sendMessage(); }); };
    }
    return *m_send;
}

void MessagesFeature::Button56Click()
{
    sendWindow().startPost(server::messageSections(), m_page->section());
}

void MessagesFeature::Button57Click()
{
    store::Table& board = m_data.MessageBoard_Table;
    // An empty board has no record to reply to. Otherwise the reply uses the record the tree last
    // located, with its MID as the reply target.
    if (board.isEmpty())
        return;
    sendWindow().startReply(server::messageSections(), board[fld::MID].asString(), board[fld::Subject].asString(),
                            board[fld::Section].asString(),
                            server::replyText(board[fld::DateTime].asString(), board[fld::FromName].asString(),
                                              board[fld::Message].asString()));
}

void MessagesFeature::sendMessage()
{
    TSendMessage_Form& form = sendWindow();
    server::ServerSession& session = m_server.session;
    ui().setBusyCursor(true);
    setCancel(false);
    // Processing events lets the busy cursor show before the send blocks.
    ui().processEvents();
    // The answer is not waited on: the message shows at the next fetch.
    if (session.ensureConnected())
        session.sendStatement(
            server::messageInsert(form.replyTo(), form.section(), form.title(), form.text(), session.escaper()));
    // Waits two seconds whether or not a statement was sent, then empties and closes the form in
    // either case.
    m_window.wait(2000);
    form.clearTexts();
    form.close();
    ui().setBusyCursor(false);
}

// --- feedback

void MessagesFeature::SendFeedback1Click()
{
    // Pending changes are saved before the connection test; a failed test returns with nothing
    // shown.
    m_window.saveChanges();
    if (!m_server.testConnection())
        return;
    if (!m_feedback) {
        ui().setStatus(QStringLiteral("Creating Feedback screen.  Please wait..."));
        m_feedback = std::make_unique<TFeedback>(&m_window.window());
        m_feedback->submit = [this] { m_window.runCommand([this] { submitFeedback(); }); };
        ui().setStatus(QString());
    }
    // The window is shown only when the session connects; otherwise a message says to try later.
    if (m_server.session.ensureConnected())
        m_feedback->show();
    else
        ui().message(QStringLiteral("Could not connect to ZAF Server.  Try again later."));
}

void MessagesFeature::submitFeedback()
{
    server::ServerSession& session = m_server.session;
    if (session.ensureConnected())
        session.sendStatement(server::feedbackInsert(m_feedback->text(), session.escaper()));
    // The text is cleared and the window closed whether or not the statement was sent.
    m_feedback->clearText();
    m_feedback->close();
}

// --- news

TWebBrowser_Form& MessagesFeature::browserWindow()
{
    if (!m_browser) {
        ui().setStatus(QStringLiteral("Creating WebBrowser screen.  Please wait..."));
        m_browser = std::make_unique<TWebBrowser_Form>(&m_window.window());
    }
    return *m_browser;
}

void MessagesFeature::WebTimerTimer()
{
    m_webTimer.stop();
    if (!config().enableInternet)
        return;
    // The Server and Web menus stay disabled while the login check and the news fetch run.
    m_window.setMenuEnabled(WindowMenu::Server, false);
    m_window.setMenuEnabled(WindowMenu::Web, false);
    browserWindow();
    ui().setStatus(QStringLiteral("Checking for news updates."));
    server::check_server_login(m_server);
    ui().setStatus(QStringLiteral("Checking for news updates."));
    get_message();
    m_window.setMenuEnabled(WindowMenu::Server, true);
    m_window.setMenuEnabled(WindowMenu::Web, true);
    // Then the weekly check: with lastUpdateCheck at day 100, day 108 gives 8 > 7 and starts
    // Timer4, while day 107 does not.
    ui().setStatus(QStringLiteral("Press F1 for help"));
    // The update check follows once a week.
    if (nowDayCount() - config().lastUpdateCheck > 7)
        m_window.timer(WindowTimer::Timer4).start();
}

void MessagesFeature::ReadZAFAlerts1Click()
{
    // Clears both kept identifiers, so they no longer hold the last ones shown, then runs the news
    // check directly.
    config().lastAlertId.clear();
    config().lastMessageOfDayId.clear();
    WebTimerTimer();
}

bool MessagesFeature::showWhenNew(const QString& address, const QString& marker, int boundMs, QString& kept,
                                  bool isMessage)
{
    const std::optional<QString> page = server::fetchPage(address, boundMs);
    // A page that doesn't load within boundMs, or in which pageIdentifier finds no identifier for
    // marker, shows nothing.
    if (!page)
        return false;
    const std::optional<QString> id = server::pageIdentifier(*page, marker);
    if (!id)
        return false;
    // Only message-of-the-day and sponsor pages mark the network as available, and they do so even
    // when the identifier is unchanged.
    if (isMessage)
        appState().networkAvailable = true;
    if (*id == kept)
        return false;
    // Only the first ten characters are kept, and they are saved with the configuration before the
    // page is shown.
    kept = id->left(10);
    m_window.saveConfiguration();
    TWebBrowser_Form& browser = browserWindow();
    browser.showPage(address, *page);
    browser.showBeside(m_window.window());
    return true;
}

bool MessagesFeature::get_message()
{
    if (!config().enableInternet)
        return false;
    const server::NewsPages pages = server::NewsPages::on(m_server.session.settings());
    ConfigRecord& c = config();
    // The order sets priority: the alert (10 s bound), then the message of the day (20 s), then
    // sponsor logos 1 and 2 (10 s each). The first one shown ends the check, and a cancel request
    // stops it before the later ones.
    if (showWhenNew(pages.alerts, QStringLiteral("ZAF Alert"), 10000, c.lastAlertId, false))
        return true;
    if (cancelRequested())
        return false;
    if (showWhenNew(pages.messageOfDay, QStringLiteral("ZAF Message"), 20000, c.lastMessageOfDayId, true))
        return true;
    QString* const kept[] = {&c.lastLogo1MessageId, &c.lastLogo2MessageId};
    for (int n = 1; n <= 2 && !cancelRequested(); ++n) {
        SponsorLogo logo;
        // A logo that can't be read or has a blank news page is skipped.
        if (SponsorLogo::read(n, logo) && !logo.newsPage.trimmed().isEmpty()
            && showWhenNew(logo.newsPage.trimmed(), QStringLiteral("ZAF Message"), 10000, *kept[n - 1], true))
            return true;
    }
    return false;
}

void MessagesFeature::ReadZAFnews1Click()
{
    TWebBrowser_Form& browser = browserWindow();
    const QString address = server::NewsPages::on(m_server.session.settings()).news;
    LongOperation operation(m_window, QStringLiteral("Checking for news updates."));
    // A failed fetch closes the browser window; a page without "ZAF News" in it is left unshown.
    const std::optional<QString> page = server::fetchPage(address, TWebBrowser_Form::LoadBoundMs);
    if (!page) {
        browser.close();
        return;
    }
    if (page->contains(QLatin1String("ZAF News"))) {
        browser.showPage(address, *page);
        browser.showBeside(m_window.window());
    }
}

} // namespace zaf::gui
