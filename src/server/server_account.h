#pragma once

#include <QString>
#include <functional>

namespace zaf::store {
class TData_Form;
}

namespace zaf::server {

class ServerSession;

/// The user name for which no server account is ever looked up or written (demonstrations
/// and classes share it).
inline constexpr const char* ReservedUserName = "Demo";

/// The diver's account on the sharing server as far as this login knows it: what the
/// account table holds as the diver's password (empty when no row was read, or the row had
/// none), and the test every server command makes against the password typed at login.
class ServerAccount {
public:
    /// The login starts over: nothing is known about the account.
    void forget();
    /// What the account row holds (trimmed); empty for a new account.
    const QString& serverPassword() const { return m_stored; }
    void setServerPassword(const QString& stored);
    /// True when the account row holds a password and `typed` is not it; the server commands
    /// refuse to work then.
    bool differsFrom(const QString& typed) const;

private:
    QString m_stored;
    // Verifying against a slow hash takes a noticeable moment; each command asks again.
    mutable QString m_checkedTyped;
    mutable bool m_checkedResult = false;
    mutable bool m_checked = false;
};

/// What the account check needs from the rest of the program.
struct AccountCheckContext {
    ServerSession& session;
    store::TData_Form& data;
    ServerAccount& account;
    /// The password typed at login.
    std::function<QString()> typedPassword;
    /// The reachability probe (test_connection); true when the server answers.
    std::function<bool()> testConnection;
    /// Enables (true) or disables the server menu and the "Web" menu.
    std::function<void(bool)> setServerMenusEnabled;
    /// Where divers ask for a password change.
    QString supportAddress;
};

/// `check_server_login`: looks the diver's account row up, remembers its password, and
/// (re)writes the row with the current profile when the passwords agree or the account is
/// new. The password goes to the server only as a salted hash. False when the database
/// could not be reached (or the diver cancelled the wait): nothing more is tried then.
bool check_server_login(AccountCheckContext& context);

/// "Invalid Server Password.  Please send an email to <address> to get your password updated."
QString invalidServerPasswordMessage(const QString& supportAddress);

/// The password test of every server command: runs the account check when no server
/// password is known yet, then shows the "Invalid Server Password." message and returns
/// false when the passwords differ.
bool passServerPasswordTest(AccountCheckContext& context);

} // namespace zaf::server
