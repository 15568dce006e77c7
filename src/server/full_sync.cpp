/*
 * Reconciles each shared table between the local store and the server, one table at a time in the
 * order of `kTables`, stopping early on a Cancel or a lost server. For each table,
 * `Pass::checkTable` first fetches the user's own server rows and compares each with the local
 * record found by key. A row newer on the server replaces the local record or leaves the local one
 * marked unsent, and a row missing locally is deleted on the server or copied here. Local records
 * marked sent that the server no longer holds are then marked unsent. A second step looks up each
 * local copy of another diver's record and replaces it when the server's is newer. One `Pass`
 * object lives for the whole run, so "to All" answers and the outcome counts carry across tables.
 */
#include "server/full_sync.h"

#include "core/cancel_flag.h"
#include "core/config_record.h"
#include "core/day_count.h"
#include "core/diver_file.h"
#include "core/number_format.h"
#include "core/trace.h"
#include "core/ui.h"
#include "server/server_search.h"
#include "server/server_session.h"
#include "server/sql_values.h"
#include "store/engine/table.h"
#include "store/field_names.h"
#include "store/rules/data_form.h"

#include <QSet>

namespace zaf::server {
namespace {

// The status text that `tell` shows, in the progress window when one is given and on the status
// line otherwise.
const QString kProcessing = QStringLiteral("Processing Full Synchronization.");

/// A server row read by column name.
struct Row {
    // Both lists are referenced, not owned: a `Row` is valid only while the `ServerRows` it reads
    // from lives.
    const QStringList& columns;
    const QStringList& values;
    // A column name that is not listed gives -1 from indexOf, and `value(-1)` gives an empty
    // string, so a description never fails on an unlisted name.
    QString operator()(const char* name) const { return values.value(int(columns.indexOf(QLatin1String(name)))); }
};

/// One table as the pass reads it: the columns it lists (the last is LastModified) and how
/// a record of it is named in the questions.
struct SyncTable {
    // Pointer to member: `checkTable` applies it to the data form of the copy context to reach the
    // table.
    store::Table store::TData_Form::*table;
    // Comma-separated, and the last must be LastModified: every step treats the last column as the
    // stamp and all the others as the key that names a row.
    const char* columns;
    QString (*describe)(const Row&);
};

// The order here is the order `verify_Server_Records` reconciles the tables in, and a stop skips
// every table after it.
const SyncTable kTables[] = {
    {&store::TData_Form::Divers_Table,
     "DiverName,Phone_Home,Phone_Work,Email,City,State,Country,OwnerName,OwnerEmail,LastModified",
     [](const Row& r) { return r("OwnerName") + QStringLiteral("'s diver record of ") + r("DiverName"); }},
    {&store::TData_Form::DiveLog_Table,
     "DiverName,DiveNumber,StartTime,EndTime,Location,DiveSite,OwnerName,OwnerEmail,LastModified",
     [](const Row& r) { return r("DiverName") + QStringLiteral("'s dive number ") + r("DiveNumber"); }},
    {&store::TData_Form::DiveSite_Table, "DiveSite,Location,DiveType,OwnerName,OwnerEmail,LastModified",
     [](const Row& r) {
         return r("OwnerName") + QStringLiteral("'s divesite ") + r("DiveSite") + QLatin1Char(' ') + r("Location");
     }},
    {&store::TData_Form::DiveResources_Table,
     "CompanyName,Type,Phone1,OwnerName,OwnerEmail,City,State,Country,LastModified",
     [](const Row& r) {
         return r("OwnerName") + QStringLiteral("'s record of ") + r("CompanyName") + QStringLiteral(" a(n) ")
                + r("Type");
     }},
    {&store::TData_Form::Travel_Table, "OwnerName,OwnerEmail,TripNumber,Location,StartDate,EndDate,LastModified",
     [](const Row& r) {
         return r("OwnerName") + QStringLiteral("'s trip number ") + r("TripNumber") + QStringLiteral(" to ")
                + r("Location");
     }},
    {&store::TData_Form::Equipment_Table, "Type,Make,Model,SerialNumber,OwnerName,OwnerEmail,LastModified",
     [](const Row& r) {
         return r("OwnerName") + QStringLiteral("'s ") + r("Type") + QLatin1Char(' ') + r("Make") + QLatin1Char(' ')
                + r("Model");
     }},
    {&store::TData_Form::DiveComputer_Table,
     "DiveStamp,ComputerType,Format,DiveNumber,OwnerName,OwnerEmail,LastModified",
     [](const Row& r) { return r("OwnerName") + QStringLiteral("'s dive computer record ") + r("DiveStamp"); }},
    {&store::TData_Form::Pictures_Table, "FileName,OwnerName,OwnerEmail,Title,Location,DiveSite,LastModified",
     [](const Row& r) {
         return r("OwnerName") + QStringLiteral("'s picture of ") + r("Title") + QStringLiteral(" taken at ")
                + r("DiveSite") + QLatin1Char(' ') + r("Location");
     }},
};

// The remembered answer to the update question; once "to All" is given, it is never asked again
// for the rest of the run, on any table.
enum class UpdateState { Ask, NoToAll, YesToAll };
// The remembered answer to the server-only question, kept in the same way across all tables.
enum class OnlyState { Ask, CopyAll, DeleteAll };

/// A local copy of another diver's record, as the second pass looks it up.
struct LocalCopy {
    QStringList values;   ///< the table's listed columns but the last, as sending writes them
    // Compared as text with the server's stamp; this format sorts by time, e.g. "… 10:05:00" > "…
    // 09:59:59".
    QString lastModified; ///< "yyyy-mm-dd hh:mm:ss"
    QString owner;
    QString ownerEmail;
};

// Holds the answers and counts shared by every table of one run; `stopped()` is tested between
// rows and between tables.
class Pass {
public:
    explicit Pass(VerifyContext& c) : m_c(c) {}

    void checkTable(const SyncTable& synced)
    {
        store::Table& table = m_c.copy.data.*synced.table;
        const QString procedure = QStringLiteral("TMain.verify_Server_Records/check_table");
        write_debug_message(procedure, QStringLiteral("enter ") + table.path());
        // Resets the count to zero before the server query, which may take a while.
        tell(0, 0);
        // An edit still open on the table is posted before the passes read its records and edit
        // them through their own cursor.
        if (table.isEditing())
            table.post();
        const QString name = table.definition().name;
        const QStringList columns = QString::fromLatin1(synced.columns).split(QLatin1Char(','));
        const QString select = QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) + QStringLiteral(" FROM ")
                               + name + QStringLiteral(" WHERE ");
        // Only rows whose OwnerName and OwnerEmail equal the configured user's are the user's own.
        const QString own = select + whereEquals({QStringLiteral("OwnerName"), QStringLiteral("OwnerEmail")},
                                                 {config().userName, config().userEmail}, session().escaper());
        // A refused query skips only the first pass; the second still runs unless `query` found
        // the server gone.
        if (const std::optional<ServerRows> rows = query(own))
            ownRows(synced, table, *rows);
        if (!stopped())
            othersCopies(synced, table, select, columns);
        write_debug_message(procedure, QStringLiteral("exit ") + table.path());
    }

    bool stopped() const { return m_out.unreachable || cancelRequested(); }
    VerifyOutcome& outcome() { return m_out; }

private:
    ServerSession& session() { return m_c.copy.session; }

    void tell(qint64 done, qint64 total)
    {
        if (m_c.progress) {
            m_c.progress->setText(kProcessing);
            m_c.progress->setCount(done, total);
        } else {
            ui().setStatus(kProcessing);
        }
        ui().processEvents();
    }

    // A refused statement gives nothing; a server that went away stops the pass.
    std::optional<ServerRows> query(const QString& statement)
    {
        // No rows means the statement failed; `connected()` tells a refused statement from a lost
        // server.
        std::optional<ServerRows> rows = session().selectRows(statement);
        if (!rows && !session().connected())
            m_out.unreachable = true;
        return rows;
    }

    // First pass: the diver's own rows on the server against the local records.
    void ownRows(const SyncTable& synced, store::Table& table, const ServerRows& rows)
    {
        store::Table local;
        // A separate cursor, so that finding and editing records here does not move the table's
        // own position.
        store::openSecondCursor(local, table);
        local.setIndexName(QString());
        const QString name = table.definition().name;
        // Index of the stamp column, the last one listed.
        const int last = int(rows.columns.size()) - 1;
        for (int r = 0; r < rows.rows.size() && !stopped(); ++r) {
            tell(r + 1, rows.rows.size());
            const QStringList& values = rows.rows[r];
            const Row row{rows.columns, values};
            const QString description = synced.describe(row);
            if (findLocal(local, rows.columns, values)) {
                // The server's stamp against the local one written as the server writes it; an
                // equal or older server stamp leaves the record alone.
                if (values.value(last) > serverValue(name, local[fld::LastModified]))
                    newerOnServer(local, table, description, rows.columns, values);
            } else {
                onlyOnServer(table, description, rows.columns, values);
            }
        }
        // Runs only after all server rows are seen, since it needs the whole set to tell what is
        // missing.
        if (!stopped())
            resendMissing(local, rows);
        local.close();
    }

    // The diver's records marked sent that the server no longer holds (another installation
    // deleted them there) go again at the next send.
    void resendMissing(store::Table& local, const ServerRows& rows)
    {
        const QString name = local.definition().name;
        const QStringList keyColumns = rows.columns.mid(0, rows.columns.size() - 1);
        QSet<QStringList> onServer;
        for (const QStringList& values : rows.rows)
            onServer.insert(values.mid(0, keyColumns.size()));
        QVector<QVariantList> missing;
        for (local.first(); !local.eof(); local.next()) {
            if (!local[fld::CopyOnServer].asBoolean()
                || !isOwnRecord(local[fld::OwnerName].asString(), local[fld::OwnerEmail].asString()))
                continue;
            QStringList key;
            for (const QString& column : keyColumns)
                key << serverValue(name, local.field(column));
            if (onServer.contains(key))
                continue;
            // Primary keys are collected first and the records edited afterwards, so no record is
            // edited while the scan walks the table.
            QVariantList primary;
            for (const QString& field : local.definition().primaryKey)
                primary << local.field(field).value();
            missing << primary;
        }
        for (const QVariantList& key : missing) {
            // A record no longer found by its key is skipped.
            if (!local.findKey(key))
                continue;
            local.edit();
            local[fld::CopyOnServer].setAsBoolean(false);
            local.post();
            ++m_out.markedUnsent;
        }
    }

    static bool isOwnRecord(const QString& owner, const QString& email)
    {
        // The stored owner and email are trimmed; the configured ones are compared as they stand.
        return owner.trimmed() == config().userName && email.trimmed() == config().userEmail;
    }

    static bool findLocal(store::Table& local, const QStringList& columns, const QStringList& values)
    {
        // An empty key, when the server columns do not cover the primary key, falls through to the
        // Divers case or to "not found".
        const QVariantList key = primaryKeyOf(local, columns, values);
        if (!key.isEmpty() && local.findKey(key))
            return true;
        // A diver record that went to the server with its phone numbers kept private is
        // still the local record of that name and address.
        if (local.definition().name != QLatin1String("Divers"))
            return false;
        const Row row{columns, values};
        // Both phones must read "private", in any case and with spaces trimmed; then the record is
        // located by DiverName and its email must match too.
        const bool privatePhones = row("Phone_Home").trimmed().compare(QLatin1String("private"), Qt::CaseInsensitive) == 0
                                   && row("Phone_Work").trimmed().compare(QLatin1String("private"), Qt::CaseInsensitive) == 0;
        return privatePhones && local.locate({QStringLiteral("DiverName")}, {row("DiverName")})
               && local[fld::Email].asString().trimmed() == row("Email").trimmed();
    }

    void newerOnServer(store::Table& local, store::Table& table, const QString& description,
                       const QStringList& columns, const QStringList& values)
    {
        // YesToAll takes the row without asking; NoToAll leaves `take` false, so the local record
        // is marked unsent.
        bool take = m_update == UpdateState::YesToAll;
        if (m_update == UpdateState::Ask) {
            const Answer a = ui().askYesNoAll(description + QStringLiteral(" has been updated on the server.  Update local record?"));
            if (a == Answer::NoToAll)
                m_update = UpdateState::NoToAll;
            if (a == Answer::YesToAll)
                m_update = UpdateState::YesToAll;
            take = a == Answer::Yes || a == Answer::YesToAll;
        }
        if (take) {
            // A failed copy returns without marking the record unsent and without counting it.
            if (copyHere(table, columns, values, CopyMode::Replace))
                ++m_out.replacedHere;
            return;
        }
        // The local version stays and goes to the server at the next send.
        local.edit();
        local[fld::CopyOnServer].setAsBoolean(false);
        local.post();
        ++m_out.markedUnsent;
    }

    void onlyOnServer(store::Table& table, const QString& description, const QStringList& columns,
                      const QStringList& values)
    {
        bool remove = m_only == OnlyState::DeleteAll;
        bool copy = m_only == OnlyState::CopyAll;
        if (m_only == OnlyState::Ask) {
            // With no callback set, the answer is Skip: nothing is deleted and nothing is copied.
            const ServerOnlyAnswer a =
                m_c.serverOnly ? m_c.serverOnly(description + QStringLiteral(" is on the server but not local.  What "
                                                                             "would you like done with the record?"))
                               : ServerOnlyAnswer::Skip;
            if (a == ServerOnlyAnswer::DeleteAll)
                m_only = OnlyState::DeleteAll;
            if (a == ServerOnlyAnswer::CopyAll)
                m_only = OnlyState::CopyAll;
            remove = a == ServerOnlyAnswer::Delete || a == ServerOnlyAnswer::DeleteAll;
            copy = a == ServerOnlyAnswer::Copy || a == ServerOnlyAnswer::CopyAll;
        }
        const QString name = table.definition().name;
        if (remove) {
            // Every listed column but the stamp names the row.
            const QStringList keyColumns = columns.mid(0, columns.size() - 1);
            // Trimmed by the column count, so values beyond the listed columns never reach the
            // WHERE.
            const QStringList keyValues = values.mid(0, columns.size() - 1);
            // The DELETE matches on every listed column but the stamp, so only the row that was
            // shown is removed.
            if (session().sendStatement(QStringLiteral("DELETE FROM ") + name + QStringLiteral(" WHERE ")
                                        + whereEquals(keyColumns, keyValues, session().escaper())))
                ++m_out.deletedOnServer;
            else if (!session().connected())
                m_out.unreachable = true;
        } else if (copy && copyHere(table, columns, values, CopyMode::KeepNewer)) {
            ++m_out.copiedHere;
        }
    }

    // Copies the server's whole row; the local record with its key (if any) is replaced in
    // the same transaction, so a server that goes away leaves it as it was.
    bool copyHere(store::Table& table, const QStringList& columns, const QStringList& values, CopyMode mode)
    {
        const QString name = table.definition().name;
        const CopyOutcome copied = copy_server_record(
            m_c.copy, fullRowStatement(name, columns, values, session().escaper()), table, mode);
        if (!copied.reached && !session().connected())
            m_out.unreachable = true;
        // Counts as done only when at least one record was stored.
        return copied.stored > 0;
    }

    // Second pass: the local copies of other divers' records, each looked up on the server.
    void othersCopies(const SyncTable& synced, store::Table& table, const QString& select, const QStringList& columns)
    {
        const QString name = table.definition().name;
        const QStringList keyColumns = columns.mid(0, columns.size() - 1);
        // The copies are gathered first and the second cursor is confined to this block; the
        // server lookups below run after the scan.
        QVector<LocalCopy> copies;
        {
            store::Table local;
            store::openSecondCursor(local, table);
            for (local.first(); !local.eof(); local.next()) {
                LocalCopy copy{{}, serverValue(name, local[fld::LastModified]), local[fld::OwnerName].asString(),
                               local[fld::OwnerEmail].asString()};
                // A record whose owner matches the user by name or by email alone is taken as the
                // user's own and is left to the first pass.
                if (copy.owner == config().userName || copy.ownerEmail == config().userEmail)
                    continue;
                // Dates and file names as sending writes them, so the server's row is found.
                for (const QString& column : keyColumns)
                    copy.values << serverValue(name, local.field(column));
                copies << copy;
            }
        }
        for (int i = 0; i < copies.size() && !stopped(); ++i) {
            tell(i + 1, copies.size());
            const LocalCopy& copy = copies[i];
            const std::optional<ServerRows> rows =
                query(select + whereEquals(keyColumns, copy.values, session().escaper()));
            // A refused query, or a copy the server does not hold, is skipped.
            if (!rows || rows->rows.isEmpty())
                continue;
            const QStringList& values = rows->rows.first();
            // The copy stays unless the server's stamp sorts after the local one.
            if (values.value(columns.size() - 1) <= copy.lastModified)
                continue;
            const QString description = synced.describe(Row{rows->columns, values});
            // When `chk_user_account` is false, the copy is replaced without asking; otherwise the
            // update question decides.
            if (!chk_user_account(copy.owner, copy.ownerEmail) || askAnotherDiversUpdate(description)) {
                if (copyHere(table, rows->columns, values, CopyMode::Replace))
                    ++m_out.replacedHere;
            }
        }
    }

    // The record belongs to another diver of this computer, whose own version it may be.
    bool askAnotherDiversUpdate(const QString& description)
    {
        // Shares `m_update` with `newerOnServer`, so a "to All" answer given in the first pass
        // also decides here, and the reverse.
        if (m_update != UpdateState::Ask)
            return m_update == UpdateState::YesToAll;
        const Answer a = ui().askYesNoAll(description + QStringLiteral(" has been updated on the server.  Update local record?"));
        if (a == Answer::NoToAll)
            m_update = UpdateState::NoToAll;
        if (a == Answer::YesToAll)
            m_update = UpdateState::YesToAll;
        return a == Answer::Yes || a == Answer::YesToAll;
    }

    VerifyContext& m_c;
    // Returned as a copy by `outcome()` once the run ends.
    VerifyOutcome m_out;
    UpdateState m_update = UpdateState::Ask;
    OnlyState m_only = OnlyState::Ask;
};

} // namespace

// Runs the tables in order until one stops the pass, then sets `completed` and stamps the
// verification day.
VerifyOutcome verify_Server_Records(VerifyContext& c)
{
    const TraceScope trace(QStringLiteral("TMain.verify_Server_Records"));
    Pass pass(c);
    for (const SyncTable& synced : kTables) {
        // Tested before each table, so a stop during one table skips all that follow.
        if (pass.stopped())
            break;
        pass.checkTable(synced);
    }
    VerifyOutcome out = pass.outcome();
    // Completed only when the run was neither cancelled nor cut off by a lost server.
    out.completed = !pass.stopped();
    // Only a completed run records today's day count as the last verification.
    if (out.completed)
        config().lastServerVerification = nowDayCount();
    return out;
}

QString decimalSymbolWarning()
{
    // A number with a fraction, formatted with the regional settings: a dot means no warning, and
    // any other symbol gives the text below.
    if (floatToText(1.6666666666666666666).contains(QLatin1Char('.')))
        return {};
    return QStringLiteral("You must set the decimal symbol in the Windows Regional settings to a \".\" in order for "
                          "this function to work correctly.\rThe Full Synchronization will continue however all "
                          "data stored on the server will truncate the decimal numbers.");
}

} // namespace zaf::server
