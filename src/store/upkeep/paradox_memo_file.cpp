/*
 * Reads blobs out of a Paradox memo file, checking each step against the file. `blob` splits a
 * record's offset into a block start and an entry number and reads the block header. For a shared
 * block it also reads the entry's slot. Every read goes through `readAt`, and every mismatch goes
 * through `damaged`, which throws.
 */
#include "store/upkeep/paradox_memo_file.h"

#include "store/upkeep/paradox_table.h"

#include <QtEndian>

namespace zaf::store {

ParadoxMemoFile::ParadoxMemoFile(const QString& path) : m_file(path)
{
    if (!m_file.open(QIODevice::ReadOnly))
        throw ParadoxError(QStringLiteral("The memo file %1 cannot be opened: %2")
                               .arg(path, m_file.errorString()));
}

void ParadoxMemoFile::damaged(const QString& why) const
{
    throw ParadoxError(QStringLiteral("The memo file %1 is damaged: %2").arg(m_file.fileName(), why));
}

QByteArray ParadoxMemoFile::readAt(qint64 position, qint64 length)
{
    // Checked before seeking, so an offset past the end throws instead of returning short data.
    if (position < 0 || length < 0 || position + length > m_file.size())
        damaged(QStringLiteral("a memo lies beyond the end of the file"));
    if (!m_file.seek(position))
        damaged(m_file.errorString());
    QByteArray bytes = m_file.read(length);
    if (bytes.size() != length)
        damaged(QStringLiteral("a memo cannot be read whole"));
    return bytes;
}

QByteArray ParadoxMemoFile::blob(quint32 offset, quint32 length)
{
    // Offset 0x2003 gives block 0x2000 and entry 3; offset 0x20ff gives the whole-block blob at
    // 0x2000.
    const qint64 blockStart = offset & ~quint32(0xff);
    const quint8 entry = offset & 0xff;
    if (blockStart == 0)
        damaged(QStringLiteral("a memo points into the header block"));
    const QByteArray header = readAt(blockStart, SharedBlockHeader);
    const auto type = quint8(header[0]);

    if (entry == WholeBlockEntry) {
        if (type != WholeBlockType)
            damaged(QStringLiteral("a memo block has the wrong type"));
        const quint32 stored = qFromLittleEndian<quint32>(header.constData() + 3);
        if (stored < length)
            damaged(QStringLiteral("a memo is shorter than its record says"));
        return readAt(blockStart + WholeBlockHeader, length);
    }

    if (type != SharedBlockType)
        damaged(QStringLiteral("a memo block has the wrong type"));
    // Entry 3 of block 0x2000 lies at 0x2000 + 12 + 3 * 5 = 0x201b.
    const qint64 entryAt = blockStart + SharedBlockHeader + qint64(entry) * SharedEntrySize;
    if (entryAt + SharedEntrySize > blockStart + BlockSize)
        damaged(QStringLiteral("a memo entry lies outside its block"));
    const QByteArray slot = readAt(entryAt, SharedEntrySize);
    // The slot counts in units of 16, so a first byte of 2 puts the blob 32 bytes into the block.
    const qint64 start = qint64(quint8(slot[0])) * 16;
    const qint64 room = qint64(quint8(slot[1])) * 16;
    if (start == 0 || room < length || start + room > BlockSize)
        damaged(QStringLiteral("a memo entry does not match its record"));
    return readAt(blockStart + start, length);
}

} // namespace zaf::store
