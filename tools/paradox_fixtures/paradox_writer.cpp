/*
 * Writes a Paradox table for fixtures. pxlib creates the .db file and stores each record, while
 * memo and blob values too long for their field's leader are laid out here, in memory, as the .mb
 * image. The constructor builds pxlib's field list, and append packs one zero-filled record field
 * by field through putValue, which hands long memos to storeBlob. close must come last: it ends
 * the table and writes the .mb file beside it, and the destructor calls it if it was not called.
 */
#include "paradox_writer.h"

#include "core/cp1252.h"
#include "store/upkeep/paradox_memo_file.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <QtEndian>
#include <stdexcept>

extern "C" {
#include <paradox.h>
}

namespace zaf::fixtures {

using store::ParadoxField;
using store::ParadoxMemoFile;
using store::ParadoxType;

namespace {

// Subtracted from the day number PX_GregorianToSdn returns, giving the day count that Date and
// Timestamp fields store.
constexpr long SerialDayOffset = 1721425;

// Unknown has no pxlib code and falls out of the switch to the throw, so no table is created with
// such a field.
char typeCode(ParadoxType type)
{
    switch (type) {
    case ParadoxType::Alpha: return pxfAlpha;
    case ParadoxType::Date: return pxfDate;
    case ParadoxType::Short: return pxfShort;
    case ParadoxType::Long: return pxfLong;
    case ParadoxType::Currency: return pxfCurrency;
    case ParadoxType::Number: return pxfNumber;
    case ParadoxType::Logical: return pxfLogical;
    case ParadoxType::Memo: return pxfMemoBLOb;
    case ParadoxType::Blob: return pxfBLOb;
    case ParadoxType::FormattedMemo: return pxfFmtMemoBLOb;
    case ParadoxType::Ole: return pxfOLE;
    case ParadoxType::Graphic: return pxfGraphic;
    case ParadoxType::Time: return pxfTime;
    case ParadoxType::Timestamp: return pxfTimestamp;
    case ParadoxType::AutoInc: return pxfAutoInc;
    case ParadoxType::Bcd: return pxfBCD;
    case ParadoxType::Bytes: return pxfBytes;
    case ParadoxType::Unknown: break;
    }
    throw std::runtime_error("field type not writable");
}

// The memo and blob types get 20, which putValue splits into a 10-byte leader and 10 bytes of memo
// reference; Long, Date, Time, AutoInc, Bytes and Unknown fall to 4.
int defaultLength(ParadoxType type)
{
    switch (type) {
    case ParadoxType::Short: return 2;
    case ParadoxType::Logical: return 1;
    case ParadoxType::Number: case ParadoxType::Currency: case ParadoxType::Timestamp: return 8;
    case ParadoxType::Memo: case ParadoxType::FormattedMemo: case ParadoxType::Blob:
    case ParadoxType::Graphic: case ParadoxType::Ole: return 20;
    case ParadoxType::Bcd: return 17;
    case ParadoxType::Alpha: return 20;
    default: return 4;
    }
}

long serialDay(const QDate& date)
{
    return PX_GregorianToSdn(date.year(), date.month(), date.day()) - SerialDayOffset;
}

void putLe16(QByteArray& bytes, int at, quint16 v) { qToLittleEndian(v, bytes.data() + at); }
void putLe32(QByteArray& bytes, int at, quint32 v) { qToLittleEndian(v, bytes.data() + at); }

} // namespace

// A length of 0 or less takes defaultLength, so a Short field given no length gets 2.
ParadoxField pxField(const QString& name, ParadoxType type, int length)
{
    return ParadoxField{name, type, length > 0 ? length : defaultLength(type)};
}

struct ParadoxWriter::Private {
    pxdoc_t* doc = nullptr;
    QString path;
    QVector<ParadoxField> fields;
    int recordSize = 0;
    QByteArray memo;          ///< the memo file as it grows, header block first
    qint64 sharedBlock = -1;  ///< start of the block small memos go into
    int sharedEntries = 0;
    int sharedUsed = 0;       ///< bytes of that block taken, header and entries included
};

// The memo image starts as one zeroed header block, so each block appended later begins at a
// multiple of BlockSize. Any old file at path is removed before pxlib creates the table, and each
// field's length is used as given.
ParadoxWriter::ParadoxWriter(const QString& path, const QVector<ParadoxField>& fields)
    : m_d(std::make_unique<Private>())
{
    m_d->path = path;
    m_d->fields = fields;
    m_d->memo = QByteArray(ParadoxMemoFile::BlockSize, '\0');
    QFile::remove(path);
    m_d->doc = PX_new();
    auto* pxf = static_cast<pxfield_t*>(
        m_d->doc->malloc(m_d->doc, fields.size() * sizeof(pxfield_t), "fixture fields"));
    for (int i = 0; i < fields.size(); ++i) {
        pxf[i].px_fname = PX_strdup(m_d->doc, toCp1252(fields[i].name).constData());
        pxf[i].px_ftype = typeCode(fields[i].type);
        pxf[i].px_flen = fields[i].length;
        pxf[i].px_fdc = 0;
        m_d->recordSize += fields[i].length;
    }
    if (PX_create_file(m_d->doc, pxf, int(fields.size()), QFile::encodeName(path).constData(),
                       pxfFileTypNonIndexDB) < 0)
        throw std::runtime_error("cannot create the Paradox table " + path.toStdString());
}

// close can throw, and this swallows it, so call close directly to learn that the memo file was
// not written.
ParadoxWriter::~ParadoxWriter()
{
    try {
        close();
    } catch (...) {
    }
}

// The returned reference is the block's offset, with WholeBlockEntry or-ed in for a memo of its
// own, or with the entry index for a shared block; both need block offsets to keep their low bits
// free.
quint32 ParadoxWriter::storeBlob(const QByteArray& bytes)
{
    QByteArray& mb = m_d->memo;
    const int block = ParadoxMemoFile::BlockSize;
    if (bytes.size() > SharedLimit) {
        const qint64 start = mb.size();
        // Header and data are rounded up to whole blocks: if they run one byte past a block, the
        // memo takes two.
        const int blocks = (ParadoxMemoFile::WholeBlockHeader + int(bytes.size()) + block - 1) / block;
        QByteArray chunk(blocks * block, '\0');
        chunk[0] = char(ParadoxMemoFile::WholeBlockType);
        putLe16(chunk, 1, quint16(blocks));
        putLe32(chunk, 3, quint32(bytes.size()));
        chunk.replace(ParadoxMemoFile::WholeBlockHeader, bytes.size(), bytes);
        mb.append(chunk);
        return quint32(start) | ParadoxMemoFile::WholeBlockEntry;
    }
    // The table of up to 64 entries comes first; memo data starts on the next 16-byte line.
    constexpr int maxEntries = 64;
    // Data always starts after a table sized for all 64 entries, rounded up to a 16-byte line,
    // whether or not the entries are used.
    constexpr int dataStart = ((ParadoxMemoFile::SharedBlockHeader + maxEntries * ParadoxMemoFile::SharedEntrySize + 15) / 16) * 16;
    const int room = int((bytes.size() + 15) / 16) * 16;
    // A new shared block starts when there is none yet, when all 64 entries are taken, or when
    // this memo's room would run past the block's end.
    if (m_d->sharedBlock < 0 || m_d->sharedEntries == maxEntries || m_d->sharedUsed + room > block) {
        m_d->sharedBlock = mb.size();
        QByteArray chunk(block, '\0');
        chunk[0] = char(ParadoxMemoFile::SharedBlockType);
        putLe16(chunk, 1, 1);
        mb.append(chunk);
        m_d->sharedEntries = 0;
        m_d->sharedUsed = dataStart;
    }
    const int entry = m_d->sharedEntries++;
    const int at = int(m_d->sharedBlock) + ParadoxMemoFile::SharedBlockHeader + entry * ParadoxMemoFile::SharedEntrySize;
    mb[at] = char(m_d->sharedUsed / 16);
    mb[at + 1] = char(room / 16);
    mb[at + 4] = char(bytes.size() % 16);
    mb.replace(int(m_d->sharedBlock) + m_d->sharedUsed, bytes.size(), bytes);
    m_d->sharedUsed += room;
    return quint32(m_d->sharedBlock) | quint32(entry);
}

// The record is already zeroed, so every byte this leaves unwritten stays zero.
void ParadoxWriter::putValue(char* at, const ParadoxField& field, const QVariant& value)
{
    pxdoc_t* doc = m_d->doc;
    const int len = field.length;
    switch (field.type) {
    case ParadoxType::Alpha: {
        QByteArray text = toCp1252(value.toString()).left(len);
        memcpy(at, text.constData(), size_t(text.size()));
        break;
    }
    case ParadoxType::Short: PX_put_data_short(doc, at, len, short(value.toInt())); break;
    case ParadoxType::Long:
    case ParadoxType::AutoInc: PX_put_data_long(doc, at, len, value.toInt()); break;
    case ParadoxType::Date: PX_put_data_long(doc, at, len, int(serialDay(value.toDate()))); break;
    case ParadoxType::Time:
        PX_put_data_long(doc, at, len, value.toTime().msecsSinceStartOfDay());
        break;
    case ParadoxType::Number:
    case ParadoxType::Currency: PX_put_data_double(doc, at, len, value.toDouble()); break;
    case ParadoxType::Timestamp: {
        const QDateTime dt = value.toDateTime();
        // Day count times milliseconds per day, plus the time of day: day 2 at 00:00:01 gives
        // 172801000.
        const double ms = double(serialDay(dt.date())) * 86400000.0 + dt.time().msecsSinceStartOfDay();
        PX_put_data_double(doc, at, len, ms);
        break;
    }
    case ParadoxType::Logical: at[0] = char(value.toBool() ? 0x81 : 0x80); break;
    case ParadoxType::Memo:
    case ParadoxType::FormattedMemo:
    case ParadoxType::Blob:
    case ParadoxType::Ole:
    case ParadoxType::Graphic: {
        const QByteArray bytes = value.typeId() == QMetaType::QByteArray ? value.toByteArray()
                                                                         : toCp1252(value.toString());
        // The last 10 bytes hold the memo reference, the full size and a 16-bit 1, all
        // little-endian. At length 20, a 25-byte memo puts its first 10 bytes in the leader and
        // all of them in the memo image; a memo of 10 bytes or fewer gets reference 0.
        const int leader = len - 10;
        memcpy(at, bytes.constData(), size_t(std::min<qsizetype>(leader, bytes.size())));
        const quint32 offset = bytes.size() > leader ? storeBlob(bytes) : 0;
        qToLittleEndian(offset, at + leader);
        qToLittleEndian(quint32(bytes.size()), at + leader + 4);
        qToLittleEndian(quint16(1), at + leader + 8);
        break;
    }
    case ParadoxType::Bcd:
    case ParadoxType::Bytes:
    case ParadoxType::Unknown: {
        const QByteArray bytes = value.toByteArray().left(len);
        memcpy(at, bytes.constData(), size_t(bytes.size()));
        break;
    }
    }
}

// Values past the field count are ignored, and invalid or null ones leave their field zero; the
// offset still advances by each field's length, so later fields stay in place.
void ParadoxWriter::append(const QVariantList& values)
{
    QByteArray record(m_d->recordSize, '\0');
    char* at = record.data();
    for (int i = 0; i < m_d->fields.size(); ++i) {
        if (i < values.size() && values[i].isValid() && !values[i].isNull())
            putValue(at, m_d->fields[i], values[i]);
        at += m_d->fields[i].length;
    }
    if (PX_put_record(m_d->doc, record.data()) < 0)
        throw std::runtime_error("cannot write a record to " + m_d->path.toStdString());
}

// Only the first call acts, since it clears doc. The .mb file is written only when some memo grew
// the image past its header block, and it is named after the table's complete base name:
// dir/LOG.DB gives dir/LOG.mb.
void ParadoxWriter::close()
{
    if (!m_d->doc)
        return;
    PX_close(m_d->doc);
    PX_delete(m_d->doc);
    m_d->doc = nullptr;
    if (m_d->memo.size() > ParadoxMemoFile::BlockSize) {
        const QFileInfo info(m_d->path);
        QFile file(info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".mb"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(m_d->memo) != m_d->memo.size())
            throw std::runtime_error("cannot write the memo file of " + m_d->path.toStdString());
    }
}

} // namespace zaf::fixtures
