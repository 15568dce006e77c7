/*
 * Wires the four Web menu commands to methods that build the diver's site from the logs, publish
 * it to the sharing server, and open the local index page or the published address in the browser.
 * Building and publishing both commit pending data changes, switch to the main page and run inside
 * a long operation while a scoped guard keeps the Web menu off. Publishing first offers to build
 * the site when no local index file exists, and stops if the file is still missing. The site
 * folder comes from the configured user name and email, so every path here depends on them.
 */
#include "ui/web/web_feature.h"

#include "core/cancel_flag.h"
#include "core/config_record.h"
#include "core/ui.h"
#include "server/ftp_session.h"
#include "server/server_session.h"
#include "store/rules/data_form.h"
#include "ui/application/window_services.h"
#include "ui/dialogs/contact.h"
#include "web/site_builder.h"
#include "web/site_paths.h"
#include "web/site_publisher.h"

#include <QAction>
#include <QFileInfo>
#include <QUrl>

namespace zaf::gui {

namespace {

/// The Web menu is off while one of its commands runs, and on again however it ends.
class WebMenuOff {
public:
    explicit WebMenuOff(WindowServices& window)
        : m_window(window)
    {
        m_window.setMenuEnabled(WindowMenu::Web, false);
    }
    ~WebMenuOff() { m_window.setMenuEnabled(WindowMenu::Web, true); }
    // Copying is deleted so that each disable is matched by exactly one re-enable.
    WebMenuOff(const WebMenuOff&) = delete;
    WebMenuOff& operator=(const WebMenuOff&) = delete;

private:
    WindowServices& m_window;
};

QString siteDirectory()
{
    // An empty result means there is no site folder; localIndex passes that on as an empty path.
    return web::siteDirectory(config().userName, config().userEmail);
}

} // namespace

WebFeature::WebFeature(WindowServices& window, store::TData_Form& data, WebServer server)
    : m_window(window), m_data(data), m_server(std::move(server))
{
    window.takeCommand(WindowCommand::CreateWebSite, this, [this] { createWebSite(); });
    window.takeCommand(WindowCommand::PublishWebSite, this, [this] { publishWebSite(); });
    window.takeCommand(WindowCommand::ViewLocalWebSite, this, [this] { viewLocalWebSite(); });
    window.takeCommand(WindowCommand::ViewZafWebSite, this, [this] { viewPublishedWebSite(); });
}

WebFeature::~WebFeature() = default;

QString WebFeature::localIndex() const
{
    const QString dir = siteDirectory();
    // An empty folder gives an empty index rather than a bare "index.html", and callers test for
    // that before looking for the file.
    return dir.isEmpty() ? QString() : dir + QStringLiteral("index.html");
}

void WebFeature::showDiverRecord()
{
    // Locates the record whose DiverName is the configured user name before switching pages, so
    // the Divers page opens on it.
    m_data.Divers_Table.locate({QStringLiteral("DiverName")}, {config().userName});
    m_window.showPage(Page::Divers);
}

bool WebFeature::createWebSite()
{
    if (ui().askYesNo(QStringLiteral("Create a local web site? (this will overwrite any previous local ZAF web.)"))
        != Answer::Yes)
        return false;
    // The guard is made only after the question, so a declined build never touches the menu.
    const WebMenuOff menuOff(m_window);
    m_window.showPage(Page::ZafMain);
    ui().setStatus(QStringLiteral("Saving changes."));
    m_data.Commit_Changes();
    ui().setStatus(QStringLiteral("Creating local web site.  Please wait..."));
    web::SiteHooks hooks{m_server.sendRecords, m_server.downloadUpdates, vendorWebSite()};
    web::SiteOutcome outcome;
    {
        // The braces end the long operation before the outcome is reported, so the messages and
        // the browser question come after it.
        LongOperation operation(m_window);
        outcome = web::buildWebSite(m_data, hooks, operation);
    }
    switch (outcome) {
    // Only an incomplete outcome leads the diver somewhere, to their own record; the other
    // failures return false without a message here.
    case web::SiteOutcome::Incomplete:
        showDiverRecord();
        return false;
    case web::SiteOutcome::Cancelled:
        ui().setStatus(QStringLiteral("The local web site was not finished: it was canceled."));
        return false;
    case web::SiteOutcome::NoDiverRecord:
    case web::SiteOutcome::UpdatesFailed:
        return false;
    case web::SiteOutcome::Created:
        break;
    }
    const QString index = localIndex();
    ui().setStatus(QStringLiteral("Local web site created.  You may edit it before posting at: ") + index);
    if (ui().askYesNo(QStringLiteral("Would you like to launch your browser now?")) == Answer::Yes)
        m_window.openAddress(QUrl::fromLocalFile(index).toString());
    return true;
}

void WebFeature::publishWebSite()
{
    // When no index file exists, the diver is asked to build one; a refusal leaves it missing and
    // the check below returns.
    if (!QFileInfo(localIndex()).isFile())
        createWebSite();
    if (localIndex().isEmpty() || !QFileInfo(localIndex()).isFile())
        return;
    const WebMenuOff menuOff(m_window);
    // Clears the cancel flag so that a cancel left over from an earlier operation does not stop
    // this upload.
    setCancel(false);
    m_window.showPage(Page::ZafMain);
    m_data.Commit_Changes();
    // The callback lets the publisher turn the Quick Synchronization command off and back on while
    // it works.
    web::PublishContext context{m_server.files, m_server.session, [this](bool enabled) {
                                    m_window.command(WindowCommand::QuickSynchronization).setEnabled(enabled);
                                }};
    LongOperation operation(m_window);
    web::publishWebSite(siteDirectory(), context, operation);
}

void WebFeature::viewLocalWebSite()
{
    const QString index = localIndex();
    if (index.isEmpty() || !QFileInfo(index).isFile()) {
        ui().message(QStringLiteral("There is no local web site yet.  Use \"Create a web site from logs\" first."));
        return;
    }
    m_window.openAddress(QUrl::fromLocalFile(index).toString());
}

void WebFeature::viewPublishedWebSite()
{
    m_window.openAddress(web::publishedAddress(m_server.files.settings().webAddress(), config().userName,
                                               config().userEmail));
}

} // namespace zaf::gui
