#pragma once

#include "ui/application/window_feature.h"

#include <QObject>
#include <QString>
#include <functional>

namespace zaf::server {
class FtpSession;
class ServerSession;
}
namespace zaf::store {
class TData_Form;
}

namespace zaf::gui {

class WindowServices;

/// What the Web menu uses of the sharing server: the file area, the database session, and
/// the commands of the server room it runs on the way.
struct WebServer {
    server::FtpSession& files;
    server::ServerSession& session;
    /// Sends the diver's changed records (the quick synchronization).
    std::function<void()> sendRecords;
    /// Fetches the missing templates and help files; true when that worked.
    std::function<bool()> downloadUpdates;
};

/// The Web menu: making the diver's web site from the logs, publishing it to the sharing
/// server, and opening the local or the published copy in the browser.
class WebFeature : public QObject, public WindowFeature {
public:
    WebFeature(WindowServices& window, store::TData_Form& data, WebServer server);
    ~WebFeature() override;

    /// "Create a web site from logs"; true when the site was made.
    bool createWebSite();
    /// "Publish web site to ZAF server".
    void publishWebSite();
    /// "View your local web site".
    void viewLocalWebSite();
    /// "View your ZAF web site".
    void viewPublishedWebSite();

private:
    /// The site's index page on this computer.
    QString localIndex() const;
    /// Shows the Divers page on the logged-in diver's record, for the diver to complete it.
    void showDiverRecord();

    WindowServices& m_window;
    store::TData_Form& m_data;
    WebServer m_server;
};

} // namespace zaf::gui
