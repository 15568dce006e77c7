#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace zaf::store::commit_record {

// A bulk write over several table files commits each file's share on its own. So that a
// process killed between two of those commits leaves no file with the batch and another
// without it, the commit is written down first: for every file, where its write-ahead log
// ended before the batch. Until the last share is committed and the record removed again,
// the record is what the store's opening finds, and it takes every file back to that end.
// The write-ahead logs are not checkpointed in between (the caller turns that off), so what
// the files held before the batch is all still in the file itself or the log's first frames.

/// Where one file's write-ahead log ended before a batch.
struct LogEnd {
    QString file;        ///< the database file
    qint64 frames = 0;   ///< committed frames in the log
    qint64 frameSize = 0;
    QByteArray header;   ///< the log's header then (its salts tell a log begun anew)
};

/// The end of the log of an open database file, read from its shared-memory index while the
/// caller's connection holds the file's write lock. Nothing when the file has no index on
/// disk (a file held alone keeps it in memory) or the index cannot be read.
std::optional<LogEnd> logEndOf(const QString& databaseFile);

/// The record's file in a directory.
QString recordFile(const QString& directory);
/// Writes the record into `directory` and onto the disk (an intact record or none at all).
/// False with the system's reason when it could not be written.
bool write(const QString& directory, const std::vector<LogEnd>& ends, QString& error);
/// Removes the record and writes the removal out: the batch is stored.
void remove(const QString& directory);

/// Takes back the files of a commit that was cut short, then removes its record. Runs before
/// any of the files opens. True when there was such a record.
bool finishInterrupted(const QString& directory);

} // namespace zaf::store::commit_record
