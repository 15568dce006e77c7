/*
 * Binds the find, go-to and sort commands to FindFeature, whose methods move the current record
 * and bring its page forward. find and findNext leave the search to the stored RecordFind, which
 * keeps its place between calls, and showFound turns its FoundIn result into a page. The go-to
 * methods show the page first and then move the record; sortAllDives checks the typed first number
 * before renumbering under a long operation.
 */
#include "ui/find/find_commands.h"

#include "calc/dive_sort.h"
#include "core/ui.h"
#include "store/rules/data_form.h"
#include "store/rules/own_records.h"
#include "ui/application/window_services.h"

namespace zaf::gui {

FindFeature::FindFeature(WindowServices& window, store::TData_Form& data) : m_window(window), m_data(data)
{
    window.takeCommand(WindowCommand::Find, this, [this] { find(); });
    window.takeCommand(WindowCommand::FindNext, this, [this] { findNext(); });
    window.takeCommand(WindowCommand::YourDiverRecord, this, [this] { showOwnDiverRecord(); });
    window.takeCommand(WindowCommand::YourFirstDive, this, [this] { showOwnDive(false); });
    window.takeCommand(WindowCommand::YourLastDive, this, [this] { showOwnDive(true); });
    window.takeCommand(WindowCommand::YourFirstTripReport, this, [this] { showOwnTrip(false); });
    window.takeCommand(WindowCommand::YourLastTripReport, this, [this] { showOwnTrip(true); });
    window.takeCommand(WindowCommand::SortAllDives, this, [this] { sortAllDives(); });
}

void FindFeature::find()
{
    showFound(m_find.find(m_data));
}

void FindFeature::findNext()
{
    showFound(m_find.findNext(m_data));
}

// None leaves the current page as it is.
void FindFeature::showFound(store::FoundIn found)
{
    switch (found) {
    case store::FoundIn::OwnLog: m_window.showPage(Page::DiveLog); break;
    case store::FoundIn::OthersLog: m_window.showPage(Page::OthersLogs); break;
    case store::FoundIn::DiveSites: m_window.showPage(Page::DiveSites); break;
    case store::FoundIn::None: break;
    }
}

void FindFeature::showOwnDiverRecord()
{
    m_window.showPage(Page::Divers);
    store::moveToOwnDiverRecord(m_data);
}

void FindFeature::showOwnDive(bool last)
{
    m_window.showPage(Page::DiveLog);
    store::Table& log = m_data.DiveLog_Table;
    // A closed log table cannot be positioned, so only the page changes.
    if (!log.isOpen())
        return;
    last ? log.last() : log.first();
}

void FindFeature::showOwnTrip(bool last)
{
    m_window.showPage(Page::TripReport);
    if (last) {
        // Only the search for the last trip runs as a long operation; the first trip is moved to
        // directly.
        LongOperation operation(m_window);
        store::moveToLastOwnTrip(m_data);
    } else {
        store::moveToFirstOwnTrip(m_data);
    }
}

void FindFeature::sortAllDives()
{
    QString answer;
    // Cancelling the input box ends the command without a message.
    if (!ui().inputBox(QStringLiteral("Dive log sort."), QStringLiteral("Enter the first dive number."), answer))
        return;
    bool isNumber = false;
    // Surrounding spaces are allowed, so " 12 " gives 12; "12a" or an empty answer fails the
    // conversion and ends silently.
    const int first = answer.trimmed().toInt(&isNumber);
    if (!isNumber)
        return;
    if (first < calc::kLowestFirstDiveNumber || first > calc::kHighestFirstDiveNumber) {
        ui().message(calc::firstNumberMessage(), MessageKind::Warning);
        return;
    }
    m_window.showPage(Page::DiveLog);
    // Stays empty when calc::sortAllDives returns no result, and then no duplicate message is
    // shown.
    std::optional<calc::DiveSortResult> sorted;
    {
        LongOperation operation(m_window);
        sorted = calc::sortAllDives(m_data, first, operation);
    }
    if (sorted && sorted->duplicates > 0)
        ui().message(calc::duplicateDivesMessage());
}

} // namespace zaf::gui
