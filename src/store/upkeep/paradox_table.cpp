/*
 * Reads Paradox tables through pxlib into lists of Qt values. `open` first checks the file's
 * header and block chain itself, then lets pxlib open the file. It checks each field's length
 * against its kind and builds the field list. `record` has pxlib read one record into a buffer and
 * walks that buffer field by field, turning each field into a QVariant. A blob field with a
 * non-zero offset is fetched from the `.mb` file beside the table, which is opened only when the
 * first such record needs it. Each problem found is reported by throwing ParadoxError.
 */
#include "store/upkeep/paradox_table.h"

#include "core/cp1252.h"
#include "store/upkeep/paradox_memo_file.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <QtEndian>
#include <algorithm>
#include <cstdlib>

// pxlib's header declares C functions without a linkage guard.
extern "C" {
#include <paradox.h>
}

namespace zaf::store {

namespace {

// Days from 1 January of year 1 (day 1 in a Paradox date) to the serial day numbers that
// pxlib's calendar functions count in.
constexpr long SerialDayOffset = 1721425;

// Maps pxlib's field codes to the program's kinds; a code not listed becomes Unknown, which
// `record` hands back as raw bytes.
ParadoxType typeOf(char code)
{
    switch (code) {
    case pxfAlpha: return ParadoxType::Alpha;
    case pxfDate: return ParadoxType::Date;
    case pxfShort: return ParadoxType::Short;
    case pxfLong: return ParadoxType::Long;
    case pxfCurrency: return ParadoxType::Currency;
    case pxfNumber: return ParadoxType::Number;
    case pxfLogical: return ParadoxType::Logical;
    case pxfMemoBLOb: return ParadoxType::Memo;
    case pxfBLOb: return ParadoxType::Blob;
    case pxfFmtMemoBLOb: return ParadoxType::FormattedMemo;
    case pxfOLE: return ParadoxType::Ole;
    case pxfGraphic: return ParadoxType::Graphic;
    case pxfTime: return ParadoxType::Time;
    case pxfTimestamp: return ParadoxType::Timestamp;
    case pxfAutoInc: return ParadoxType::AutoInc;
    case pxfBCD: return ParadoxType::Bcd;
    case pxfBytes: return ParadoxType::Bytes;
    default: return ParadoxType::Unknown;
    }
}

/// The bytes a field of a fixed-size kind takes; 0 for the kinds whose size the table sets.
int fixedLength(ParadoxType type)
{
    // `open` uses this to refuse a fixed-size field whose stored length differs from its kind's.
    switch (type) {
    case ParadoxType::Logical: return 1;
    case ParadoxType::Short: return 2;
    case ParadoxType::Long: case ParadoxType::AutoInc: case ParadoxType::Date: case ParadoxType::Time: return 4;
    case ParadoxType::Number: case ParadoxType::Currency: case ParadoxType::Timestamp: return 8;
    case ParadoxType::Bcd: return 17;
    default: return 0;
    }
}

// These are the kinds whose field ends in the ten bytes that point to a blob.
bool isBlobType(ParadoxType type)
{
    return type == ParadoxType::Memo || type == ParadoxType::Blob
        || type == ParadoxType::FormattedMemo || type == ParadoxType::Ole
        || type == ParadoxType::Graphic;
}

// Of the blob kinds, these are the two whose bytes are turned into text.
bool isMemoText(ParadoxType type)
{
    return type == ParadoxType::Memo || type == ParadoxType::FormattedMemo;
}

// Paradox leaves every byte of an empty field zero; pxlib's own empty test differs by type
// (an empty Date, Time or Long comes back as -2147483648), so test the bytes first.
bool allZero(const char* data, int length)
{
    return std::all_of(data, data + length, [](char c) { return c == 0; });
}

// pxlib turns the shifted day number into year, month and day; `record` uses this for Date fields
// and for the whole days of a Timestamp.
QDate dateFromSerial(long days)
{
    int year = 0, month = 0, day = 0;
    PX_SdnToGregorian(days + SerialDayOffset, &year, &month, &day);
    return QDate(year, month, day);
}

/// Checks what pxlib trusts in a table's header before it reads the file: a damaged header
/// or block chain otherwise sends it reading forever. Returns why the file cannot be read,
/// or nothing when it looks like a readable table.
QString headerProblem(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    const qint64 size = file.size();
    // The fixed part needs 0x58 bytes, and the word at 0x5c is read only when all 0x60 bytes
    // arrived.
    const QByteArray head = file.read(0x60);
    if (head.size() < 0x58)
        return QStringLiteral("too short");
    const auto u8 = [&](int at) { return quint8(head[at]); };
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(head.constData() + at); };
    const int recordSize = u16(0x00);
    const int headerSize = u16(0x02);
    const int fileType = u8(0x04);
    const int blockKb = u8(0x05);
    const int firstBlock = u16(0x0e);
    const int fieldCount = u16(0x21);
    // The version byte: 3 for Paradox 3.0 up to 12 for 7.x. The password word of the fixed
    // part is 0, or 0xff00ff00 in tables of version 4 and later, which keep theirs in the
    // extended header. pxlib decrypts a table whose words say otherwise, or whose version it
    // does not know, and on a damaged file that decryption does not end.
    const int version = u8(0x39);
    const quint32 oldWord = qFromLittleEndian<quint32>(head.constData() + 0x25);
    // When the header is shorter than 0x60 bytes the word is taken as 1, so a table of version 4
    // or later then counts as protected.
    const quint32 newWord = head.size() >= 0x60 ? qFromLittleEndian<quint32>(head.constData() + 0x5c) : 1;
    const bool encrypted = version >= 4 ? (oldWord != 0 && oldWord != 0xff00ff00) || newWord != 0 : oldWord != 0;
    if (fileType != pxfFileTypIndexDB && fileType != pxfFileTypNonIndexDB)
        return QStringLiteral("not a data table");
    // A header size larger than the file itself, or a table with no fields or more than 255 of
    // them, is refused before pxlib sees the file.
    if (recordSize == 0 || headerSize < 0x58 || headerSize > size || fieldCount == 0 || fieldCount > 255)
        return QStringLiteral("bad header");
    if (blockKb != 1 && blockKb != 2 && blockKb != 3 && blockKb != 4 && blockKb != 8 && blockKb != 16 && blockKb != 32)
        return QStringLiteral("bad block size");
    if (version < 3 || version > 12)
        return QStringLiteral("unknown version");
    if (encrypted)
        return QStringLiteral("protected by a password");
    // Walk the chain of data blocks: every link inside the file, none visited twice.
    const qint64 blockSize = qint64(blockKb) * 1024;
    // Blocks are numbered from 1 after the header. With a 2048-byte header and 2 KB blocks, an
    // 8192-byte file has 3 blocks, and block 2 starts at 2048 + 1 * 2048 = 4096.
    const qint64 blocks = (size - headerSize) / blockSize;
    // There is one more slot than blocks, so block numbers index it directly and slot 0 stays
    // unused.
    QVector<bool> visited(blocks + 1, false);
    // A link of 0 ends the chain, and a first block of 0 means the table has no data blocks.
    for (qint64 block = firstBlock; block != 0;) {
        if (block > blocks || visited[block])
            return QStringLiteral("damaged chain of blocks");
        visited[block] = true;
        if (!file.seek(headerSize + (block - 1) * blockSize))
            return file.errorString();
        const QByteArray link = file.read(2);
        if (link.size() != 2)
            return QStringLiteral("damaged chain of blocks");
        // The first two bytes of each block name the next block.
        block = qFromLittleEndian<quint16>(link.constData());
    }
    return {};
}

// Keeps only pxlib's first message; later ones are dropped until the text is cleared.
void collectError(pxdoc_t*, int, const char* message, void* data)
{
    auto* text = static_cast<QString*>(data);
    if (text->isEmpty())
        *text = QString::fromLocal8Bit(message).trimmed();
}

// PX_boot runs once in the process, on the first open; a function-local static is initialised once
// even when threads race to it.
void bootOnce()
{
    static const bool booted = [] {
        PX_boot();
        return true;
    }();
    (void)booted;
}

} // namespace

struct ParadoxTable::Private {
    pxdoc_t* doc = nullptr;
    bool opened = false;
    QString error; ///< the first complaint pxlib made, for the message
    QString memoPath;
    std::unique_ptr<ParadoxMemoFile> memo;
    int recordSize = 0;

    // PX_close is called only after PX_open_file succeeded, but the document is deleted whenever
    // it was made, so a throw anywhere in `open` frees it.
    ~Private()
    {
        if (doc) {
            if (opened)
                PX_close(doc);
            PX_delete(doc);
        }
    }

    // The memo file is opened on the first memo that points into it, so a table without one fails
    // only at such a record and not at `open`.
    ParadoxMemoFile& memoFile(const QString& tablePath)
    {
        if (!memo) {
            if (memoPath.isEmpty())
                throw ParadoxError(QStringLiteral("The memo file of %1 is missing.").arg(tablePath));
            memo = std::make_unique<ParadoxMemoFile>(memoPath);
        }
        return *memo;
    }
};

// An exact match is tried first; otherwise the first directory entry equal to `name` without
// regard to case is taken, or empty when there is none. An empty directory means the current one.
QString findFileIgnoringCase(const QString& directory, const QString& name)
{
    const QDir dir(directory.isEmpty() ? QStringLiteral(".") : directory);
    if (QFileInfo(dir.filePath(name)).isFile())
        return dir.filePath(name);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

// A missing table throws with the path as it was asked for, not as it was found.
std::unique_ptr<ParadoxTable> ParadoxTable::open(const QString& directory, const QString& fileName)
{
    const QString path = findFileIgnoringCase(directory, fileName);
    if (path.isEmpty())
        throw ParadoxError(QStringLiteral("The table %1 is missing.")
                               .arg(QDir(directory).filePath(fileName)));
    return open(path);
}

std::unique_ptr<ParadoxTable> ParadoxTable::open(const QString& path)
{
    bootOnce();
    auto d = std::make_unique<Private>();
    const QFileInfo info(path);
    if (!info.isFile())
        throw ParadoxError(QStringLiteral("The table %1 is missing.").arg(path));
    if (const QString problem = headerProblem(path); !problem.isEmpty())
        throw ParadoxError(QStringLiteral("%1 is not a Paradox table that can be read (%2).").arg(path, problem));
    // `d->error` collects pxlib's first complaint through `collectError`, so the messages below
    // can say why a step failed.
    d->doc = PX_new3(collectError, nullptr, nullptr, nullptr, &d->error);
    if (!d->doc)
        throw ParadoxError(QStringLiteral("The table %1 cannot be read: out of memory.").arg(path));
    if (PX_open_file(d->doc, QFile::encodeName(path).constData()) < 0) {
        QString why = d->error.isEmpty() ? QStringLiteral("unknown reason") : d->error;
        throw ParadoxError(QStringLiteral("%1 is not a Paradox table (%2).").arg(path, why));
    }
    d->opened = true;
    const pxhead_t* head = d->doc->px_head;
    // A header that pxlib accepted is still refused when it has no fields, no record size or a
    // negative record count.
    if (!head || head->px_numfields <= 0 || head->px_recordsize <= 0 || head->px_numrecords < 0)
        throw ParadoxError(QStringLiteral("%1 is not a Paradox table (bad header).").arg(path));
    d->recordSize = head->px_recordsize;
    // The memo file carries the table's base name; Paradox writes ".MB" or ".mb".
    d->memoPath = findFileIgnoringCase(info.absolutePath(), info.completeBaseName() + QStringLiteral(".mb"));

    // From here on the table owns `d`, so a throw below destroys it and with it the pxlib
    // document.
    std::unique_ptr<ParadoxTable> table(new ParadoxTable(std::move(d)));
    table->m_path = path;
    table->m_recordCount = head->px_numrecords;
    int used = 0;
    for (int i = 0; i < head->px_numfields; ++i) {
        const pxfield_t* field = PX_get_field(table->m_d->doc, i);
        if (!field || field->px_flen <= 0)
            throw ParadoxError(QStringLiteral("%1 is not a Paradox table (bad field list).").arg(path));
        ParadoxField f;
        f.name = fromCp1252(QByteArray(field->px_fname ? field->px_fname : ""));
        f.type = typeOf(field->px_ftype);
        f.length = field->px_flen;
        // pxlib copies a number into a buffer of its own size: a damaged header must not
        // hand it a longer field.
        const int fixed = fixedLength(f.type);
        // For example, a Long field stored with 8 bytes is refused, as is a blob field under 10
        // bytes, which could not hold its blob reference.
        if ((fixed > 0 && f.length != fixed) || (isBlobType(f.type) && f.length < 10) || f.length > 255)
            throw ParadoxError(QStringLiteral("%1 is damaged (field %2 is %3 bytes long).").arg(path, f.name).arg(f.length));
        used += f.length;
        table->m_fields.append(f);
    }
    // The fields lie end to end in a record, so together their lengths must fit in `recordSize`.
    if (used > table->m_d->recordSize)
        throw ParadoxError(QStringLiteral("%1 is damaged (fields longer than a record).").arg(path));
    return table;
}

ParadoxTable::ParadoxTable(std::unique_ptr<Private> d) : m_d(std::move(d)) {}

ParadoxTable::~ParadoxTable() = default;

// Names are matched without regard to case; the result is -1 when no field has the name.
int ParadoxTable::fieldIndex(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariantList ParadoxTable::record(int index) const
{
    // `index` counts from 0, while the message counts from 1.
    if (index < 0 || index >= m_recordCount)
        throw ParadoxError(QStringLiteral("%1 has no record %2.").arg(m_path).arg(index + 1));
    QByteArray buffer(m_d->recordSize, '\0');
    // Cleared so that the message below carries this read's complaint and not an earlier one.
    m_d->error.clear();
    if (!PX_get_record(m_d->doc, index, buffer.data()))
        throw ParadoxError(QStringLiteral("Record %1 of %2 cannot be read (%3).")
                               .arg(index + 1).arg(m_path, m_d->error));

    QVariantList values;
    values.reserve(m_fields.size());
    // `at` moves forward by each field's length, in the order of the field list, so each value
    // starts where the previous one ended.
    char* at = buffer.data();
    for (const ParadoxField& field : m_fields) {
        const int len = field.length;
        if (allZero(at, len)) {
            values.append(QVariant());
            at += len;
            continue;
        }
        QVariant value;
        switch (field.type) {
        case ParadoxType::Alpha: {
            // The text ends at its first zero byte or at the end of the field.
            const char* end = std::find(at, at + len, '\0');
            value = fromCp1252(QByteArray(at, int(end - at)));
            break;
        }
        case ParadoxType::Short: {
            short v = 0;
            if (PX_get_data_short(m_d->doc, at, len, &v) > 0)
                value = qint64(v);
            break;
        }
        case ParadoxType::Long:
        case ParadoxType::AutoInc:
        case ParadoxType::Date:
        case ParadoxType::Time: {
            long v = 0;
            // A failed conversion leaves the value null.
            if (PX_get_data_long(m_d->doc, at, len, &v) <= 0)
                break;
            // A Date counts days as `dateFromSerial` expects, and a Time is read as milliseconds
            // since midnight.
            if (field.type == ParadoxType::Date)
                value = dateFromSerial(v);
            else if (field.type == ParadoxType::Time)
                value = QTime::fromMSecsSinceStartOfDay(int(v));
            else
                value = qint64(v);
            break;
        }
        case ParadoxType::Number:
        case ParadoxType::Currency:
        case ParadoxType::Timestamp: {
            double v = 0;
            if (PX_get_data_double(m_d->doc, at, len, &v) <= 0)
                break;
            if (field.type == ParadoxType::Timestamp) {
                // Milliseconds since the start of year 1, counted like a Date's days.
                const double days = v / 86400000.0;
                // For v = 63072000000000 + 43200000, days is 730000.5, which gives day 730000 and
                // 43200000 ms, that is noon.
                const long whole = long(days);
                // Half a millisecond is added before truncating, so the fraction rounds to the
                // nearest millisecond.
                const int ms = int((days - whole) * 86400000.0 + 0.5);
                value = QDateTime(dateFromSerial(whole), QTime(0, 0).addMSecs(ms));
            } else {
                value = v;
            }
            break;
        }
        case ParadoxType::Logical: {
            char v = 0;
            if (PX_get_data_byte(m_d->doc, at, len, &v) > 0)
                value = v != 0;
            break;
        }
        case ParadoxType::Bcd: {
            char* text = nullptr;
            if (PX_get_data_bcd(m_d->doc, reinterpret_cast<unsigned char*>(at), len, &text) > 0 && text) {
                // pxlib gives the BCD value as text, which is parsed into a double and then freed
                // through the document's own `free`.
                value = QString::fromLatin1(text).toDouble();
                m_d->doc->free(m_d->doc, text);
            }
            break;
        }
        case ParadoxType::Memo:
        case ParadoxType::FormattedMemo:
        case ParadoxType::Blob:
        case ParadoxType::Ole:
        case ParadoxType::Graphic: {
            // The leader holds the start of the blob; offset, length and modifier follow it.
            const int leader = len - 10;
            // For a 20-byte field the leader is 10 bytes, the offset is read from bytes 10 to 13
            // and the length from bytes 14 to 17.
            const auto offset = qFromLittleEndian<quint32>(at + leader);
            const auto size = qFromLittleEndian<quint32>(at + leader + 4);
            QByteArray bytes;
            // A zero length gives a null value, whatever the offset.
            if (size == 0)
                break;
            // Offset 0 means the blob sits in the leader itself, cut to the leader's length.
            if (offset == 0)
                bytes = QByteArray(at, int(std::min<quint32>(size, quint32(leader))));
            else
                bytes = m_d->memoFile(m_path).blob(offset, size);
            if (isMemoText(field.type)) {
                // Zero bytes at the end of memo text are dropped before the cp1252 conversion.
                while (bytes.endsWith('\0'))
                    bytes.chop(1);
                value = fromCp1252(bytes);
            } else {
                value = bytes;
            }
            break;
        }
        case ParadoxType::Bytes:
        case ParadoxType::Unknown:
            // Bytes fields and unknown kinds come back as their raw bytes.
            value = QByteArray(at, len);
            break;
        }
        values.append(value);
        at += len;
    }
    return values;
}

} // namespace zaf::store
