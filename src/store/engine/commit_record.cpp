#include "store/engine/commit_record.h"

#include "core/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace zaf::store::commit_record {
namespace {

// SQLite's documented file formats: the shared-memory index begins with two copies of a
// 48-byte header (equal when it is whole), the write-ahead log with a 32-byte header, and
// every frame is 24 bytes of frame header and one page.
constexpr int kIndexHeader = 48;
constexpr int kLogHeader = 32;
constexpr int kFrameHeader = 24;
constexpr quint32 kIndexVersion = 3007000;

const char kRecordName[] = ".zaf-commit";
const char kEndLine[] = "end";

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

QByteArray readStart(const QString& fileName, int size)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(size);
}

bool syncPath(const QString& path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// A rename or removal is only durable once the directory holding the name is written out.
bool syncDirectory(const QString& dir)
{
    return syncPath(dir, O_RDONLY | O_DIRECTORY);
}

// Cuts the log back to where it ended before the batch. A header other than the one noted
// means the log was begun anew in the batch, which SQLite only does once everything in it
// is in the database file: then none of the log is needed.
bool takeBack(const LogEnd& end)
{
    const QString log = end.file + QStringLiteral("-wal");
    const QFileInfo info(log);
    if (!info.exists())
        return true;
    qint64 keep = 0;
    if (end.frames > 0 && readStart(log, kLogHeader) == end.header)
        keep = kLogHeader + end.frames * end.frameSize;
    if (info.size() > keep && ::truncate(QFile::encodeName(log).constData(), keep) != 0)
        return false;
    return syncPath(log, O_RDWR);
}

std::optional<std::vector<LogEnd>> parse(const QString& directory, const QByteArray& text)
{
    std::vector<LogEnd> ends;
    const QList<QByteArray> lines = text.split('\n');
    for (const QByteArray& line : lines) {
        if (line == kEndLine)
            return ends;
        const QList<QByteArray> parts = line.split('\t');
        if (parts.size() != 4)
            return std::nullopt;
        LogEnd end;
        end.file = QDir(directory).absoluteFilePath(QString::fromUtf8(QByteArray::fromHex(parts[0])));
        end.frames = parts[1].toLongLong();
        end.frameSize = parts[2].toLongLong();
        end.header = QByteArray::fromHex(parts[3]);
        ends.push_back(end);
    }
    return std::nullopt; // no end line: not the record as it was written
}

} // namespace

std::optional<LogEnd> logEndOf(const QString& databaseFile)
{
    const QByteArray index = readStart(databaseFile + QStringLiteral("-shm"), 2 * kIndexHeader);
    if (index.size() < 2 * kIndexHeader ||
        std::memcmp(index.constData(), index.constData() + kIndexHeader, kIndexHeader) != 0)
        return std::nullopt;
    quint32 version = 0, frames = 0;
    quint16 pageSize = 0;
    std::memcpy(&version, index.constData(), 4);
    std::memcpy(&pageSize, index.constData() + 14, 2);
    std::memcpy(&frames, index.constData() + 16, 4);
    if (version != kIndexVersion || index[12] == 0)
        return std::nullopt;
    LogEnd end;
    end.file = databaseFile;
    end.frames = frames;
    // 65,536 does not fit the field's 16 bits and is kept as 1.
    end.frameSize = kFrameHeader + ((pageSize & 0xfe00) | ((pageSize & 1) << 16));
    if (frames > 0) {
        end.header = readStart(databaseFile + QStringLiteral("-wal"), kLogHeader);
        if (end.header.size() != kLogHeader)
            return std::nullopt;
    }
    return end;
}

QString recordFile(const QString& directory)
{
    return QDir(directory).filePath(QLatin1String(kRecordName));
}

bool write(const QString& directory, const std::vector<LogEnd>& ends, QString& error)
{
    QByteArray text;
    for (const LogEnd& end : ends)
        text += QDir(directory).relativeFilePath(end.file).toUtf8().toHex() + '\t' + QByteArray::number(end.frames) +
                '\t' + QByteArray::number(end.frameSize) + '\t' + end.header.toHex() + '\n';
    text += kEndLine;
    // Written beside its place and renamed there: the record is whole or absent.
    const QString name = recordFile(directory);
    const QString fresh = name + QStringLiteral(".new");
    const int fd = ::open(QFile::encodeName(fresh).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = systemError();
        return false;
    }
    bool ok = writeAllBytes(fd, text.constData(), text.size()) && ::fsync(fd) == 0;
    if (!ok)
        error = systemError();
    ::close(fd);
    if (ok && ::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(name).constData()) != 0) {
        error = systemError();
        ok = false;
    }
    if (ok && !syncDirectory(directory)) {
        error = systemError();
        QFile::remove(name);
        ok = false;
    }
    if (!ok)
        QFile::remove(fresh);
    return ok;
}

void remove(const QString& directory)
{
    QFile::remove(recordFile(directory));
    syncDirectory(directory);
}

bool finishInterrupted(const QString& directory)
{
    const QString name = recordFile(directory);
    QFile::remove(name + QStringLiteral(".new")); // never renamed: no share was committed
    if (!QFileInfo::exists(name))
        return false;
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        return true; // left for an opening that can read it
    const std::optional<std::vector<LogEnd>> ends = parse(directory, f.readAll());
    f.close();
    bool done = true;
    if (ends)
        for (const LogEnd& end : *ends)
            done = takeBack(end) && done;
    // A file that could not be cut back keeps the record for the next opening to try again.
    if (done)
        remove(directory);
    return true;
}

} // namespace zaf::store::commit_record
