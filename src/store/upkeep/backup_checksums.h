#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>
#include <optional>

namespace zaf::store::backup_checksums {

// A backup writes the size and CRC-32C of each table file it copies that the program had
// found sound, beside the files, as it makes them. A restore whose copy of a table has the
// size and sum written for it has the very bytes of that sound file: it needs no check of
// every page. A copy that differs, a table without a sum, or a backup without sums (made by
// an earlier version) is checked in full as before.

/// The name of the list in a backup directory.
extern const char kFileName[];

struct Sum {
    qint64 size = 0;
    std::uint32_t crc = 0;
    bool operator==(const Sum& o) const { return size == o.size && crc == o.crc; }
};

/// The size and sum of a file as it is now; none when it cannot be read.
std::optional<Sum> of(const QString& path);
/// The list's text: one line per file, its sum, size and name.
QByteArray format(const QHash<QString, Sum>& sums);
/// The sums a list holds by file name; lines that are not whole sums are left out.
QHash<QString, Sum> parse(const QByteArray& text);
/// The sums written in the backup directory `dir` (with its separator); none when it has no list.
QHash<QString, Sum> readFrom(const QString& dir);

} // namespace zaf::store::backup_checksums
