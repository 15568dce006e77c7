#include "ui/server/file_transfer_window.h"

#include "core/app_state.h"
#include "core/cancel_flag.h"
#include "core/config_record.h"
#include "core/program_dir.h"
#include "core/trace.h"
#include "core/ui.h"
#include "server/curl_ftp_client.h"
#include "server/debug_data_upload.h"
#include "store/rules/data_form.h"
#include "store/engine/errors.h"
#include "store/field_names.h"
#include "store/engine/filter.h"
#include "store/rules/picture_files.h"
#include "store/engine/record_query.h"
#include "ui/main_window/main_window.h"
#include "ui/pages/record_page.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace zaf::gui {
namespace {

// The tables' scroll rules show a record's picture, or offer its download.
void rescroll(store::Table& table)
{
    if (table.isOpen() && table.onAfterScroll)
        table.onAfterScroll(table);
}

bool windowShowing(const char* objectName)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(objectName) && w->isVisible())
            return true;
    return false;
}

} // namespace

TFTP_Form::TFTP_Form(TMain& main, store::TData_Form& data)
    : m_main(main), m_data(data)
{
    setObjectName(QStringLiteral("TFTP_Form"));
    // The main window's own timers drive the disconnect, the update check and the upgrade.
    const auto timer = [&main](const char* name) { return main.findChild<QTimer*>(QLatin1String(name), Qt::FindDirectChildrenOnly); };
    m_session = std::make_unique<server::FtpSession>(std::make_unique<server::CurlFtpClient>(), this, timer("Timer2"));
    m_session->setProgress(this);
    m_session->client().setReportLevel(appState().adminDebug ? server::FtpReportLevel::Trace
                                                             : server::FtpReportLevel::None);
    m_pictures = std::make_unique<server::PictureDownload>(*m_session);
    m_pictures->showConfiguration = [this] { m_main.showConfiguration(); };
    m_pictures->hasPictureRecord = [this](const QString& fileName) {
        store::RecordQuery query(m_data.Pictures_Table, store::Filter::equals(fld::FileName, fileName));
        return query.rows({fld::FileName.toString()}).next();
    };
    m_updates = std::make_unique<server::Updates>(*m_session, *this, this, timer("Timer4"), timer("Timer5"));

    if (QAction* check = m_main.findChild<QAction*>(QStringLiteral("CheckForUpdatesItem"))) {
        check->setEnabled(true);
        connect(check, &QAction::triggered, this, [this] { m_updates->CheckforUpdates1Click(); });
    }
    if (QWidget* left = m_main.findChild<QWidget*>(QStringLiteral("LeftPanel")))
        left->installEventFilter(this);
    // The diver page's scroll rule offers the download of a diver's missing picture.
    m_data.downloadPictureHook = [this](const QString&) { Button38Click(); };
    connectPictureButtons();
}

TFTP_Form::~TFTP_Form()
{
    m_data.downloadPictureHook = nullptr;
}

void TFTP_Form::connectPictureButtons()
{
    const std::pair<const char*, std::function<void()>> buttons[] = {
        {"Button26", [this] { Button26Click(); }},
        {"Button38", [this] { Button38Click(); }},
        {"Button47", [this] { Button47Click(); }},
    };
    const auto wire = [this](QPushButton* button, const std::function<void()>& run) {
        if (button->property("zafTransferWired").toBool())
            return;
        button->setProperty("zafTransferWired", true);
        connect(button, &QPushButton::clicked, this, run);
    };
    for (const auto& [name, run] : buttons)
        for (QPushButton* button : m_main.findChildren<QPushButton*>(QLatin1String(name)))
            wire(button, run);
    // The Dive Log page and the Others' Logs page each carry a "Download Pictures".
    QWidget* others = m_main.recordPage(Page::OthersLogs);
    for (QPushButton* button : m_main.findChildren<QPushButton*>(QStringLiteral("Button32"))) {
        const bool fromOthers = others && others->isAncestorOf(button);
        wire(button, [this, fromOthers] { Button32Click(fromOthers); });
    }
}

void TFTP_Form::Button26Click()
{
    auto* button = m_main.findChild<QPushButton*>(QStringLiteral("Button26"));
    if (button) {
        if (!button->isEnabled())
            return;
        button->setEnabled(false);
    }
    store::Table& pictures = m_data.Pictures_Table;
    const QString name = pictures[fld::FileName].asString();
    m_pictures->downloadPicture(name, pictures[fld::OwnerName].asString(), pictures[fld::OwnerEmail].asString());
    if (!m_session->connected()) {
        const QString path = store::pictureFilePath(name);
        if (!path.isEmpty())
            QFile::remove(path);
    }
    rescroll(pictures);
}

void TFTP_Form::downloadRecordPicture(Page page, const char* procedure)
{
    store::Table& table = page == Page::Divers ? m_data.Divers_Table : m_data.Equipment_Table;
    TraceScope trace{QString::fromLatin1(procedure)};
    m_pictures->downloadPicture(table[fld::Picture].asString(), table[fld::OwnerName].asString(),
                                table[fld::OwnerEmail].asString());
    rescroll(table);
    m_main.showPage(page);
    m_main.PageControl1Change();
}

void TFTP_Form::Button38Click()
{
    downloadRecordPicture(Page::Divers, "TMain.Button38Click(");
}

void TFTP_Form::Button47Click()
{
    downloadRecordPicture(Page::Equipment, "TMain.Button47Click(");
}

void TFTP_Form::Button32Click(bool fromOthersLogs)
{
    store::Table& entry = fromOthersLogs ? m_data.OthersLog_Table : m_data.DiveLog_Table;
    const Page page = fromOthersLogs ? Page::OthersLogs : Page::DiveLog;
    for (QPushButton* button : m_main.findChildren<QPushButton*>(QStringLiteral("Button32")))
        button->setVisible(false);
    m_pictures->downloadPictureList(entry[fld::Pictures].asString(), entry[fld::OwnerName].asString(),
                                    entry[fld::OwnerEmail].asString(), [this, page] {
                                        m_main.showPage(page);
                                        rescroll(m_data.DiveLog_Table);
                                        rescroll(m_data.OthersLog_Table);
                                    });
    m_main.showPage(page);
    m_main.PageControl1Change();
}

void TFTP_Form::sendDebugData()
{
    config().enableInternet = true;
    m_main.setNetworkFunctionsVisible(true);
    if (newsCheckHook)
        newsCheckHook();
    if (!appState().debugMode)
        return;

    ui().setStatus(QStringLiteral("Sending Debug data to the ZAF server."));
    store::Table& trace = m_data.ZAF_Debug_Table;
    const QString file = dataDirectory() + QStringLiteral("ZAF_Debug.DB");
    const QString copy = dataDirectory() + QStringLiteral("ZAF_Debug.tmp");
    try {
        trace.close();
    } catch (const store::DatabaseError&) {
    }
    QFile::remove(copy);
    QFile::copy(file, copy);
    try {
        trace.open();
    } catch (const store::DatabaseError&) {
    }
    server::uploadDebugData(*m_session, copy, config().userName, config().userEmail, debugFeedbackHook);

    appState().debugMode = false;
    m_data.Commit_Changes();
    m_main.setDebugMenuVisible(false);
    m_session->client().setReportLevel(server::FtpReportLevel::None);
    ui().setStatus(QStringLiteral("Debugging Mode disabled."));
}

bool TFTP_Form::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && watched->objectName() == QLatin1String("LeftPanel")) {
        sendDebugData();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// --- the progress bar

bool TFTP_Form::synchronizing() const
{
    // A synchronization disables its menu item while it runs and draws the bar itself.
    const QAction* quick = m_main.findChild<QAction*>(QStringLiteral("QuickSynchronizationItem"));
    return quick && !quick->isEnabled();
}

void TFTP_Form::showProgress(qint64 done, qint64 total)
{
    QProgressBar* bar = m_main.progressBar();
    // The bar counts in ints; large files are shown in kilobytes.
    const int scale = total > (qint64(1) << 30) ? 1024 : 1;
    bar->setRange(0, int(total / scale));
    bar->setValue(int(done / scale));
    m_main.setTransferControlsVisible(true);
}

void TFTP_Form::hideProgress()
{
    m_main.setTransferControlsVisible(false);
}

// --- what the update commands ask of the window

bool TFTP_Form::updateCheckMustWait() const
{
    return windowShowing("TConfiguration_form") || windowShowing("THelpForm");
}

void TFTP_Form::setServerMenusEnabled(bool enabled, bool withWeb)
{
    if (auto* menu = m_main.findChild<QMenu*>(QStringLiteral("ServerMenu")))
        menu->setEnabled(enabled);
    if (!withWeb)
        return;
    if (auto* menu = m_main.findChild<QMenu*>(QStringLiteral("WebMenu")))
        menu->setEnabled(enabled);
}

void TFTP_Form::setPageControlEnabled(bool enabled)
{
    if (auto* pages = m_main.findChild<QWidget*>(QStringLiteral("PageControl1")))
        pages->setEnabled(enabled);
}

void TFTP_Form::showStartPage()
{
    m_main.showPage(Page::ZafMain);
}

void TFTP_Form::postPendingEdits()
{
    m_main.saveChanges();
}

void TFTP_Form::saveConfiguration()
{
    m_main.write_cfg();
}

void TFTP_Form::closeHelpWindow()
{
    if (m_data.closeHelpHook)
        m_data.closeHelpHook();
}

void TFTP_Form::runBackup()
{
    if (QAction* backup = m_main.findChild<QAction*>(QStringLiteral("BackupDataItem")); backup && backup->isEnabled())
        backup->trigger();
}

void TFTP_Form::prepareToClose()
{
    m_main.Prepare_to_close();
}

void TFTP_Form::endProgram()
{
    if (m_main.terminateHook)
        m_main.terminateHook();
    else
        QCoreApplication::exit(0);
}

} // namespace zaf::gui
