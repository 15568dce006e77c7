#pragma once

#include "core/config_file.h"
#include "core/view_state.h"
#include "ui/application/qt_ui.h"
#include "ui/application/window_services.h"
#include "ui/main_window/single_instance.h"

#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <QPixmap>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QToolBar;
class QPlainTextEdit;
class QUrl;

namespace zaf::store {
class TData_Form;
class Table;
}

namespace zaf::gui {

class DiveLogPage;
class DiversPage;
class ErrorHandler;
class FeatureList;

/// Settles a table's pending change before the window posts it: drops a new record nobody
/// typed into; true when a change is left to post.
bool needsPost(store::Table& table);
class OthersLogPage;
class RecordPage;
class DateTimePicker;
class TMenu_Editor;

/// The main window: menus, toolbar, the thirteen pages with their picker, the status line
/// with its progress bar and Cancel button, the timers, and the start-up and shutdown steps.
/// It is the program's `Ui` (through QtUi), its view state and the services its features use.
class TMain : public QMainWindow, public ViewState, public WindowServices {
    Q_OBJECT
public:
    /// The window's title, and the name of the lock that refuses a second copy.
    static QString title();

    /// Runs the creation steps (FormCreate) for the given command-line debug switches.
    explicit TMain(QWidget* parent = nullptr);
    ~TMain() override;

    /// The data module, created after the window; null until then. The record pages are
    /// made over it here; setting null (before the data module goes) takes them down again.
    void setDataForm(store::TData_Form* form);
    store::TData_Form* dataForm() const { return m_data; }
    /// Where errors caught during shutdown go (the application's handler).
    void setErrorHandler(ErrorHandler* handler) { m_errorHandler = handler; }
    /// The features of the run, told of logout, close and shutdown; null: none.
    void setFeatures(FeatureList* features) { m_features = features; }
    /// The login window shown at the first display and by "&Login as new Diver".
    void setLoginWindow(QWidget* login) { m_login = login; }
    /// The configuration window opened by "&Configure" and "Configure ZAF".
    void setConfigurationWindow(QWidget* configuration) { m_configuration = configuration; }

    // --- start-up and shutdown
    void FormCreate();
    /// The first display's steps; false when this copy is refused and must end.
    bool FormShow();
    void FormClose();
    void Prepare_to_close();
    void prepareToClose() override { Prepare_to_close(); }
    /// Loads the record for the configuration's user name and applies the window placement;
    /// true when it was a record of the current format.
    bool read_cfg();
    /// Applies the record in force: window placement, caption colour, screen layout.
    void applyConfiguration() override;
    /// The size of the screen the window must stay on.
    static ScreenSize screenSize();
    /// Stores the record with the current window placement.
    void write_cfg();
    void saveConfiguration() override { write_cfg(); }

    // --- the cancel flag and the pause
    void CancelButtonClick();
    void wait(int milliseconds) override;

    // --- window services
    QWidget& window() override { return *this; }
    QAction& command(WindowCommand command) override;
    QTimer& timer(WindowTimer timer) override;
    void setMenuEnabled(WindowMenu menu, bool enabled) override;
    QPushButton* pageButton(PageButton button) override;
    void setPageControlEnabled(bool enabled) override;
    void runCommand(const std::function<void()>& command) override;
    void endProgram() override { terminate(); }

    // --- commands of this window
    void saveChanges() override;
    void loginAsNewDiver();
    void showConfiguration() override;
    /// Shows the login window (its show steps disable this window until a diver logs in).
    void showLogin() override;
    void setNetworkFunctionsVisible(bool visible) override;
    bool networkFunctionsVisible() const override;
    /// Shows or hides the "Debug" menu (the About box's debug password shows it).
    void setDebugMenuVisible(bool visible) override;
    /// Shows a page and puts its caption into the picker.
    void showPage(Page page) override;
    void installPage(Page page, QWidget* content) override;
    void setDiveComputerFetch(std::function<bool(const QString&, const QString&)> fetch) override
    {
        m_diveComputerFetch = std::move(fetch);
    }
    void setRecordDownload(RecordDownload download) override { m_recordDownload = std::move(download); }

    /// One tick of the shutdown watchdog (`Timer7`).
    void Timer7Timer();
    bool watchdogRunning() const { return m_timer7.isActive(); }

    // --- view state
    Page currentPage() const override;
    bool pageControlEnabled() const override;
    void requestFocus(Page page, const QString& fieldName) override;
    QString depthUnitCaption() const override;
    QString diverDepthUnitCaption() const override;
    void setUnitCaptions(Page page, const UnitCaptions& captions) override;
    void setDiverUnitCaptions(const QString& depth, const QString& weight) override;
    SurfaceIntervalBoxes surfaceIntervalBoxes(Page page) const override;
    void setSurfaceIntervalBoxes(Page page, const SurfaceIntervalBoxes& boxes) override;
    void showGasMixturePage() override;
    std::optional<double> pickDateTime(double current) override;
    void setNavigatorButtons(Page page, unsigned buttons) override;
    void setControlShown(Page page, PageControl control, bool shown) override;
    void setPageShaded(Page page, bool shaded) override;
    bool showPicture(Page page, const QString& filePath) override;
    void setPictureAction(Page page, PictureAction action) override;
    void refreshCertifications() override;
    void redrawProfile() override;
    void resetPageScroll(Page page) override;
    void resetOthersPictureScroll() override;

    // --- pages
    /// The record page shown on `page`; null for the tool pages without a table.
    RecordPage* recordPage(Page page) const;
    /// The page change rule: saves and checks pending edits, keeps the current picture and
    /// prepares the page now shown. Runs after every change of the shown page.
    void PageControl1Change();
    /// A toolbar button: shows its page, or toggles the table view of a record page that
    /// already shows.
    void toolBarPage(Page page);
    /// Applies one of the twelve screen layouts, shows the Dive Log page and sizes the window.
    void applyScreenLayout(int layout) override;
    /// The layout last applied.
    int appliedScreenLayout() const { return m_layout; }
    /// Sizes the window so the Dive Log page, and the diver's record, just hold their fields.
    void fitToDiveLogPage();
    /// Reads the background pictures of the program directory's `backgrounds` folder.
    void loadBackgrounds();
    /// Colours every caption of the record pages.
    void setCaptionColour(const QColor& colour) override;
    /// Copy Record of the Dive Log page (`fromDivePage`) or of the Others' Logs page.
    void Button20Click(bool fromDivePage);

    /// The Ui of this window (message boxes parented here, the status line).
    QtUi& windowUi() { return m_qtUi; }
    /// The text of the status line's panel.
    QString statusText() const;
    QWidget& leftPanel() override;

    /// What the window asks of the system; tests put in their own.
    struct SystemActions {
        /// Ends the message loop; by default the application exits.
        std::function<void()> terminate;
        /// Ends the process at once (the watchdog's last stage); by default _Exit.
        std::function<void()> destroy;
        /// The system's "open" action for web and mail addresses; true when something took it.
        std::function<bool(const QUrl&)> openUrl;
    } system;

    bool openAddress(const QString& address) override;
    /// A web link command: opens `address` when the server can be reached or the diver says
    /// the computer is online; otherwise shows `offlineText`.
    void openWebLink(const QString& address, const QString& offlineText);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildPages();
    void buildStatusLine();
    void buildTimers();
    void loadLogos();
    void fillDiveComputerSelector();
    void buildRecordPages();
    void releaseRecordPages();
    void fitOnce();
    /// Puts the window's frame, title bar included, at the configuration's position.
    void placeFrame();
    void buildStartPage();
    void wireRecordPage(RecordPage* page);
    void connectEditCommands();
    void connectHelpLinks();
    void openDropDownListEditor();
    /// "&Backup Data" and "&Restore Data" as long operations.
    void backupData();
    void restoreData();
    // The long-operation scope's display.
    int beginOperation() override;
    void showOperationText(const QString& text) override;
    void showOperationCount(int level, qint64 done, qint64 total) override;
    void endOperation(int level) override;
    bool postEquipment();
    bool postPictures();
    void keepCurrentPicture(Page page);
    void preparePage(Page page);
    void postPending(std::initializer_list<store::Table*> tables);
    void terminate();

    store::TData_Form* m_data = nullptr;
    ErrorHandler* m_errorHandler = nullptr;
    FeatureList* m_features = nullptr;
    std::function<bool(const QString&, const QString&)> m_diveComputerFetch;
    RecordDownload m_recordDownload;
    QAction* m_commands[kWindowCommandCount] = {};
    int m_operationDepth = 0;
    static constexpr int kNoCount = 1 << 30;
    int m_countLevel = kNoCount; ///< the scope whose count the bar shows
    QWidget* m_login = nullptr;
    QWidget* m_configuration = nullptr;
    QtUi m_qtUi;
    SingleInstance m_instance;

    QTabWidget* m_pages = nullptr;
    QComboBox* m_pagePicker = nullptr;
    QComboBox* m_diveComputer = nullptr;
    QPushButton* m_screenSaverButton = nullptr;
    QLabel* m_logos[2] = {nullptr, nullptr};
    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_cancel = nullptr;
    QMenu* m_goToMenu = nullptr; ///< opened by the top bar's "&Go To" button
    QMenu* m_serverMenu = nullptr;
    QMenu* m_webMenu = nullptr;
    QMenu* m_debugMenu = nullptr;
    QToolBar* m_toolBar = nullptr;
    QWidget* m_topBar = nullptr;
    QLabel* m_leftPanel = nullptr;
    QLabel* m_pageIcon = nullptr;
    RecordPage* m_recordPages[13] = {};
    DiveLogPage* m_diveLogPage = nullptr;
    OthersLogPage* m_othersLogPage = nullptr;
    DiversPage* m_diversPage = nullptr;
    DateTimePicker* m_picker = nullptr;
    std::unique_ptr<TMenu_Editor> m_menuEditor;
    QPixmap m_backgrounds[13];
    int m_layout = 0;
    QPoint m_placement{-1, -1}; ///< the configuration's window position last applied
    bool m_inPageChange = false;

    QTimer m_timer1, m_timer2, m_timer3, m_timer4, m_timer5, m_timer6, m_timer7;
    bool m_shown = false;
    bool m_closing = false;
    QString m_logoTargets[2];
};

} // namespace zaf::gui
