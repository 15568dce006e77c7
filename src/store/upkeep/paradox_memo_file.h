#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace zaf::store {

/// The memo file (`.mb`) beside a Paradox table: blobs in 4096-byte blocks, either one blob
/// spread over whole blocks or several small blobs sharing a block through a table of
/// entries at its start. A record's memo field names the blob by an offset (block start,
/// and the entry number in its low byte, 0xff for a whole-block blob) and gives its length.
/// Every position is checked against the file, so a damaged file gives an error, not a crash.
class ParadoxMemoFile {
public:
    /// Opens the memo file at `path`. Throws ParadoxError.
    explicit ParadoxMemoFile(const QString& path);

    /// The `length` bytes of the blob at `offset`. Throws ParadoxError.
    QByteArray blob(quint32 offset, quint32 length);

    static constexpr int BlockSize = 4096;
    static constexpr int WholeBlockHeader = 9;   ///< type, block count, length, modifier
    static constexpr int SharedBlockHeader = 12; ///< before the table of entries
    static constexpr int SharedEntrySize = 5;    ///< start/16, length/16, modifier, length%16
    static constexpr quint8 WholeBlockEntry = 0xff;
    static constexpr quint8 WholeBlockType = 2;
    static constexpr quint8 SharedBlockType = 3;

private:
    QByteArray readAt(qint64 position, qint64 length);
    [[noreturn]] void damaged(const QString& why) const;

    QFile m_file;
};

} // namespace zaf::store
