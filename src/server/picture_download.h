#pragma once

#include <QString>
#include <functional>

namespace zaf::server {

class FtpSession;

/// Fetching shared pictures from the server's file area into the pictures directory: one
/// picture of a record, or every picture of a dive log entry's picture list.
class PictureDownload {
public:
    /// How one picture's download ended.
    enum class Outcome {
        SharingOff,   ///< picture sharing is off; the diver was sent to the configuration
        NotConnected, ///< no connection to the server
        Refused,      ///< the name would leave the pictures directory; nothing was fetched
        Failed,       ///< the server has no such file, or the transfer broke
        Downloaded,
    };

    explicit PictureDownload(FtpSession& session) : m_session(session) {}

    /// Opens the configuration window (the picture sharing switch is there).
    std::function<void()> showConfiguration;
    /// Whether the local Pictures table has a record with this `FileName` (forward slashes).
    std::function<bool(const QString& fileName)> hasPictureRecord;
    /// Copies the picture record with this `FileName` and owner from the server.
    std::function<void(const QString& fileName, const QString& ownerName, const QString& ownerEmail)> fetchPictureRecord;

    /// One picture of a record (`Button26Click`, `Button38Click`, `Button47Click`): the
    /// sharing switch, the logon, the owner's local directories, the download and its
    /// messages. `storedName` is the record's picture name as it stores it.
    Outcome downloadPicture(const QString& storedName, const QString& ownerName, const QString& ownerEmail);

    /// The pictures of a dive (`Button32Click`): one picture name a line, up to the first
    /// blank line or a cancel. `afterEach` runs after each picture (the window shows the
    /// entry again). Returns how many pictures arrived.
    int downloadPictureList(const QString& pictureList, const QString& ownerName, const QString& ownerEmail,
                            const std::function<void()>& afterEach = {});

    /// Makes the owner's two levels below the pictures directory; false when the owner's
    /// name and address do not make plain directory names.
    static bool makeOwnerDirectories(const QString& ownerName, const QString& ownerEmail);

private:
    bool sharingOn();
    /// The shared area entered, binary transfers, the owner's local directories.
    void prepareDownloads(const QString& ownerName, const QString& ownerEmail);
    Outcome fetch(const QString& storedName, const QString& missingMessage);
    void fetchRecordIfMissing(const QString& storedName, const QString& ownerName, const QString& ownerEmail);

    FtpSession& m_session;
};

} // namespace zaf::server
