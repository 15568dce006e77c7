#pragma once

#include <QString>
#include <functional>

namespace zaf::store {
class TData_Form;
class Table;
} // namespace zaf::store

namespace zaf::divecomputer {

// How dive computer records and dive log entries find and fill each other.

/// "Create Dive Log": appends a dive log entry numbered after the diver's dives and fills
/// it from the current DiveComputer record. False when no entry could be made.
bool Button5Click(store::TData_Form& data);

/// Copies the current DiveComputer record into the current entry of `dive` (the own log),
/// then shows the entry and derives its times and gas figures.
void update_divelog_from_divecomputer(store::TData_Form& data, store::Table& dive);

/// A double click on a DiveComputer record: shows the dive made from it (own log, then the
/// others' log), or offers to link it to a dive or to make one.
void DBGrid2DblClick(store::TData_Form& data);

/// Fetches a DiveComputer record (by DiveStamp and owner) from the server into the local
/// table; false when it could not. Unset: the server cannot be reached.
using ServerFetch = std::function<bool(const QString& diveStamp, const QString& owner)>;

/// "Graph" on the Dive Log page (`dive` the own log) or on the Others' Logs page: shows the
/// DiveComputer record of the shown dive, or offers to fetch it from the server.
/// `resetSearch` puts the server search box back afterwards.
void showDiveProfile(store::TData_Form& data, store::Table& dive, const ServerFetch& fetch,
                     const std::function<void()>& resetSearch = {});

/// The "Computer" box: lists only that model's records and makes it the configured
/// computer; " None" lists every record.
void filterByComputer(store::TData_Form& data, const QString& modelName);
/// The "Port" box: makes `portName` the configured port.
void choosePort(const QString& portName);

/// What the diver is told when the server cannot give a missing record.
QString serverUnreachableMessage();

} // namespace zaf::divecomputer
