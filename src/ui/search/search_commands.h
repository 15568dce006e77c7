#pragma once

#include "ui/application/record_request.h"
#include "ui/application/window_feature.h"

#include <QObject>
#include "server/server_statements.h"

#include <QString>

namespace zaf::server {
struct AccountCheckContext;
struct CopyContext;
}
namespace zaf::store {
class TData_Form;
}

namespace zaf::gui {

class SearchPage;
class TConfiguration_form;
class WindowServices;

/// The Search page's commands: the advanced and simple searches on the server, the copy of
/// a result row into the local tables with its page shown (a double click), "Download all
/// listed", and the offer to fetch a record a page names but the diver does not have.
class SearchFeature : public QObject, public WindowFeature {
public:
    /// Works on the session of `server`, after its account check; `configuration` (may be
    /// null) gets the sample-data offer of its "OK".
    SearchFeature(WindowServices& window, store::TData_Form& data, server::AccountCheckContext& server,
                  TConfiguration_form* configuration = nullptr);
    ~SearchFeature() override;

    SearchPage& page() { return *m_page; }

    /// "Find" (`Button4Click`): the advanced search.
    void Button4Click();
    /// "Search Logs" (`Button17Click`).
    void Button17Click();
    /// "Search Travel" (`Button46Click`).
    void Button46Click();
    /// The double click on a result row (`strGridDblClick`): copies the row's record when
    /// it is not stored here yet and, when `show`, shows it on its page. True when the
    /// record is here afterwards.
    bool strGridDblClick(bool show = true);
    /// "Download all listed" (`Button33Click`): copies every listed row, with the progress
    /// and Cancel of a long operation; the page of the last one shows.
    void Button33Click();
    /// The offer a page makes for a name that has no local record: asks "No local data found
    /// on this <noun>.  Would you like to download the data from the server now?" and, on
    /// Yes, searches the request's table with its fields and values and copies the first
    /// result. The Search page is left empty and the page change rule runs, whatever the
    /// answer. True when something was copied.
    bool offerDownload(const RecordRequest& request);
    /// "Get Dives" on the Divers page: searches the server for the shown diver's shared
    /// dives (at most 500) and shows them on the Search page.
    void getDives();

    /// "Graph"'s fetch of a dive computer record this computer does not hold; shows it on
    /// its page. False when the server could not be reached.
    bool fetchDiveComputerRecord(const QString& diveStamp, const QString& owner);
    /// The configuration window's offer: when the log and the others' logs hold one entry
    /// or none, shows the help on sample data, asks "Would you like to download some sample
    /// data from the server?" and on Yes shows the help on the download, copies the sample
    /// diver's dives 1 and 2 and shows the first among others' logs.
    void offerSampleData();

private:
    /// Record sharing must be on to see copied records; otherwise the diver is told and the
    /// configuration window opens.
    bool sharingEnabled();
    /// The simple searches: the text of "Simple Search" in `table`'s statement.
    void simpleSearch(const QString& table, QString (*statement)(const QString& term, const server::Escape& escape));
    /// Runs a search statement into the grid, after the account check.
    void runSearch(const QString& statement);
    /// What a copy needs: the session, the store and the window's pause.
    server::CopyContext copyContext();
    /// Empties the criteria, chooses `table` and fills the criteria with the pairs given.
    void setSearch(const QString& table, const QStringList& fields, const QStringList& values);
    /// Copies the first row of the last search's result; false when it listed nothing.
    bool copyFirstRow(bool show);

    WindowServices& m_window;
    store::TData_Form& m_data;
    server::AccountCheckContext& m_server;
    SearchPage* m_page;
    TConfiguration_form* m_configuration;
};

} // namespace zaf::gui
