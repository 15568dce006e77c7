#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <functional>

namespace zaf::store {
class TData_Form;
}

namespace zaf::gui {

/// One dive log entry as a report prints it: each field's text as the field shows it.
struct PrintedDive {
    QHash<QString, QString> values; ///< by field name

    QString text(const QString& field) const { return values.value(field); }
};

/// Every entry of the diver's own log (the log's login filter), in key order, read through a
/// cursor of its own: the Dive Log page stays on its entry. `print` returns false to stop.
void forEachOwnDive(store::TData_Form& data, const std::function<bool(const PrintedDive&)>& print);
/// How many entries the own log holds.
int ownDiveCount(store::TData_Form& data);

/// The picture of the logged-in diver's own record, as the Divers page shows it; null
/// without one.
QImage ownDiverPicture(store::TData_Form& data);

} // namespace zaf::gui
