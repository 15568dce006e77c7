#pragma once

#include "ui/application/window_feature.h"

#include <QObject>
#include <QTimer>
#include <memory>

namespace zaf::server {
struct AccountCheckContext;
}
namespace zaf::store {
class TData_Form;
}

namespace zaf::gui {

class MessageBoardPage;
class TFeedback;
class TLogin;
class TSendMessage_Form;
class TWebBrowser_Form;
class WindowServices;

/// The message board, the feedback and the news: the Message Board page and its send
/// window, "&Send Feedback", "&Read ZAF news", "Read ZAF Alerts" and the news check a second
/// after each login (`WebTimer`).
class MessagesFeature : public QObject, public WindowFeature {
public:
    /// Works on the session of `server`, after its account check.
    MessagesFeature(WindowServices& window, store::TData_Form& data, server::AccountCheckContext& server,
                    TLogin& login);
    ~MessagesFeature() override;

    MessageBoardPage& page() { return *m_page; }
    TSendMessage_Form& sendWindow();
    TWebBrowser_Form* browser() { return m_browser.get(); }
    TFeedback* feedbackWindow() { return m_feedback.get(); }
    QTimer& webTimer() { return m_webTimer; }

    /// Entering the Message Board page: sections, the new messages when the server is
    /// reachable, the tree.
    void pageEntered(Page page) override;
    /// "Get New Msg.s" (`Button55Click`).
    void Button55Click();
    /// "Post a Message" (`Button56Click`).
    void Button56Click();
    /// "Reply to this Msg." (`Button57Click`).
    void Button57Click();
    /// The send window's "Send".
    void sendMessage();
    /// "&Send Feedback" (`SendFeedback1Click`).
    void SendFeedback1Click();
    /// The feedback window's "&Submit".
    void submitFeedback();
    /// The news check (`WebTimerTimer`).
    void WebTimerTimer();
    /// "Read ZAF Alerts": the alert and the message of the day count as new again.
    void ReadZAFAlerts1Click();
    /// "&Read ZAF news".
    void ReadZAFnews1Click();
    /// `get_message`: shows the first of the alert, the message of the day and the sponsors'
    /// messages that carries a new identifier; true when one was shown.
    bool get_message();

private:
    TWebBrowser_Form& browserWindow();
    /// Fetches a page and shows it when it carries `marker` with an identifier other than
    /// `kept`, which then takes the new one.
    bool showWhenNew(const QString& address, const QString& marker, int boundMs, QString& kept, bool isMessage);

    WindowServices& m_window;
    store::TData_Form& m_data;
    server::AccountCheckContext& m_server;
    TLogin& m_login;
    MessageBoardPage* m_page;
    std::unique_ptr<TSendMessage_Form> m_send;
    std::unique_ptr<TFeedback> m_feedback;
    std::unique_ptr<TWebBrowser_Form> m_browser;
    QTimer m_webTimer;
};

} // namespace zaf::gui
