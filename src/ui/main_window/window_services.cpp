// What the main window offers its features: commands, timers, menus and page buttons by
// name, and the display of a long operation.
#include "ui/main_window/main_window.h"

#include "core/cancel_flag.h"
#include "core/ui.h"
#include "ui/application/application.h"
#include "ui/application/error_handler.h"
#include "ui/pages/record_page.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

namespace zaf::gui {

QAction& TMain::command(WindowCommand command)
{
    // Indexes the action table by the enum's value, so every WindowCommand needs an action in its
    // slot.
    return *m_commands[int(command)];
}

QTimer& TMain::timer(WindowTimer timer)
{
    switch (timer) {
    case WindowTimer::Timer2: return m_timer2;
    case WindowTimer::Timer3: return m_timer3;
    case WindowTimer::Timer4: return m_timer4;
    case WindowTimer::Timer5: return m_timer5;
    }
    // A value outside the four cases falls back to Timer2.
    return m_timer2;
}

void TMain::setMenuEnabled(WindowMenu menu, bool enabled)
{
    (menu == WindowMenu::Server ? m_serverMenu : m_webMenu)->setEnabled(enabled);
}

QPushButton* TMain::pageButton(PageButton button)
{
    const auto onPage = [this](Page page, const char* name) -> QPushButton* {
        RecordPage* record = recordPage(page);
        // Finds the button by object name among the page's children, so the same name ("Button32")
        // means a different button on each dive page; null when the page is not built.
        return record ? record->findChild<QPushButton*>(QLatin1String(name)) : nullptr;
    };
    switch (button) {
    case PageButton::PicturesPageDownload: return onPage(Page::Pictures, "Button26");
    case PageButton::DiverPictureDownload: return onPage(Page::Divers, "Button38");
    case PageButton::EquipmentPictureDownload: return onPage(Page::Equipment, "Button47");
    case PageButton::DivePicturesDownload: return onPage(Page::DiveLog, "Button32");
    case PageButton::OthersDivePicturesDownload: return onPage(Page::OthersLogs, "Button32");
    case PageButton::GetDives: return onPage(Page::Divers, "GetDivesButton");
    }
    return nullptr;
}

QWidget& TMain::leftPanel()
{
    return *m_leftPanel;
}

void TMain::installPage(Page page, QWidget* content)
{
    QWidget* sheet = m_pages->widget(int(page));
    // The page's sheet must already have a layout.
    content->setParent(sheet);
    sheet->layout()->addWidget(content);
}

void TMain::setPageControlEnabled(bool enabled)
{
    m_pages->setEnabled(enabled);
}

void TMain::runCommand(const std::function<void()>& command)
{
    try {
        command();
    } catch (...) {
        // Without a handler, the error is dropped.
        if (m_errorHandler)
            handleCurrentException(*m_errorHandler);
    }
}

// --- the long-operation scope

int TMain::beginOperation()
{
    // Counts nested scopes, and only the outermost one sets up the display. Each call returns the
    // depth before its own: 0, then 1, then 2; that level goes to showOperationCount and
    // endOperation.
    if (m_operationDepth++ > 0)
        return m_operationDepth - 1;
    setCancel(false);
    m_progress->setRange(0, 0); // busy until the work tells a count
    m_progress->show();
    m_cancel->show();
    ui().setBusyCursor(true);
    // Lets the bar, the cancel button and the cursor show before the work holds the loop.
    ui().processEvents();
    return 0;
}

void TMain::showOperationText(const QString& text)
{
    ui().setStatus(text);
    ui().processEvents();
}

void TMain::showOperationCount(int level, qint64 done, qint64 total)
{
    // The shallowest level that reports counts keeps the bar: once level 0 reports, level 1's
    // counts are ignored until endOperation(0) lets go.
    if (level > m_countLevel)
        return;
    m_countLevel = level;
    if (total <= 0) {
        m_progress->setRange(0, 0);
    } else {
        // The bar counts in ints; byte counts of large files are shown in kilobytes.
        const int scale = total > (qint64(1) << 30) ? 1024 : 1;
        m_progress->setRange(0, int(total / scale));
        m_progress->setValue(int(qBound<qint64>(0, done, total) / scale));
    }
    ui().processEvents();
}

void TMain::endOperation(int level)
{
    if (level == m_countLevel)
        m_countLevel = kNoCount;
    // Extra calls at depth 0 do nothing, and only the last matching call hides the bar.
    if (m_operationDepth == 0 || --m_operationDepth > 0)
        return;
    m_progress->hide();
    m_cancel->hide();
    ui().setBusyCursor(false);
}

} // namespace zaf::gui
