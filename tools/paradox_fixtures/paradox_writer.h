#pragma once

#include "store/upkeep/paradox_table.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

namespace zaf::fixtures {

/// Writes small Paradox tables for tests and samples: the `.db` file through pxlib's own
/// writer, and the memo file (`.mb`) by a writer of ours, since pxlib cannot write one
/// safely. Values are given as ParadoxTable reads them (an invalid QVariant is empty).
/// Memos longer than the field's leader go to the memo file: up to `SharedLimit` bytes into
/// blocks shared by several memos, longer ones into whole blocks of their own.
class ParadoxWriter {
public:
    static constexpr int SharedLimit = 1024;

    /// Creates the table at `path` (a `.db` name) with `fields`. Throws std::runtime_error.
    ParadoxWriter(const QString& path, const QVector<store::ParadoxField>& fields);
    ~ParadoxWriter();
    ParadoxWriter(const ParadoxWriter&) = delete;
    ParadoxWriter& operator=(const ParadoxWriter&) = delete;

    /// Adds one record, values in field order (missing trailing values are empty).
    void append(const QVariantList& values);
    /// Finishes the table and writes the memo file beside it when a memo needs one.
    void close();

private:
    quint32 storeBlob(const QByteArray& bytes);
    void putValue(char* at, const store::ParadoxField& field, const QVariant& value);

    struct Private;
    std::unique_ptr<Private> m_d;
};

/// A field description, for short tables of fields in tests.
store::ParadoxField pxField(const QString& name, store::ParadoxType type, int length = 0);

} // namespace zaf::fixtures
