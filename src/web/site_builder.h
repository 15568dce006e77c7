#pragma once

#include "core/program_error.h"
#include "web/site_record.h"

#include <QString>
#include <functional>

namespace zaf {
class Progress;
}
namespace zaf::store {
class TData_Form;
}

namespace zaf::web {

/// A page or the site directory could not be written, or a template is missing.
class SiteError : public ProgramError {
public:
    using ProgramError::ProgramError;
};

/// What building the site needs from outside the store.
struct SiteHooks {
    /// Sends the diver's changed records to the server (the diver record is not there yet).
    std::function<void()> sendRecords;
    /// Fetches the program's updates, the templates among them; true when that worked.
    std::function<bool()> downloadUpdates;
    /// The web address the footer of every page links to.
    QString vendorAddress;
};

/// How building the site ended.
enum class SiteOutcome {
    Created,         ///< every page written
    NoDiverRecord,   ///< the logged-in diver has no diver record (told)
    Incomplete,      ///< the diver record or the sharing switches are not ready (told)
    UpdatesFailed,   ///< a template was missing and the update download failed
    Cancelled,       ///< the diver pressed Cancel; the pages written so far stay
};

inline const QString kNoDiverRecordMessage =
    QStringLiteral("Your diver record does not match you login name.  Please fix it before creating a web site.");
inline const QString kIncompleteMessage =
    QStringLiteral("Before you can create a web site,  your diver record must be completely filled out.  You must be "
                   "sharing records and pictures in the configure screen.  You must also do a Quick Synchronization "
                   "with Server.  Complete these tasks then try again.");
inline const QString kTemplatesQuestion =
    QStringLiteral("In order for this function to operate ZAF needs to connect to the internet and download some "
                   "updates.  Download them now?");

/// Makes the logged-in diver's web site in `HTML/X/N_E/` from the templates: the checks of
/// the diver record, then a page per dive, a page per trip, the index page and the gallery
/// pages, with the progress told and Cancel heard between pages. Throws SiteError when a
/// page cannot be written or a template is missing.
SiteOutcome buildWebSite(store::TData_Form& data, const SiteHooks& hooks, Progress& progress);

/// Whether a diver record is complete enough for a site and the sharing switches are on.
bool diverRecordComplete(const SiteRecord& diver);

} // namespace zaf::web
