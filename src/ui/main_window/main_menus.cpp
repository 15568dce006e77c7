// The main window's menu bar and toolbar. Commands that this window carries out are wired
// here; every other command is present and disabled until the part of the program that
// carries it out is there.
#include "core/ui.h"
#include "store/upkeep/backup_commands.h"
#include "ui/dialogs/contact.h"
#include "ui/dialogs/help_keys.h"
#include "ui/dialogs/help_topics.h"
#include "ui/dialogs/help_window.h"
#include "ui/main_window/main_window.h"
#include "ui/application/window_feature.h"

#include "ui/main_window/page_icons.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QUrl>
#include <QMenuBar>
#include <QToolBar>

namespace zaf::gui {
namespace {

// One row of kMenus: where the item goes, the command it carries and an optional key. buildMenus
// reads the rows once, in table order.
struct MenuEntry {
    const char* path;       ///< menu captions from the bar down, separated by '|'
    // Its integer value indexes m_commands: a second row with the same command would replace the
    // first item there, and a command with no row stops the program in buildMenus.
    WindowCommand command; ///< names the action
    // Null for no key; otherwise text that QKeySequence parses, such as "F2".
    const char* shortcut;
};

// In the order they appear; a path segment that is not the last names a (sub)menu.
const MenuEntry kMenus[] = {
    {"&File|&Configure", WindowCommand::Configure, nullptr},
    {"&File|&Login as new Diver", WindowCommand::LoginAsNewDiver, nullptr},
    {"&File|&Import|&AquaLand Graph 1.0 Logs", WindowCommand::ImportAquaLand1, nullptr},
    {"&File|&Import|AquaLand Graph 2.0 Logs", WindowCommand::ImportAquaLand2, nullptr},
    {"&File|&Import|Dive Master 2.0 Logs", WindowCommand::ImportDiveMaster, nullptr},
    {"&File|&Import|From CSV File|Divers", WindowCommand::ImportCsvDivers, nullptr},
    {"&File|&Import|From CSV File|Dive Logs", WindowCommand::ImportCsvDiveLogs, nullptr},
    {"&File|&Import|From CSV File|Dive Sites", WindowCommand::ImportCsvDiveSites, nullptr},
    {"&File|&Import|From CSV File|Dive Resources", WindowCommand::ImportCsvDiveResources, nullptr},
    {"&File|&Import|From CSV File|Travel", WindowCommand::ImportCsvTravel, nullptr},
    {"&File|&Import|From CSV File|Equipment", WindowCommand::ImportCsvEquipment, nullptr},
    {"&File|&Import|UDDF...", WindowCommand::ImportUddf, nullptr},
    {"&File|Export", WindowCommand::Export, nullptr},
    {"&File|Export as spreadsheet CSV (RFC 4180)", WindowCommand::ExportSpreadsheet, nullptr},
    {"&File|Export as UDDF...", WindowCommand::ExportUddf, nullptr},
    {"&File|&Save Changes", WindowCommand::SaveChanges, nullptr},
    {"&File|&Backup Data", WindowCommand::BackupData, nullptr},
    {"&File|&Restore Data", WindowCommand::RestoreData, nullptr},
    {"&File|&Print|&Dive Logs", WindowCommand::PrintDiveLogs, nullptr},
    {"&File|&Print|Dive Logs Landscape", WindowCommand::PrintDiveLogsLandscape, nullptr},
    {"&File|&Print|&Blank Log Page", WindowCommand::PrintBlankLogPage, nullptr},
    {"&File|&Print|&Equipment List", WindowCommand::PrintEquipmentList, nullptr},
    {"&File|Print ZAF Page", WindowCommand::PrintZafPage, nullptr},
    {"&File|E&xit", WindowCommand::Exit, nullptr},
    {"Edit|&Copy", WindowCommand::Copy, nullptr},
    {"Edit|C&ut", WindowCommand::Cut, nullptr},
    {"Edit|&Paste", WindowCommand::Paste, nullptr},
    {"Edit|&Find", WindowCommand::Find, "F2"},
    {"Edit|Find &Next", WindowCommand::FindNext, "F3"},
    {"&Go To|Your Diver Record", WindowCommand::YourDiverRecord, nullptr},
    {"&Go To|Your First Dive", WindowCommand::YourFirstDive, nullptr},
    {"&Go To|Your Last Dive", WindowCommand::YourLastDive, nullptr},
    {"&Go To|Your First Trip Report", WindowCommand::YourFirstTripReport, nullptr},
    {"&Go To|Your Last Trip Report", WindowCommand::YourLastTripReport, nullptr},
    {"Tools|&Breathing Time Calculator", WindowCommand::BreathingCalculator, nullptr},
    {"Tools|&Conversion Calculator", WindowCommand::ConversionCalculator, nullptr},
    {"Tools|&Nitrox Calculator", WindowCommand::NitroxCalculator, nullptr},
    {"Tools|&Drop Down List Editor", WindowCommand::DropDownListEditor, nullptr},
    {"Tools|&Sort All Dives", WindowCommand::SortAllDives, nullptr},
    {"&ZAF Server|&Check for Updates", WindowCommand::CheckForUpdates, nullptr},
    {"&ZAF Server|&Quick Synchronization with Server ", WindowCommand::QuickSynchronization, nullptr},
    {"&ZAF Server|&Full Synchronization with Server", WindowCommand::FullSynchronization, nullptr},
    {"&ZAF Server|&Send Feedback", WindowCommand::SendFeedback, nullptr},
    {"&ZAF Server|&Read ZAF news", WindowCommand::ReadNews, nullptr},
    {"&ZAF Server|Read ZAF Alerts", WindowCommand::ReadAlerts, nullptr},
    {"Web|Create a web site from logs", WindowCommand::CreateWebSite, nullptr},
    {"Web|Publish web site to ZAF server", WindowCommand::PublishWebSite, nullptr},
    {"Web|View your local web site", WindowCommand::ViewLocalWebSite, nullptr},
    {"Web|View your ZAF web site", WindowCommand::ViewZafWebSite, nullptr},
    {"&Help|&Online ZAF Manual", WindowCommand::OnlineManual, nullptr},
    {"&Help|&Release Notes", WindowCommand::ReleaseNotes, nullptr},
    {"&Help|&E-mail ", WindowCommand::EmailSupport, nullptr},
    {"&Help|&Quorvane Web Site", WindowCommand::VendorWebSite, nullptr},
    {"&Help|&About ZAF", WindowCommand::About, nullptr},
    {"Debug|ZAF Debugger", WindowCommand::DebugViewer, nullptr},
};

// Help topics of the menu commands: the first entry whose path begins the command's path.
const std::pair<const char*, int> kMenuHelp[] = {
    {"&File|&Configure", help_topic::Configuration},
    {"&File|&Login as new Diver", help_topic::LoginAsNewDiver},
    {"&File|&Import", help_topic::ImportMenu},
    {"&File|Export", help_topic::ExportMenu},
    {"&File|&Save Changes", help_topic::SaveBackupRestore},
    {"&File|&Backup Data", help_topic::SaveBackupRestore},
    {"&File|&Restore Data", help_topic::SaveBackupRestore},
    {"&File|&Print", help_topic::PrintMenu},
    {"&File|Print ZAF Page", help_topic::PrintMenu},
    {"&File", help_topic::FileMenu},
    {"Edit|&Find", help_topic::FindCommands},
    {"Edit|Find &Next", help_topic::FindCommands},
    {"Edit", help_topic::EditMenu},
    {"&Go To", help_topic::FindCommands},
    {"Tools|&Breathing Time Calculator", help_topic::Calculators},
    {"Tools|&Conversion Calculator", help_topic::Calculators},
    {"Tools|&Nitrox Calculator", help_topic::Calculators},
    {"Tools|&Drop Down List Editor", help_topic::ListEditor},
    {"Tools|&Sort All Dives", help_topic::SortAllDives},
    {"Tools", help_topic::ToolsMenu},
    {"&ZAF Server|&Quick Synchronization", help_topic::Synchronization},
    {"&ZAF Server|&Full Synchronization", help_topic::Synchronization},
    {"&ZAF Server|&Send Feedback", help_topic::FeedbackAndNews},
    {"&ZAF Server|&Read ZAF news", help_topic::FeedbackAndNews},
    {"&ZAF Server|Read ZAF Alerts", help_topic::FeedbackAndNews},
    {"&ZAF Server", help_topic::ServerMenu},
    {"Web", help_topic::WebMenu},
    {"&Help|&About ZAF", help_topic::AboutBox},
    {"&Help", help_topic::HelpMenu},
    {"Debug", help_topic::DebugMenu},
};

// Scans kMenuHelp in order and takes the first prefix the path starts with, so a specific entry
// must come before its menu's own. Example: "&File|&Import|UDDF..." misses "&File|&Configure" and
// "&File|&Login as new Diver", then matches "&File|&Import" and gets ImportMenu, never reaching
// "&File". The match is on the raw text, ampersands included: "&File|Print ZAF Page" does not
// start with "&File|&Print", which is why it has its own row.
int menuHelpTopic(const QString& path)
{
    for (const auto& [prefix, topic] : kMenuHelp)
        if (path.startsWith(QLatin1String(prefix)))
            return topic;
    // A path that matches no prefix gets the main window's topic.
    return help_topic::MainWindow;
}

enum class EditCommand { Copy, Cut, Paste };

// The Edit menu works on the text field that has the focus; anything else ignores it.
void editFocusedText(EditCommand command)
{
    // With nothing focused this is null; every qobject_cast below then yields null and the command
    // does nothing.
    QWidget* focus = QApplication::focusWidget();
    // An editable combo box is edited through its line edit; a non-editable one has none, so the
    // command is ignored.
    if (auto* combo = qobject_cast<QComboBox*>(focus))
        focus = combo->lineEdit();
    // A generic lambda, so one switch serves all three field classes, each of which has copy, cut
    // and paste.
    auto run = [command](auto* field) {
        switch (command) {
        case EditCommand::Copy: field->copy(); break;
        case EditCommand::Cut: field->cut(); break;
        case EditCommand::Paste: field->paste(); break;
        }
    };
    // QPlainTextEdit is not a QTextEdit, so each class needs its own cast; any other widget falls
    // through and nothing happens.
    if (auto* line = qobject_cast<QLineEdit*>(focus))
        run(line);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        run(plain);
    else if (auto* rich = qobject_cast<QTextEdit*>(focus))
        run(rich);
}

// Searches only the direct actions of a menu bar or menu for a submenu whose title equals the
// caption exactly, ampersands included; returns null when none does.
QMenu* childMenu(QWidget* parent, const QString& title)
{
    for (QAction* a : parent->actions()) {
        if (a->menu() && a->menu()->title() == title)
            return a->menu();
    }
    return nullptr;
}

// Walks the titles from the bar down, reusing each menu that exists, appending one that does not,
// and returns the deepest. Example: for "&File", "&Import", "From CSV File" the first CSV row
// creates the last menu and later rows reuse it. New menus are appended, so first appearance in
// kMenus sets the order on screen. titles must not be empty.
QMenu* menuAt(QMenuBar* bar, const QStringList& titles)
{
    QMenu* menu = childMenu(bar, titles.first());
    if (!menu)
        menu = bar->addMenu(titles.first());
    for (qsizetype i = 1; i < titles.size(); ++i) {
        QMenu* sub = childMenu(menu, titles[i]);
        if (!sub)
            sub = menu->addMenu(titles[i]);
        menu = sub;
    }
    return menu;
}

} // namespace

// Builds every item of kMenus, records it in m_commands, then hands the commands this window runs
// to takeCommand. setNetworkFunctionsVisible and setDebugMenuVisible use the server, web and debug
// menu pointers set here, so this must run before them, as the constructor does.
void TMain::buildMenus()
{
    QMenuBar* bar = menuBar();
    // The Go To menu is not on the bar: the top bar's "&Go To" button opens it.
    const QString goTo = QStringLiteral("&Go To");
    // Parented to the window but never added to the bar; the top bar's Go To button pops it up.
    m_goToMenu = new QMenu(goTo, this);
    m_goToMenu->setObjectName(QStringLiteral("GoToMenu"));
    for (const MenuEntry& entry : kMenus) {
        // The last part is the item's caption; the rest is the menu path, for example "Tools" for
        // the calculators.
        QStringList parts = QString::fromLatin1(entry.path).split(QLatin1Char('|'));
        QString caption = parts.takeLast();
        // The E-mail row's caption ends in a space, and the support address is put after it.
        if (entry.command == WindowCommand::EmailSupport)
            caption += supportMailAddress();
        // Rows under "&Go To" go to the pop-up menu; every other row finds or makes its menu on
        // the bar.
        QMenu* menu = parts.first() == goTo ? m_goToMenu : menuAt(bar, parts);
        QAction* item = menu->addAction(caption);
        item->setObjectName(commandObjectName(entry.command));
        m_commands[int(entry.command)] = item;
        if (entry.shortcut)
            item->setShortcut(QKeySequence(QLatin1String(entry.shortcut)));
        // Every item starts disabled; the commands this window runs are passed to takeCommand at
        // the end.
        item->setEnabled(false);
        const QString path = QLatin1String(entry.path);
        setHelpContext(item, menuHelpTopic(path));
        // The menu's topic comes from its own path, so it is set again for each of its rows with
        // the same result; for the Go To rows it is FindCommands.
        setHelpContext(menu, menuHelpTopic(parts.join(QLatin1Char('|'))));
    }
    // Find and Find Next are in the Go To menu too, as the same items with the same keys.
    m_goToMenu->addSeparator();
    // The same QAction objects in a second menu, so enabled state, shortcut and handler are shared
    // and no key is bound twice.
    m_goToMenu->addAction(m_commands[int(WindowCommand::Find)]);
    m_goToMenu->addAction(m_commands[int(WindowCommand::FindNext)]);
    // These captions must match kMenus exactly, or childMenu returns null here.
    m_serverMenu = childMenu(bar, QStringLiteral("&ZAF Server"));
    m_webMenu = childMenu(bar, QStringLiteral("Web"));
    m_debugMenu = childMenu(bar, QStringLiteral("Debug"));
    m_serverMenu->setObjectName(QStringLiteral("ServerMenu"));
    m_webMenu->setObjectName(QStringLiteral("WebMenu"));
    m_debugMenu->setObjectName(QStringLiteral("DebugMenu"));

    // Every command value below kWindowCommandCount must have a row in kMenus; a missing one ends
    // the program at start-up, naming the command.
    for (int c = 0; c < kWindowCommandCount; ++c)
        if (!m_commands[c])
            qFatal("The menu table has no item for the command %s", qPrintable(commandObjectName(WindowCommand(c))));

    // Shown by openWebLink instead of opening a link when the window features report links
    // unreachable.
    const QString kOffline = QStringLiteral("You must connect to the internet first.");
    // The commands this window carries out itself; Copy, Cut and Paste need no window state and
    // capture nothing.
    const std::pair<WindowCommand, std::function<void()>> own[] = {
        {WindowCommand::Configure, [this] { showConfiguration(); }},
        {WindowCommand::LoginAsNewDiver, [this] { loginAsNewDiver(); }},
        {WindowCommand::SaveChanges, [this] { saveChanges(); }},
        {WindowCommand::BackupData, [this] { backupData(); }},
        {WindowCommand::RestoreData, [this] { restoreData(); }},
        {WindowCommand::Exit, [this] { close(); }},
        {WindowCommand::Copy, [] { editFocusedText(EditCommand::Copy); }},
        {WindowCommand::Cut, [] { editFocusedText(EditCommand::Cut); }},
        {WindowCommand::Paste, [] { editFocusedText(EditCommand::Paste); }},
        {WindowCommand::DropDownListEditor, [this] { openDropDownListEditor(); }},
        // The manual and the release notes are the help the program ships, so they open
        // without a connection and never point at pages that are not there.
        {WindowCommand::OnlineManual, [] { show_help(help_topic::MainWindow); }},
        {WindowCommand::ReleaseNotes, [] { show_help(help_topic::ReleaseNotes); }},
        {WindowCommand::EmailSupport, [this, kOffline] { openWebLink(QStringLiteral("mailto:") + supportMailAddress(), kOffline); }},
        {WindowCommand::VendorWebSite, [this, kOffline] { openWebLink(vendorWebSite(), kOffline); }},
    };
    // Each pair is handed to takeCommand together with this window.
    for (const auto& [c, run] : own)
        takeCommand(c, this, run);
}

void TMain::backupData()
{
    // Without a data module the command does nothing.
    if (m_data)
        store::backupDataCommand(*m_data, asLongOperation());
}

void TMain::restoreData()
{
    if (m_data)
        store::restoreDataCommand(*m_data, asLongOperation());
}

// One icon-only button, 24 pixels square, per toolButtons() entry, on a toolbar that cannot be
// moved.
void TMain::buildToolBar()
{
    m_toolBar = addToolBar(QStringLiteral("Pages"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setMovable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_toolBar->setIconSize(QSize(24, 24));
    for (const ToolButton& b : toolButtons()) {
        const QString hint = QLatin1String(b.hint);
        QAction* button = m_toolBar->addAction(toolButtonIcon(b, 24), hint);
        button->setToolTip(hint);
        // The hint without spaces and apostrophes, plus "Button": a hint "Others' Logs" would
        // become "OthersLogsButton".
        button->setObjectName(QString(hint).remove(QLatin1Char(' ')).remove(QLatin1Char('\'')) + QStringLiteral("Button"));
        // Copied into a local so the last lambda captures the number by value.
        const int page = b.page;
        // ExitCommand and ConfigureCommand are command values carried in the page field; every
        // other value is a Page passed to toolBarPage, which decides whether the press shows the
        // page, toggles its table view or is refused.
        if (page == ExitCommand)
            connect(button, &QAction::triggered, this, [this] { close(); });
        else if (page == ConfigureCommand)
            connect(button, &QAction::triggered, this, [this] { showConfiguration(); });
        else
            connect(button, &QAction::triggered, this, [this, page] { toolBarPage(Page(page)); });
    }
}

// Without window features the link opens unchecked; with them, unreachable links only show
// offlineText.
void TMain::openWebLink(const QString& address, const QString& offlineText)
{
    if (m_features && !m_features->webLinksReachable()) {
        ui().message(offlineText);
        return;
    }
    openAddress(address);
}

// Turns the text into a URL with QUrl::fromUserInput and hands it to system.openUrl, which the
// constructor sets to QDesktopServices::openUrl. Returns false, after a warning naming the
// address, when no handler is set or the handler refuses.
bool TMain::openAddress(const QString& address)
{
    // Whether the computer is online is the handler's business until the server connection
    // is there; a computer without a browser or mail program is the diver's to hear about.
    const QUrl url = QUrl::fromUserInput(address);
    if (system.openUrl && system.openUrl(url))
        return true;
    ui().message(QStringLiteral("ZAF could not open %1.  No web browser or mail program on this computer took it; "
                                "open it yourself in the one you use.")
                     .arg(address),
                 MessageKind::Warning);
    return false;
}


} // namespace zaf::gui
