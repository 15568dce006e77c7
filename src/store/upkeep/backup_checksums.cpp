/*
 * Keeps and reads a plain-text list of the size and CRC-32C of files. `of` measures one file
 * through `fileCrc32c`, and `format` writes a name-to-sum map as a header line followed by one
 * line per file, sorted by name. `parse` reads such text back into a map, and `readFrom` feeds it
 * a backup directory's list, so a missing list or a wrong header gives an empty map.
 */
#include "store/upkeep/backup_checksums.h"

#include "store/upkeep/file_checksum.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringList>
#include <algorithm>

namespace zaf::store::backup_checksums {

const char kFileName[] = "checksums.crc";

namespace {

const char kHeader[] = "ZAF table checksums 1";

} // namespace

std::optional<Sum> of(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return std::nullopt;
    const std::optional<std::uint32_t> crc = fileCrc32c(path);
    if (!crc)
        return std::nullopt;
    return Sum{info.size(), *crc};
}

QByteArray format(const QHash<QString, Sum>& sums)
{
    QStringList names = sums.keys();
    std::sort(names.begin(), names.end());
    QByteArray text = QByteArray(kHeader) + '\n';
    for (const QString& name : names) {
        const Sum& sum = sums[name];
        // A sum of 0x1a2b for a 4096-byte file FOO.DB gives the line "00001a2b 4096 FOO.DB".
        text += QByteArray::number(sum.crc, 16).rightJustified(8, '0') + ' ' + QByteArray::number(sum.size) + ' ' +
                name.toUtf8() + '\n';
    }
    return text;
}

QHash<QString, Sum> parse(const QByteArray& text)
{
    QHash<QString, Sum> sums;
    const QList<QByteArray> lines = text.split('\n');
    if (lines.isEmpty() || lines.first().trimmed() != kHeader)
        return sums;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // A name holding a space splits into more than three parts and is skipped, as is a sum not
        // written with exactly eight digits; a name met twice keeps its last sum.
        const QList<QByteArray> parts = lines[i].trimmed().split(' ');
        if (parts.size() != 3 || parts[0].size() != 8 || parts[2].isEmpty())
            continue;
        bool crcOk = false, sizeOk = false;
        const uint crc = parts[0].toUInt(&crcOk, 16);
        const qint64 size = parts[1].toLongLong(&sizeOk);
        if (crcOk && sizeOk && size >= 0)
            sums.insert(QString::fromUtf8(parts[2]), Sum{size, std::uint32_t(crc)});
    }
    return sums;
}

QHash<QString, Sum> readFrom(const QString& dir)
{
    QFile file(dir + QLatin1String(kFileName));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A list far larger than any real one is no list of ours.
    return parse(file.read(1 << 16));
}

} // namespace zaf::store::backup_checksums
