/*
 * Shows a fetched page in a text-browser dialog and places the dialog on the side of the screen
 * away from the main window.
 */
#include "ui/messages/news_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace zaf::gui {

TWebBrowser_Form::TWebBrowser_Form(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("WebBrowser_Form"));
    setWindowTitle(QStringLiteral("ZAF News"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_view = new QTextBrowser(this);
    m_view->setObjectName(QStringLiteral("WebBrowser1"));
    // Links open in the diver's own browser; the window only shows the page.
    m_view->setOpenExternalLinks(true);
    column->addWidget(m_view);
    resize(560, 480);
}

void TWebBrowser_Form::showPage(const QString& address, const QString& html)
{
    m_view->document()->setBaseUrl(QUrl(address));
    m_view->setHtml(html);
}

void TWebBrowser_Form::showBeside(const QWidget& main)
{
    const QScreen* screen = main.screen() ? main.screen() : QGuiApplication::primaryScreen();
    // Without any screen a 1024×768 area is assumed.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QRect frame = main.frameGeometry();
    // The main window counts as near the left when its gap to the left edge is smaller. With an
    // area of 0–1919 and a frame from 100 to 900, 100 < 1019, so the browser goes to x = 1919 −
    // width.
    const bool mainNearLeft = frame.left() - area.left() < area.right() - frame.right();
    move(mainNearLeft ? area.right() - width() : area.left() + 1, area.top() + 5);
    show();
    raise();
}

} // namespace zaf::gui
