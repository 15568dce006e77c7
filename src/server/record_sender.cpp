#include "server/record_sender.h"

#include "core/dive_computer_models.h"
#include "core/cancel_flag.h"
#include "core/config_record.h"
#include "core/day_count.h"
#include "core/program_dir.h"
#include "core/trace.h"
#include "core/ui.h"
#include "server/ftp_client.h"
#include "server/ftp_session.h"
#include "server/jpeg_reencode.h"
#include "server/server_session.h"
#include "server/server_statements.h"
#include "store/rules/data_form.h"
#include "store/engine/errors.h"
#include "store/field_names.h"
#include "store/rules/picture_files.h"

#include <QDir>
#include <QFile>
#include <cmath>

namespace zaf::server {
namespace {

const QString kHome = QStringLiteral("/home/zaf");
const QString kUserData = QStringLiteral("/home/zaf/user_data");

SyncView& viewOf(SyncContext& c)
{
    static SyncView none;
    return c.view ? *c.view : none;
}

bool isEmptyField(store::Table& t, const QString& name)
{
    store::Field* f = t.findField(name);
    return f && (f->isNull() || f->asString().trimmed().isEmpty());
}

// Fills the empty fields a table's rows must not reach the server without; true when any
// was filled (the record is posted then).
bool fillEmptyFields(const QString& base, store::Table& t)
{
    const double now = nowDayCount();
    const double today = std::floor(now);
    bool filled = false;
    auto fill = [&](store::FieldName name, double value) {
        if (!isEmptyField(t, name.toString()))
            return;
        if (!t.isEditing())
            t.edit();
        t[name].setAsDateTime(value);
        filled = true;
    };
    // Which empty dates and times each table's rows get: now, or today for a date.
    struct Fill {
        const char* table;
        store::FieldName field;
        bool dateOnly;
    };
    static const Fill fills[] = {
        {"DiveLog", fld::StartTime, false},   {"Divers", fld::DateofBirth, true}, {"Divers", fld::DANExpire, true},
        {"Travel", fld::StartDate, true},     {"Travel", fld::EndDate, true},     {"Equipment", fld::Date, true},
        {"DiveComputer", fld::StartTime, false}, {"DiveComputer", fld::EndTime, false},
        {"Pictures", fld::DateTime, false},
    };
    for (const Fill& f : fills)
        if (base == QLatin1String(f.table))
            fill(f.field, f.dateOnly ? today : now);
    // A dive without an end ends when it started.
    if (base == QLatin1String("DiveLog"))
        fill(fld::EndTime, t[fld::StartTime].asDateTime());
    if (filled)
        t.post();
    return filled;
}

// The DELETE and the INSERT as one transaction: a server that refuses the INSERT or goes
// away between the two keeps its old row.
bool replaceOnServer(ServerSession& s, const QString& base, store::Table& t)
{
    const Escape escape = s.escaper();
    const QString remove = deleteStatement(base, t, escape);
    const QString insert = insertStatement(base, t, escape);
    if (!s.sendStatement(QStringLiteral("START TRANSACTION")))
        return false;
    if ((remove.isEmpty() || s.sendStatement(remove)) && s.sendStatement(insert))
        return s.sendStatement(QStringLiteral("COMMIT"));
    s.sendStatement(QStringLiteral("ROLLBACK"));
    return false;
}

enum class Upload { Done, NotMarked };

// Sends the picture file of a Pictures record, re-encoded at the shared picture quality.
Upload uploadPicture(SyncContext& c, store::Table& t)
{
    ui().setStatus(QStringLiteral("Sending Pictures..."));
    FtpClient& ftp = c.ftp.client();
    if (!ftp.connected())
        c.ftp.ftp_logon();
    if (!ftp.connected()) {
        try {
            ftp.abort();
            ftp.disconnect();
        } catch (const FtpError&) {
        }
        c.ftp.timer2().stop();
        return Upload::NotMarked;
    }
    const QString owner = t[fld::OwnerName].asString().trimmed();
    const QString email = t[fld::OwnerEmail].asString().trimmed();
    const QString stored = t[fld::FileName].asString();
    const QString remoteName = QString(stored).replace(QLatin1Char('\\'), QLatin1Char('/'));
    try {
        ftp.changeDirectory(kHome);
    } catch (const FtpError&) {
        return Upload::NotMarked;
    }
    try {
        c.ftp.ensureDiverDirectory(owner, email);
        ftp.setBinary();
    } catch (const FtpError&) {
        // An owner that names no directory level, or a server that refused: not sent.
        return Upload::NotMarked;
    }
    // A name that would leave the pictures directory gives no path, so no file outside it
    // is ever read and sent.
    const QString local = store::pictureFilePath(stored);
    if (local.isEmpty() || !QFile::exists(local))
        return Upload::NotMarked;
    const QString temp = QDir(picturesDirectory()).filePath(QStringLiteral("temp.jpg"));
    QFile::remove(temp);
    if (!reencodeJpeg(local, temp, config().pictureQuality))
        return Upload::Done; // not a picture: the row is on the server, there is no file to send
    try {
        ftp.upload(temp, kUserData + QLatin1Char('/') + remoteName);
    } catch (const FtpError&) {
        setCancel(true);
        return Upload::NotMarked;
    }
    return Upload::Done;
}

// A picture record goes with its file or not at all: a row whose file cannot follow (a name
// that leaves the pictures directory, a file that is not there) would only tell the other
// divers of a picture nobody can fetch, and would go again at every synchronization.
bool sendableWhole(const QString& base, store::Table& t)
{
    return base != QLatin1String("Pictures") || store::pictureFileExists(t[fld::FileName].asString());
}

bool ownRecord(store::Table& t)
{
    store::Field* owner = t.findField(QStringLiteral("OwnerName"));
    store::Field* email = t.findField(QStringLiteral("OwnerEmail"));
    if (!owner || !email)
        return true; // MenuItems rows belong to nobody and always go
    return owner->asString().trimmed() == config().userName && email->asString().trimmed() == config().userEmail;
}

} // namespace

QString notSentMessage(int count)
{
    return count == 1 ? QStringLiteral("1 record could not be sent to the server.  It stays marked unsent and "
                                       "will be sent at the next synchronization.")
                      : QStringLiteral("%1 records could not be sent to the server.  They stay marked unsent and "
                                       "will be sent at the next synchronization.")
                            .arg(count);
}

bool SendRecord(SyncContext& c, store::Table& t, bool& failed)
{
    const QString procedure = QStringLiteral("TMain.SendRecord");
    const QString base = t.definition().name;
    write_debug_message(procedure, QStringLiteral("enter ") + t.path());
    bool marked = false;
    failed = false;
    [&] {
        if (cancelRequested() || !ownRecord(t))
            return;
        if (!sendableWhole(base, t)) {
            failed = true;
            return;
        }
        if (!c.session.ensureConnected()) {
            failed = !cancelRequested();
            return;
        }
        c.session.restartTimer3();
        if (isEmptyField(t, QStringLiteral("LastModified"))) {
            t.edit();
            t[fld::LastModified].setAsDateTime(nowDayCount());
            t.post();
        }
        fillEmptyFields(base, t);
        if (!replaceOnServer(c.session, base, t)) {
            failed = true;
            return;
        }
        // A Matrix Master record's times were made up for the server only.
        if (base == QLatin1String("DiveComputer") && t[fld::ComputerType].asInteger() == int(divecomputer::Model::MatrixMaster)) {
            t.edit();
            t[fld::StartTime].clear();
            t[fld::EndTime].clear();
            t.post();
        }
        if (base == QLatin1String("Pictures") && !cancelRequested()) {
            if (uploadPicture(c, t) == Upload::NotMarked) {
                failed = !cancelRequested();
                return;
            }
        }
        if (cancelRequested())
            return;
        t.edit();
        t[fld::CopyOnServer].setAsBoolean(true);
        t.post();
        marked = true;
    }();
    ui().processEvents();
    write_debug_message(procedure, QStringLiteral("exit ") + t.path());
    return marked;
}

void send_table(SyncContext& c, store::Table& table, SyncOutcome& outcome)
{
    const QString procedure = QStringLiteral("TMain.Update_Server_Records/send_table");
    write_debug_message(procedure, QStringLiteral("enter ") + table.path());
    if (table.isEditing())
        table.post();
    store::Table copy;
    store::openSecondCursor(copy, table);
    const QString base = table.definition().name;
    const int count = copy.recordCount();
    if (c.progress)
        c.progress->setCount(0, count);
    // The marks of one table are stored together; a record whose send failed stays unsent.
    c.data.bulkWrite([&] {
        copy.first();
        while (!copy.eof()) {
            const int recNo = copy.recNo();
            const QString sending = QStringLiteral("Sending ") + base + QStringLiteral(" data.");
            if (c.progress) {
                c.progress->setText(sending);
                c.progress->setCount(recNo, count);
            } else {
                ui().setStatus(sending);
            }
            ui().processEvents();
            if (!copy[fld::CopyOnServer].asBoolean()) {
                bool failed = false;
                try {
                    if (SendRecord(c, copy, failed))
                        ++outcome.sent;
                } catch (const store::DatabaseError&) {
                    if (copy.isEditing())
                        copy.cancel();
                    failed = true;
                }
                if (failed)
                    ++outcome.notSent;
                // Every further record would wait on the same silent server again.
                if (c.session.connectFailed()) {
                    outcome.unreachable = true;
                    break;
                }
            }
            copy.next();
            if (cancelRequested() || copy.recNo() == recNo)
                break;
        }
    });
    copy.close();
    write_debug_message(procedure, QStringLiteral("exit ") + table.path());
}

SyncOutcome Update_Server_Records(SyncContext& c)
{
    const TraceScope trace(QStringLiteral("TMain.Update_Server_Records"));
    SyncOutcome outcome;
    SyncView& view = viewOf(c);
    view.showStartPage();
    c.data.Commit_Changes();
    if (!c.ftp.testConnection()) {
        return outcome;
    }
    view.setSyncMenusEnabled(false);
    setCancel(false);
    c.data.Pictures_Table.setIndexName(QString());

    auto endWithoutServer = [&] {
        ui().setBusyCursor(false);
        view.setPageControlEnabled(true);
        view.setSyncMenusEnabled(true);
    };
    if (c.account.account.serverPassword().isEmpty() && !check_server_login(c.account)) {
        // The account check has told the diver (or the diver cancelled the wait).
        endWithoutServer();
        return outcome;
    }
    if (c.account.account.differsFrom(c.account.typedPassword())) {
        ui().message(invalidServerPasswordMessage(c.account.supportAddress));
        view.setSyncMenusEnabled(true);
        return outcome;
    }

    ui().setStatus(QStringLiteral("Connecting to server."));
    ui().processEvents();
    auto ftpConnected = [&] { return c.ftp.connected(); };
    if (!ftpConnected())
        c.ftp.ftp_logon();
    if (ftpConnected()) {
        ui().setBusyCursor(true);
        view.setPageControlEnabled(false);
        ui().setStatus(QStringLiteral("Updating Server data."));
        if (c.verify && nowDayCount() - 60 > config().lastServerVerification)
            c.verify();
        if (!ftpConnected())
            c.ftp.ftp_logon();
        if (ftpConnected()) {
            outcome.ran = true;
            store::TData_Form& d = c.data;
            for (store::Table* table : {&d.Divers_Table, &d.DiveLog_Table, &d.DiveSite_Table, &d.DiveResources_Table,
                                        &d.Travel_Table, &d.Equipment_Table, &d.DiveComputer_Table, &d.Pictures_Table,
                                        &d.MenuItems_Table}) {
                try {
                    send_table(c, *table, outcome);
                } catch (const std::exception&) {
                    // Only the pictures may end early and quietly; anything else is an error
                    // the program reports.
                    if (table != &d.Pictures_Table)
                        throw;
                }
                if (outcome.unreachable || cancelRequested())
                    break;
            }
            if (outcome.unreachable) {
                endWithoutServer();
                if (!cancelRequested())
                    ui().message(QStringLiteral("Error connecting to server.  Please try again later."));
                return outcome;
            }
            ui().setStatus(QStringLiteral("Update Complete."));
            view.setServerMenuEnabled(true);
            ui().setBusyCursor(false);
            view.setPageControlEnabled(true);
            view.showStartPage();
            view.setSyncMenusEnabled(true);
            if (outcome.notSent > 0)
                ui().message(notSentMessage(outcome.notSent), MessageKind::Warning);
            return outcome;
        }
    }
    endWithoutServer();
    ui().message(QStringLiteral("Error connecting to server.  Please try again later."));
    return outcome;
}

} // namespace zaf::server
