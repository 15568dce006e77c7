#pragma once

#include <QDialog>

class QTextBrowser;

namespace zaf::gui {

/// "ZAF News" (`TWebBrowser_Form`): shows a news, alert or message page fetched from the
/// server's web site.
class TWebBrowser_Form : public QDialog {
public:
    /// `WBTimer`: how long a page may take to load before the window gives up on it.
    static constexpr int LoadBoundMs = 10000;

    explicit TWebBrowser_Form(QWidget* parent = nullptr);

    /// Shows a page's text; `address` resolves its relative links.
    void showPage(const QString& address, const QString& html);
    /// Places the window at the screen edge away from `main`, 5 pixels from the top, and
    /// shows it.
    void showBeside(const QWidget& main);

private:
    QTextBrowser* m_view;
};

} // namespace zaf::gui
