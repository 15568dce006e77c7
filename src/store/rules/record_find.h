#pragma once

#include <QString>

namespace zaf::store {

class TData_Form;

/// The table a search stopped on, whose page is to show; None when nothing was found (or
/// the diver gave no text).
enum class FoundIn { None, OwnLog, OthersLog, DiveSites };

/// "Find" and "Find Next" over the diver's own log, the other divers' logs and the dive
/// sites, in that order. The search text lives as long as this object (the whole run); a
/// match is simply where the table's cursor stands, so the page shows it, and the next
/// search goes on from there. Each table is asked with one statement, never walked.
class RecordFind {
public:
    /// "&Find": a new search from the first record of every table.
    FoundIn find(TData_Form& data);
    /// "Find &Next": on from one record past the last match; asks for the text when there
    /// is none yet, and says so when nothing matches.
    FoundIn findNext(TData_Form& data);
    const QString& searchText() const { return m_text; }

private:
    /// Moves the three tables to where this search starts.
    void position(TData_Form& data);
    FoundIn search(TData_Form& data);

    QString m_text;
};

} // namespace zaf::store
