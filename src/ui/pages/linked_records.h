#pragma once

#include "store/field_names.h"

#include <QString>
#include <QVector>

namespace zaf::store {
class TData_Form;
}

namespace zaf::gui {

class RecordPage;

// A link field names a record of another table: a diver, a dive site, a dive shop or other
// resource. A double click on it goes to that record's page, so that the diver can look the
// buddy, the site or the shop up without searching for it. When no local record has the
// name, the diver may fetch it from the server, where another diver may have shared it.

/// The tables that link fields name records of.
enum class LinkedTable { Divers, DiveSites, DiveResources };

/// A link field of a page (by table field name) and the table whose record it names.
struct RecordLink {
    store::FieldName field;
    LinkedTable to;
    /// How the offer to fetch a missing record calls it; empty: the linked table's usual noun.
    QString noun = {};
    /// Fields of the page's record whose values, under the same names, narrow the server
    /// search beside the name (the owner of another diver's entry, say).
    QVector<store::FieldName> alsoMatch = {};
};

/// Moves the table to the record whose key is `name` and shows that table's page. Returns
/// false, and leaves the shown page as it is, when the name is blank or no local record has it.
bool showLinkedRecord(store::TData_Form& data, LinkedTable to, const QString& name);

/// Shows the dive of that owner and number: the diver's own dive on the "Dive Log" page,
/// another diver's on "Others' Logs". When neither log holds it, `page` offers to fetch it
/// from the server. Nothing happens when the number is not a number.
void showTripDive(RecordPage& page, store::TData_Form& data, const QString& owner, const QString& diveNumber);

/// A double click on each of the page's link fields goes to the record its text names, or
/// offers to fetch it when internet functions are on; it works on read-only records of other
/// owners too, as looking something up changes nothing here.
void installRecordLinks(RecordPage& page, store::TData_Form& data, const QVector<RecordLink>& links);

/// The page's "Owner" box links to the owner's diver record.
void installOwnerLink(RecordPage& page, store::TData_Form& data);

} // namespace zaf::gui
