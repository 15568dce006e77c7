#pragma once

#include "store/engine/errors.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

namespace zaf::store {

/// A Paradox table that cannot be opened or read: not a Paradox table, damaged, or a memo
/// file missing. The message says which file and why.
class ParadoxError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

/// The kinds of field a Paradox table header names.
enum class ParadoxType {
    Alpha, Date, Short, Long, Currency, Number, Logical, Memo, Blob, FormattedMemo, Ole,
    Graphic, Time, Timestamp, AutoInc, Bcd, Bytes, Unknown
};

/// One field of a Paradox table as its header describes it.
struct ParadoxField {
    QString name;
    ParadoxType type = ParadoxType::Unknown;
    int length = 0; ///< bytes the field takes in a record
};

/// The path of `name` inside `directory`, matched without regard to letter case (the tables
/// of other programs come as "LOG.DB" or "log.db"); an exact match wins. Empty if none.
QString findFileIgnoringCase(const QString& directory, const QString& name);

/// A Paradox table (`.db`) of another program or of an old version of this one, read record
/// by record. Values come typed: text (Windows-1252) and memos as QString, Short, Long and
/// AutoInc as qint64, Number and Currency as double, Date as QDate, Time as QTime, Timestamp
/// as QDateTime, Logical as bool, BLOb, Graphic, OLE and Bytes as QByteArray; an empty field
/// is an invalid QVariant. Memo text beyond the record's leader is read from the table's
/// `.mb` file beside it by a reader of our own.
class ParadoxTable {
public:
    /// Opens the table file at `path` (read only). Throws ParadoxError.
    static std::unique_ptr<ParadoxTable> open(const QString& path);
    /// Opens `fileName` inside `directory`, the name matched without regard to letter case.
    static std::unique_ptr<ParadoxTable> open(const QString& directory, const QString& fileName);
    ~ParadoxTable();
    ParadoxTable(const ParadoxTable&) = delete;
    ParadoxTable& operator=(const ParadoxTable&) = delete;

    /// The path the table was opened from.
    const QString& path() const { return m_path; }
    /// The fields in table order.
    const QVector<ParadoxField>& fields() const { return m_fields; }
    /// The position of the field called `name` (letter case ignored), or -1.
    int fieldIndex(const QString& name) const;
    /// The number of records.
    int recordCount() const { return m_recordCount; }
    /// The values of record `index` (from 0) in field order. Throws ParadoxError.
    QVariantList record(int index) const;

private:
    struct Private;
    explicit ParadoxTable(std::unique_ptr<Private> d);

    std::unique_ptr<Private> m_d;
    QString m_path;
    QVector<ParadoxField> m_fields;
    int m_recordCount = 0;
};

} // namespace zaf::store
