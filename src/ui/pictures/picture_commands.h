#pragma once

#include <QString>
#include <optional>

namespace zaf::store {
class TData_Form;
class Table;
}

namespace zaf::gui {

/// One more than the greatest `AutoInc` of all picture records, whoever owns them; 1 for
/// none. Asked of the table's file in one pass; no cursor moves.
int nextPictureNumber(store::Table& pictures);

/// "Add Picture", the part every page shares: a new picture record of the logged-in diver
/// numbered by nextPictureNumber, filled from a JPEG file the diver chooses. When the choice
/// is cancelled or the file refused, the record goes again and nothing is returned; else the
/// picture table stays on the new record and its `FileName` is returned.
std::optional<QString> addPicture(store::TData_Form& data);

/// "Load from File" into the current picture record: refused (with the message) for a record
/// of another owner; a cancelled choice, a bitmap or a file that is no JPEG picture change
/// nothing. True when the picture was stored.
bool loadPictureFromFile(store::TData_Form& data);

/// Makes the picture record of `fileName` the current one; false when there is none.
bool showPictureRecord(store::TData_Form& data, const QString& fileName);

/// Deletes the current picture record (its file goes with it, by the table's rule).
void deleteCurrentPicture(store::TData_Form& data);

/// Deletes the picture of `fileName`: its record when there is one, else the file alone,
/// and never a file outside the pictures directory.
void deletePicture(store::TData_Form& data, const QString& fileName);

// Attaching a picture just added to the record of the page it was added on. Each asks the
// diver for the picture's title and fills the picture's description from the record.

/// Adds the picture as a line of the shown dive's `Pictures` and describes it by the dive.
void attachToDive(store::TData_Form& data, const QString& fileName);
/// Makes it the shown diver's picture; a diver without a date of birth gets today's.
void attachToDiver(store::TData_Form& data, const QString& fileName);
/// Makes it the shown piece of equipment's picture.
void attachToEquipment(store::TData_Form& data, const QString& fileName);
/// Makes it one of the shown dive site's pictures: it names the site and its location.
void attachToDiveSite(store::TData_Form& data, const QString& fileName);
/// Makes it one of the shown trip's pictures: it names the trip's location, and the trip
/// number where a site's name would be.
void attachToTrip(store::TData_Form& data, const QString& fileName);

} // namespace zaf::gui
