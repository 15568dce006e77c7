#pragma once

#include <QString>
#include <QVariantList>
#include <functional>

namespace zaf::store {
class Field;
class TData_Form;
class Table;
}

namespace zaf::server {

class ServerSession;

/// What a copy from the server needs.
struct CopyContext {
    ServerSession& session;
    store::TData_Form& data;
    /// A pause that keeps the window alive, so the diver can read why a record was not
    /// kept; unset: no pause.
    std::function<void(int milliseconds)> wait;
};

/// What to do with a local record that has the key of a server row.
enum class CopyMode {
    KeepNewer, ///< replaced only when the server's row was changed later
    Replace,   ///< replaced whatever its stamp (the diver chose the server's version)
};

/// What one copy did.
struct CopyOutcome {
    bool reached = false;  ///< the server answered the statement
    int rows = 0;          ///< rows the server gave
    int stored = 0;        ///< rows stored as new local records
    int overwritten = 0;   ///< of those, rows that replaced an older local record
    int keptLocal = 0;     ///< rows not stored: the local record is as new or newer
    int notShared = 0;     ///< rows not stored: their owner does not share them
    int madePrivate = 0;   ///< diver records stored without their personal data
    /// The primary key of the last row stored or kept, to show it; empty when none.
    QVariantList lastKey;
};

/// `copy_server_record`: fetches the rows of `statement` and stores each in `target` (a
/// table of the data module, so its record rules run) as another diver's record: it keeps
/// the server's stamp and reads as not sent, so it never goes back. A local record with
/// the same key stays unless the server's row is newer (or `mode` says Replace). A row of
/// another diver that the owner does not share is not kept; a diver record then keeps only
/// its name, e-mail address and place, the phone numbers and address reading "Private".
/// All rows are stored in one bulk write: a copy that fails half-way stores nothing.
/// "Could not connect to server." when the server cannot be reached.
CopyOutcome copy_server_record(CopyContext& context, const QString& statement, store::Table& target,
                               CopyMode mode = CopyMode::KeepNewer);

/// The local value of a server column's text for `field` of `table`: dates and times read
/// as the server writes them, numbers with a decimal point, logicals 1 true and anything
/// else false, file names with backslashes as the local records hold them.
QVariant valueFromServer(const store::Field& field, const QString& table, const QString& text);

/// The leading fields of `table`'s primary key made from a server row's columns by name, up
/// to the first key field the row lacks.
QVariantList primaryKeyOf(store::Table& table, const QStringList& columns, const QStringList& row);

} // namespace zaf::server
