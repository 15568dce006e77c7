#pragma once

#include <QString>
#include <functional>

namespace zaf {
class Progress;
}
namespace zaf::server {
class FtpSession;
class ServerSession;
}

namespace zaf::web {

/// What publishing uses of the sharing server and the window.
struct PublishContext {
    server::FtpSession& files;
    server::ServerSession& session;
    /// Switches "Quick Synchronization with Server" while the pages go.
    std::function<void(bool enabled)> setQuickSyncEnabled;
};

/// How publishing ended.
enum class PublishOutcome {
    Published,     ///< every file sent and the publication noted on the server
    Unreachable,   ///< the server did not answer (the status line says so)
    LogonFailed,   ///< the file area refused the logon (told)
    Stopped,       ///< Cancel, or a file that could not be read: no publication noted
    NotNoted,      ///< every file went, but the server did not take the publication record (told)
};

inline const QString kPublishedStatus =
    QStringLiteral("Transfer complete.  Your web pages should be posted within 2 weeks.");
inline const QString kPublishStoppedStatus = QStringLiteral("Your transfer was canceled.");
/// What the publication record's memo says.
inline const QString kPublicationMemo = QStringLiteral("Created or Updated divers web page.");

/// A page as it is published: its links into the local pictures directory point at the
/// server's picture area instead ("../../../pictures/" becomes "../../").
QByteArray publishedPage(const QByteArray& page);

/// Sends every file of the local site directory to the diver's directory in the server's
/// file area (pages with their picture links rewritten), the progress counted by files and
/// Cancel heard between them, then notes the publication in the server's feedback table.
PublishOutcome publishWebSite(const QString& siteDirectory, PublishContext& context, Progress& progress);

} // namespace zaf::web
