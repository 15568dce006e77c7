#pragma once

#include "server/update_list.h"

#include <QObject>
#include <QTimer>
#include <functional>

namespace zaf::server {

class FtpSession;
class UpdateWindow;

/// The update files of the server's "/home/zaf/update0.6x": the check against
/// "upgrade.txt" (`Timer4`, `Check_4_updates`), fetching missing help and template files
/// (`get_updated_files`) and the program upgrade (`Timer5`). A program or updater fetched
/// from the server is started only when it carries a valid signature by the trusted key; a
/// build that names no key installs no upgrade at all. Help and templates are data and are
/// only ever read.
class Updates : public QObject {
public:
    /// `timer4` and `timer5` are the window's when it has them; otherwise the object keeps
    /// its own.
    Updates(FtpSession& session, UpdateWindow& window, QObject* parent = nullptr, QTimer* timer4 = nullptr,
            QTimer* timer5 = nullptr);

    /// The reachability probe before a check; the file session's own until set.
    std::function<bool()> testConnection;
    /// The key upgrades must be signed with: the one this build names, or none.
    QByteArray trustedKey;

    /// "&Check for Updates": runs the check's timer step at once.
    void CheckforUpdates1Click();
    /// Arms `Timer4` (the news check does so when the last check is older than a week).
    void armCheck();
    void Timer4Timer();
    void Check_4_updates();
    /// Fetches every template and help file that is missing here; true when the client is
    /// still connected at the end.
    bool get_updated_files();
    void Timer5Timer();

    /// What the last check found.
    const UpdateList& lastCheck() const { return m_list; }
    QTimer& timer4() { return *m_timer4; }
    QTimer& timer5() { return *m_timer5; }

    /// What the diver is told when an upgrade is offered that this build cannot verify.
    static QString cannotVerifyMessage();

    /// The four web templates, in the order they are fetched.
    static const QStringList& templateNames();
    /// The help table's files.
    static const QStringList& helpFiles();

private:
    /// Downloads `name` from the update directory to `localPath`; false on an FTP error.
    bool fetchUpdateFile(const QString& name, const QString& localPath);
    bool fetchSignedUpdate(const QString& name);
    /// Says so and returns false when this build trusts no key for upgrades.
    bool upgradesVerifiable() const;

    FtpSession& m_session;
    UpdateWindow& m_window;
    UpdateList m_list;
    QTimer m_ownTimer4;
    QTimer m_ownTimer5;
    QTimer* m_timer4 = nullptr;
    QTimer* m_timer5 = nullptr;
};

} // namespace zaf::server
