#pragma once

#include "core/progress.h"
#include "core/view_state.h"
#include "ui/application/record_request.h"
#include "ui/application/window_commands.h"

#include <QString>
#include <functional>

class QAction;
class QColor;
class QObject;
class QPushButton;
class QTimer;
class QWidget;

namespace zaf::gui {

/// All a feature room may use of the main window: its commands, timers and menus, the pages
/// and the page change, the configuration and login windows, the network switch, the pause
/// and the long-operation scope. The main window implements it; feature rooms never reach
/// into the window's widgets.
class WindowServices {
public:
    virtual ~WindowServices() = default;

    /// The window itself, as the parent of a feature's dialogs.
    virtual QWidget& window() = 0;
    /// The menu item of a command (it starts disabled until someone takes it up).
    virtual QAction& command(WindowCommand command) = 0;
    virtual QTimer& timer(WindowTimer timer) = 0;
    virtual void setMenuEnabled(WindowMenu menu, bool enabled) = 0;
    /// The picture at the window's left edge ("LeftPanel").
    virtual QWidget& leftPanel() = 0;
    /// A button of a record page; null while the pages are not built.
    virtual QPushButton* pageButton(PageButton button) = 0;

    /// Shows a page (the page change rule runs, also for the page already shown).
    virtual void showPage(Page page) = 0;
    /// Places a feature's widget as the whole content of a page that has no record page of
    /// its own (Search, Message Board); the page owns it from then on.
    virtual void installPage(Page page, QWidget* content) = 0;
    /// How "Graph" fetches the dive computer record (by dive stamp and owner) of a dive when
    /// this computer does not hold it; true when it could be fetched. Unset: it cannot.
    virtual void setDiveComputerFetch(std::function<bool(const QString& diveStamp, const QString& owner)> fetch) = 0;
    /// How the record pages fetch a record they name but this computer does not hold (the
    /// offer after a double click on a link). Unset: a link only looks among the local records.
    virtual void setRecordDownload(RecordDownload download) = 0;
    virtual void setPageControlEnabled(bool enabled) = 0;
    virtual void showConfiguration() = 0;
    virtual void showLogin() = 0;
    /// Posts every pending edit of the record pages ("&Save Changes").
    virtual void saveChanges() = 0;
    /// Stores the settings record with the window's placement.
    virtual void saveConfiguration() = 0;
    virtual void applyConfiguration() = 0;
    virtual void applyScreenLayout(int layout) = 0;
    virtual void setCaptionColour(const QColor& colour) = 0;
    /// The server menu, the Web menu and the Search and Message Board pages.
    virtual void setNetworkFunctionsVisible(bool visible) = 0;
    virtual bool networkFunctionsVisible() const = 0;
    virtual void setDebugMenuVisible(bool visible) = 0;
    /// Hands a web or mail address to the system; false (the diver told) when nothing took it.
    virtual bool openAddress(const QString& address) = 0;
    /// The shutdown steps before the program ends on its own (an upgrade).
    virtual void prepareToClose() = 0;
    /// Ends the message loop.
    virtual void endProgram() = 0;

    /// A pause of `milliseconds` that keeps the window alive and ends early on Cancel.
    virtual void wait(int milliseconds) = 0;
    /// Runs a command; what it throws goes to the application's error handler.
    virtual void runCommand(const std::function<void()>& command) = 0;

    /// Enables a command's menu item and runs `run` (through runCommand) when it is chosen,
    /// for as long as `owner` lives.
    void takeCommand(WindowCommand command, QObject* owner, std::function<void()> run);
    /// Work below the window handed over to run as a long operation of this window.
    LongWork asLongOperation();

protected:
    friend class LongOperation;
    // What a long operation shows. The outermost scope begins and ends it; nested ones join,
    // and a count is shown from the outermost scope that tells one (a synchronization's
    // record count is not replaced by the bytes of each picture it uploads).
    /// Returns the nesting level of the new scope, 0 for the outermost.
    virtual int beginOperation() = 0;
    virtual void showOperationText(const QString& text) = 0;
    virtual void showOperationCount(int level, qint64 done, qint64 total) = 0;
    virtual void endOperation(int level) = 0;
};

/// A long operation of the window (a download, an import, a synchronization, a transfer, a
/// backup or restore) for as long as this object lives: the Cancel button and the progress
/// bar show, the cursor is busy and the cancel flag starts cleared. A scope opened inside
/// another joins it: the outer one's end alone puts the window back.
class LongOperation : public Progress {
public:
    explicit LongOperation(WindowServices& window, const QString& text = {});
    ~LongOperation() override;
    LongOperation(const LongOperation&) = delete;
    LongOperation& operator=(const LongOperation&) = delete;

    void setText(const QString& text) override;
    void setCount(qint64 done, qint64 total) override;
    /// Whether the diver pressed Cancel (or the program is closing).
    bool cancelled() const;

private:
    WindowServices& m_window;
    int m_level;
};

} // namespace zaf::gui
