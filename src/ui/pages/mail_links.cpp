/*
 * Opens mailto and web addresses through an opener held in a function-local static. When no opener
 * is set, QDesktopServices::openUrl is used.
 */
#include "ui/pages/mail_links.h"

#include <QDesktopServices>

namespace zaf::gui {

namespace {

std::function<bool(const QUrl&)>& opener()
{
    // The opener lives for the whole program. An empty function, set through setUrlOpener, means
    // the system opener is used.
    static std::function<bool(const QUrl&)> instance;
    return instance;
}

bool open(const QString& address)
{
    const QUrl url(address);
    return opener() ? opener()(url) : QDesktopServices::openUrl(url);
}

} // namespace

bool openMailTo(const QString& address)
{
    const QString trimmed = address.trimmed();
    // A blank address returns false and never reaches any opener.
    if (trimmed.isEmpty())
        return false;
    return open(QStringLiteral("mailto:") + trimmed);
}

bool openWebAddress(const QString& address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return false;
    return open(trimmed);
}

void setUrlOpener(std::function<bool(const QUrl&)> replacement)
{
    opener() = std::move(replacement);
}

} // namespace zaf::gui
