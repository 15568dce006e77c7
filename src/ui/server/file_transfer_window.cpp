/*
 * Owns the run's FTP session and the picture download and update helpers built on it, and serves
 * them as their progress display and as the window they ask things of, passing each request to
 * WindowServices. The constructor wires the page picture buttons, the Check for Updates command, a
 * download hook of the data form and a double-click filter on the left panel. A picture button
 * runs its download through the window's runCommand and then re-runs the table's scroll rule so
 * the page reflects the result. The progress bar is one LongOperation that exists from the first
 * begin or packet until hideProgress.
 */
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
#include "ui/application/window_services.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QPushButton>

namespace zaf::gui {
namespace {

// The tables' scroll rules show a record's picture, or offer its download.
void rescroll(store::Table& table)
{
    // Skipped when the table is closed or has no scroll rule.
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

TFTP_Form::TFTP_Form(WindowServices& window, store::TData_Form& data)
    : m_window(window), m_data(data)
{
    setObjectName(QStringLiteral("TFTP_Form"));
    // The main window's own timers drive the disconnect, the update check and the upgrade.
    m_session = std::make_unique<server::FtpSession>(std::make_unique<server::CurlFtpClient>(), this,
                                                     &window.timer(WindowTimer::Timer2));
    // The session reports its progress through this object's TransferProgress methods.
    m_session->setProgress(this);
    // Trace output only while the admin debug flag is set.
    m_session->client().setReportLevel(appState().adminDebug ? server::FtpReportLevel::Trace
                                                             : server::FtpReportLevel::None);
    m_pictures = std::make_unique<server::PictureDownload>(*m_session);
    m_pictures->showConfiguration = [this] { m_window.showConfiguration(); };
    // True when Pictures_Table has at least one record with this file name.
    m_pictures->hasPictureRecord = [this](const QString& fileName) {
        store::RecordQuery query(m_data.Pictures_Table, store::Filter::equals(fld::FileName, fileName));
        return query.rows({fld::FileName.toString()}).next();
    };
    // Timer4 and Timer5 are the update check's timers.
    m_updates = std::make_unique<server::Updates>(*m_session, *this, this, &window.timer(WindowTimer::Timer4),
                                                  &window.timer(WindowTimer::Timer5));
    window.takeCommand(WindowCommand::CheckForUpdates, this, [this] { m_updates->CheckforUpdates1Click(); });
    // The filter catches the double click that sends the debug data.
    window.leftPanel().installEventFilter(this);
    // The diver page's scroll rule offers the download of a diver's missing picture.
    m_data.downloadPictureHook = [this](const QString&) { Button38Click(); };
    connectPictureButtons();
}

TFTP_Form::~TFTP_Form()
{
    // Removes the filter and the hook so neither calls into this object after it is gone.
    m_window.leftPanel().removeEventFilter(this);
    m_data.downloadPictureHook = nullptr;
}

void TFTP_Form::connectPictureButtons()
{
    const std::pair<PageButton, std::function<void()>> buttons[] = {
        {PageButton::PicturesPageDownload, [this] { Button26Click(); }},
        {PageButton::DiverPictureDownload, [this] { Button38Click(); }},
        {PageButton::EquipmentPictureDownload, [this] { Button47Click(); }},
        {PageButton::DivePicturesDownload, [this] { Button32Click(false); }},
        {PageButton::OthersDivePicturesDownload, [this] { Button32Click(true); }},
    };
    for (const auto& [which, run] : buttons) {
        QPushButton* button = m_window.pageButton(which);
        // Buttons a page does not have are skipped, and the property marks a wired button so a
        // repeated call does not connect it twice.
        if (!button || button->property("zafTransferWired").toBool())
            continue;
        button->setProperty("zafTransferWired", true);
        // The function is copied into the lambda, since the array is local.
        connect(button, &QPushButton::clicked, this, [this, run = run] { m_window.runCommand(run); });
    }
}

void TFTP_Form::Button26Click()
{
    QPushButton* button = m_window.pageButton(PageButton::PicturesPageDownload);
    // A disabled button means a download is under way, so a second click returns; this method does
    // not enable the button again.
    if (button) {
        if (!button->isEnabled())
            return;
        button->setEnabled(false);
    }
    store::Table& pictures = m_data.Pictures_Table;
    const QString name = pictures[fld::FileName].asString();
    m_pictures->downloadPicture(name, pictures[fld::OwnerName].asString(), pictures[fld::OwnerEmail].asString());
    // When the session is not connected after the download, any file at the picture's local path
    // is removed.
    if (!m_session->connected()) {
        const QString path = store::pictureFilePath(name);
        if (!path.isEmpty())
            QFile::remove(path);
    }
    rescroll(pictures);
}

void TFTP_Form::downloadRecordPicture(Page page, const char* procedure)
{
    // Any page other than Divers reads the Equipment table.
    store::Table& table = page == Page::Divers ? m_data.Divers_Table : m_data.Equipment_Table;
    // The trace scope carries the caller's procedure name for the time of the download.
    TraceScope trace{QString::fromLatin1(procedure)};
    m_pictures->downloadPicture(table[fld::Picture].asString(), table[fld::OwnerName].asString(),
                                table[fld::OwnerEmail].asString());
    rescroll(table);
    m_window.showPage(page);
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
    // Both log pages' download buttons are hidden before the list download starts.
    for (PageButton which : {PageButton::DivePicturesDownload, PageButton::OthersDivePicturesDownload})
        if (QPushButton* button = m_window.pageButton(which))
            button->setVisible(false);
    m_pictures->downloadPictureList(entry[fld::Pictures].asString(), entry[fld::OwnerName].asString(),
                                    entry[fld::OwnerEmail].asString(), [this, page] {
                                        m_window.showPage(page);
                                        rescroll(m_data.DiveLog_Table);
                                        rescroll(m_data.OthersLog_Table);
                                    });
    m_window.showPage(page);
}

void TFTP_Form::sendDebugData()
{
    // The internet switch is turned on even when debug mode is off and nothing is sent.
    config().enableInternet = true;
    m_window.setNetworkFunctionsVisible(true);
    if (newsCheckHook)
        newsCheckHook();
    if (!appState().debugMode)
        return;

    ui().setStatus(QStringLiteral("Sending Debug data to the ZAF server."));
    store::Table& trace = m_data.ZAF_Debug_Table;
    const QString file = dataDirectory() + QStringLiteral("ZAF_Debug.DB");
    const QString copy = dataDirectory() + QStringLiteral("ZAF_Debug.tmp");
    try {
        // The trace table is closed so its file can be copied; a database error on closing or
        // reopening is ignored.
        trace.close();
    } catch (const store::DatabaseError&) {
    }
    // Any older copy is removed first so the copy starts fresh.
    QFile::remove(copy);
    QFile::copy(file, copy);
    try {
        trace.open();
    } catch (const store::DatabaseError&) {
    }
    // The copy is uploaded, not the live file, which is open again by now.
    server::uploadDebugData(*m_session, copy, config().userName, config().userEmail, debugFeedbackHook);

    // Sending ends debug mode: the flag is stored with the data, the debug menu is hidden and FTP
    // tracing stops.
    appState().debugMode = false;
    m_data.Commit_Changes();
    m_window.setDebugMenuVisible(false);
    m_session->client().setReportLevel(server::FtpReportLevel::None);
    ui().setStatus(QStringLiteral("Debugging Mode disabled."));
}

bool TFTP_Form::eventFilter(QObject* watched, QEvent* event)
{
    // The double click on the left panel is consumed and runs through runCommand; all other events
    // pass on.
    if (event->type() == QEvent::MouseButtonDblClick && watched == &m_window.leftPanel()) {
        m_window.runCommand([this] { sendDebugData(); });
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// --- the progress bar: a transfer is a long operation of the window (joining the one of a
// synchronization that uploads pictures)

void TFTP_Form::beginTransfer()
{
    // A begin while one is open keeps that operation, so nested transfers share one progress bar.
    if (!m_transfer)
        m_transfer.emplace(m_window);
}

void TFTP_Form::showProgress(qint64 done, qint64 total)
{
    beginTransfer(); // a packet without a start still shows in a scope of its own
    m_transfer->setCount(done, total);
}

void TFTP_Form::hideProgress()
{
    // Destroying the LongOperation ends the window's long operation.
    m_transfer.reset();
}

// --- what the update commands ask of the window

bool TFTP_Form::updateCheckMustWait() const
{
    // The help window holds the check only when it shows the help on the sample data.
    return windowShowing("TConfiguration_form") || (appState().sampleDataRequested && windowShowing("THelpForm"));
}

void TFTP_Form::setServerMenusEnabled(bool enabled, bool withWeb)
{
    m_window.setMenuEnabled(WindowMenu::Server, enabled);
    // The Web menu changes only when withWeb is true.
    if (withWeb)
        m_window.setMenuEnabled(WindowMenu::Web, enabled);
}

void TFTP_Form::setPageControlEnabled(bool enabled)
{
    m_window.setPageControlEnabled(enabled);
}

void TFTP_Form::showStartPage()
{
    m_window.showPage(Page::ZafMain);
}

void TFTP_Form::postPendingEdits()
{
    m_window.saveChanges();
}

void TFTP_Form::saveConfiguration()
{
    m_window.saveConfiguration();
}

void TFTP_Form::closeHelpWindow()
{
    if (m_data.closeHelpHook)
        m_data.closeHelpHook();
}

void TFTP_Form::runBackup()
{
    // The backup runs only when its action is enabled.
    if (QAction& backup = m_window.command(WindowCommand::BackupData); backup.isEnabled())
        backup.trigger();
}

void TFTP_Form::prepareToClose()
{
    m_window.prepareToClose();
}

void TFTP_Form::endProgram()
{
    m_window.endProgram();
}

} // namespace zaf::gui
