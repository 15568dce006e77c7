/*
 * Keeps a process-wide note of files found sound, keyed by device and inode so that a renamed file
 * keeps its note. remember stats the file and stores its device, inode, size and modification
 * time. unchanged stats it again and is true only when all four match the note and no non-empty
 * "-wal" file sits beside it. A failed stat leaves nothing noted and answers false.
 */
#include "store/engine/sound_files.h"

#include <QFile>
#include <QHash>

#include <sys/stat.h>
#include <tuple>

namespace zaf::store::sound_files {
namespace {

struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    struct timespec modified {};

    // Time compares to the nanosecond, so a rewrite within the same second still differs.
    bool operator==(const Identity& o) const
    {
        return std::tie(device, inode, size, modified.tv_sec, modified.tv_nsec) ==
               std::tie(o.device, o.inode, o.size, o.modified.tv_sec, o.modified.tv_nsec);
    }
};

// By the file itself, not its name: a copy checked where it was staged keeps its note when
// it is renamed into place.
using FileKey = QPair<quint64, quint64>;

QHash<FileKey, Identity>& noted()
{
    static QHash<FileKey, Identity> files;
    return files;
}

FileKey keyOf(const Identity& id)
{
    return {quint64(id.device), quint64(id.inode)};
}

bool identify(const QString& fileName, Identity& id)
{
    struct stat st {};
    if (::stat(QFile::encodeName(fileName).constData(), &st) != 0)
        return false;
    id = Identity{st.st_dev, st.st_ino, st.st_size, st.st_mtim};
    return true;
}

} // namespace

void remember(const QString& fileName)
{
    Identity id;
    if (identify(fileName, id))
        noted().insert(keyOf(id), id);
}

bool unchanged(const QString& fileName)
{
    Identity now;
    if (!identify(fileName, now))
        return false;
    const auto it = noted().constFind(keyOf(now));
    // A file rewritten in place keeps its key, so this comparison is what rejects it.
    if (it == noted().cend() || !(now == *it))
        return false;
    struct stat log {};
    // A log that cannot be stat'ed counts as absent. An empty one also passes.
    return ::stat(QFile::encodeName(fileName + QStringLiteral("-wal")).constData(), &log) != 0 || log.st_size == 0;
}

} // namespace zaf::store::sound_files
