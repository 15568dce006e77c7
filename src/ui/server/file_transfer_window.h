#pragma once

#include "core/view_state.h"
#include "server/ftp_session.h"
#include "server/picture_download.h"
#include "server/update_check.h"
#include "server/update_window.h"
#include "ui/application/window_services.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

namespace zaf::store {
class TData_Form;
}

namespace zaf::gui {

class WindowServices;

/// The main window's hidden file transfer window (`TFTP_Form`): the one file transfer
/// session of the run with its progress bar and status line, the picture downloads of the
/// record pages, the update commands of the server menu and the sending of the debug data
/// from the image at the window's left edge.
class TFTP_Form : public QObject, public server::TransferProgress, public server::UpdateWindow {
public:
    TFTP_Form(WindowServices& window, store::TData_Form& data);
    ~TFTP_Form() override;

    server::FtpSession& session() { return *m_session; }
    server::PictureDownload& pictures() { return *m_pictures; }
    server::Updates& updates() { return *m_updates; }

    /// Notes the sending of the debug data in the server's feedback table.
    std::function<void()> debugFeedbackHook;
    /// Turns the news check on after the debug data switched the internet functions on.
    std::function<void()> newsCheckHook;

    /// Connects the "Download Picture(s)" buttons the pages carry; pages made later are
    /// connected by calling it again.
    void connectPictureButtons();

    // The picture buttons.
    void Button26Click();
    void Button38Click();
    void Button47Click();
    /// `fromOthersLogs` for the Others' Logs page's button.
    void Button32Click(bool fromOthersLogs);
    /// The double click on the image at the main window's left edge: sends the trace.
    void sendDebugData();

    // TransferProgress
    void beginTransfer() override;
    void showProgress(qint64 done, qint64 total) override;
    void hideProgress() override;

    // UpdateWindow
    bool updateCheckMustWait() const override;
    void setServerMenusEnabled(bool enabled, bool withWeb) override;
    void setPageControlEnabled(bool enabled) override;
    void showStartPage() override;
    void postPendingEdits() override;
    void saveConfiguration() override;
    void closeHelpWindow() override;
    void runBackup() override;
    void prepareToClose() override;
    void endProgram() override;


protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The picture of the current diver or equipment record.
    void downloadRecordPicture(Page page, const char* procedure);

    WindowServices& m_window;
    store::TData_Form& m_data;
    std::unique_ptr<server::FtpSession> m_session;
    std::unique_ptr<server::PictureDownload> m_pictures;
    std::unique_ptr<server::Updates> m_updates;
    std::optional<LongOperation> m_transfer; ///< while a transfer shows its progress
};

} // namespace zaf::gui
