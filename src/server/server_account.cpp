/*
 * Checks the diver's server account at login and keeps the answer for later server commands.
 * `check_server_login` first matches the local Divers profile against the configured name and
 * e-mail. It then reads the Registration row into the `ServerAccount` and, when the typed password
 * agrees or no password is stored, replaces the row with a fresh one built by
 * `registrationInsert`. `passServerPasswordTest` runs that check only while no server password is
 * known, then refuses on a mismatch. `differsFrom` caches its last verification, and `forget` and
 * `setServerPassword` clear that cache.
 */
#include "server/server_account.h"

#include "core/config_record.h"
#include "core/day_count.h"
#include "core/os_description.h"
#include "core/trace.h"
#include "core/ui.h"
#include "core/version.h"
#include "server/password_hash.h"
#include "server/server_schema.h"
#include "server/server_session.h"
#include "server/sql_values.h"
#include "store/rules/data_form.h"
#include "store/field_names.h"

#include <cmath>

namespace zaf::server {

void ServerAccount::forget()
{
    m_stored.clear();
    m_checked = false;
}

void ServerAccount::setServerPassword(const QString& stored)
{
    // A new stored password invalidates the cached result, which was worked out against the old
    // one.
    m_stored = stored.trimmed();
    m_checked = false;
}

bool ServerAccount::differsFrom(const QString& typed) const
{
    // With nothing stored, any typed password is accepted, so a new account passes.
    if (m_stored.isEmpty())
        return false;
    // The hash is verified again only when the typed text changes; asking twice with the same text
    // costs one `verifyPassword` call.
    if (!m_checked || m_checkedTyped != typed) {
        m_checkedTyped = typed;
        m_checkedResult = !verifyPassword(typed, m_stored);
        m_checked = true;
    }
    return m_checkedResult;
}

QString invalidServerPasswordMessage(const QString& supportAddress)
{
    return QStringLiteral("Invalid Server Password.  Please send an email to ") + supportAddress
           + QStringLiteral(" to get your password updated.");
}

namespace {

QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// The account row: the diver's profile as the Divers record holds it, then the password (as
// a hash), the version, the time of this check, the sharing switches and the system.
QString registrationInsert(store::Table& divers, const QString& typed, const Escape& escape)
{
    const ConfigRecord& cfg = config();
    QStringList values;
    for (const QString& column : registrationColumns()) {
        // A column the Divers table has is always taken from the record, even when it also has one
        // of the names below; only the columns it lacks fall through.
        if (store::Field* f = divers.findField(column)) {
            values << serverValue(QStringLiteral("Divers"), *f);
        } else if (column == QLatin1String("Password")) {
            values << hashPassword(typed);
        } else if (column == QLatin1String("Version")) {
            values << versionText();
        } else if (column == QLatin1String("LastConnect")) {
            values << fromDayCount(nowDayCount()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        } else if (column == QLatin1String("share_records")) {
            values << flag(cfg.enableRecordSharing);
        } else if (column == QLatin1String("share_contact")) {
            values << flag(cfg.shareContactInfo);
        } else if (column == QLatin1String("share_pictures")) {
            values << flag(cfg.enablePictureSharing);
        } else if (column == QLatin1String("share_DAN")) {
            values << flag(cfg.shareWithDan);
        } else {
            // Any column not matched above gets the system description.
            values << osDescription();
        }
    }
    return insertInto(QStringLiteral("Registration"), registrationColumns(), values, escape);
}

} // namespace

bool check_server_login(AccountCheckContext& c)
{
    const QString procedure = QStringLiteral("TMain.check_server_login");
    write_debug_message(procedure, QStringLiteral("enter"));
    c.setServerMenusEnabled(false);
    store::Table& divers = c.data.Divers_Table;
    // The Divers cursor is put back here at the end; 0, for a closed table, means it is not moved
    // back.
    const int remembered = divers.isOpen() ? divers.recNo() : 0;

    const QString user = config().userName;
    const QString email = config().userEmail;
    // The reserved name never touches the server and counts as a success.
    if (user == QLatin1String(ReservedUserName))
        return true;
    // `locate` moves the Divers cursor onto the diver's record, and the checks and the DELETE
    // below read that record.
    if (!divers.isOpen() || !divers.locate({fld::DiverName}, {user})) {
        ui().message(QStringLiteral("Please Fill out a Diver profile"));
        return true;
    }
    const QString profileEmail = divers[fld::Email].asString().trimmed();
    if (profileEmail.isEmpty()) {
        ui().message(QStringLiteral("Please enter an email address in your Diver profile"));
        return true;
    }
    // The profile's trimmed address must equal the configured one exactly, or nothing is sent.
    if (profileEmail != email) {
        ui().message(QStringLiteral("There is a problem in your Diver profile.  You may have duplicate diver "
                                    "names or an invalid email address."));
        return true;
    }

    // Cleared first: when the query finds no account row, the password stays empty and the test
    // below treats the account as new.
    c.account.forget();
    if (!c.testConnection()) {
        c.setServerMenusEnabled(true);
        return true;
    }
    const Escape escape = c.session.escaper();
    c.session.grid.setVisible(false);
    c.session.execute_query(QStringLiteral("SELECT DiverName,OwnerName,OwnerEmail,Password FROM Registration WHERE "
                                           "((DiverName='%1') AND (OwnerName='%1') AND (OwnerEmail='%2') )")
                                .arg(escape(user), escape(email)));
    c.session.grid.setVisible(false);
    // A server that took the connection and never answered has had its one wait; the
    // account row is not written over a second one.
    if (c.session.connectFailed()) {
        c.setServerMenusEnabled(true);
        write_debug_message(procedure, QStringLiteral("exit"));
        return false;
    }
    // Row 1 holds the account when the query found one; "No records found" sits in column 0
    // when the server refused the query, so only a real answer of four columns counts.
    if (c.session.grid.rowCount() > 1 && c.session.grid.columnCount() == 4 && c.session.connected())
        c.account.setServerPassword(c.session.grid.cell(3, 1).trimmed());

    const QString typed = c.typedPassword();
    // True both for a matching password and for an account with no stored password.
    if (!c.account.differsFrom(typed)) {
        const QStringList identity{QStringLiteral("OwnerName"), QStringLiteral("OwnerEmail"), QStringLiteral("DiverName")};
        c.session.ensureConnected();
        // The old row is found by the record's own owner and diver fields, not by the configured
        // name.
        c.session.sendStatement(QStringLiteral("DELETE FROM Registration WHERE ")
                                + whereEquals(identity,
                                              {divers[fld::OwnerName].asString(), divers[fld::OwnerEmail].asString(),
                                               divers[fld::DiverName].asString()},
                                              escape));
        // A missing birth date gets today's date (the whole day, no time) before the row is
        // written.
        if (divers[fld::DateofBirth].isNull()) {
            divers.edit();
            divers[fld::DateofBirth].setAsDateTime(std::floor(nowDayCount()));
            divers.post();
        }
        c.session.sendStatement(registrationInsert(divers, typed, escape));
    }

    if (remembered > 0)
        divers.setRecNo(remembered);
    c.setServerMenusEnabled(true);
    write_debug_message(procedure, QStringLiteral("exit"));
    return true;
}

bool passServerPasswordTest(AccountCheckContext& c)
{
    // The check's own result is not used; only the stored password decides, and when it is still
    // empty the test passes.
    if (c.account.serverPassword().isEmpty())
        check_server_login(c);
    if (c.account.differsFrom(c.typedPassword())) {
        ui().message(invalidServerPasswordMessage(c.supportAddress));
        return false;
    }
    return true;
}

} // namespace zaf::server
