/*
 * Wraps SQLite's default file system layer in one whose files pass every call to the underlying
 * file, except sync, which counts calls and can end the process at a chosen count.
 * installSyncKiller copies the default layer, widens each file allocation to hold the wrapper
 * followed by the real file, swaps in its own open and registers the copy as the new default.
 * armSyncKiller sets the target count and restarts the counter. The target and counter are
 * process-wide globals shared by every file opened through the layer. Only connections opened
 * after installation go through it.
 */
#include "sync_killer.h"

#include <sqlite3.h>
#include <unistd.h>

namespace zaf::test {
namespace {

// base must stay the first member: SQLite hands the wrapper functions a pointer to it, and they
// cast that pointer to the whole struct.
struct KillerFile {
    sqlite3_file base;
    sqlite3_file* real; ///< the file of the layer below, right after this one in memory
};

// Non-null also marks the layer as installed.
sqlite3_vfs* g_below = nullptr;
// Zero means disarmed: syncs are neither counted nor stopped.
int g_killAt = 0;
int g_syncs = 0;

sqlite3_file* below(sqlite3_file* f)
{
    return reinterpret_cast<KillerFile*>(f)->real;
}

int killerSync(sqlite3_file* f, int flags)
{
    // With g_killAt at 3, the third sync after arming exits before anything is synced. _exit runs
    // no destructors or exit handlers, so nothing is flushed or closed on the way out.
    if (g_killAt > 0 && ++g_syncs == g_killAt)
        _exit(kKilledAtSync);
    return below(f)->pMethods->xSync(below(f), flags);
}

// Every other call goes straight to the layer below.
const sqlite3_io_methods kMethods = {
    3,
    [](sqlite3_file* f) { return below(f)->pMethods->xClose(below(f)); },
    [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return below(f)->pMethods->xRead(below(f), b, n, o); },
    [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) { return below(f)->pMethods->xWrite(below(f), b, n, o); },
    [](sqlite3_file* f, sqlite3_int64 size) { return below(f)->pMethods->xTruncate(below(f), size); },
    killerSync,
    [](sqlite3_file* f, sqlite3_int64* size) { return below(f)->pMethods->xFileSize(below(f), size); },
    [](sqlite3_file* f, int lock) { return below(f)->pMethods->xLock(below(f), lock); },
    [](sqlite3_file* f, int lock) { return below(f)->pMethods->xUnlock(below(f), lock); },
    [](sqlite3_file* f, int* out) { return below(f)->pMethods->xCheckReservedLock(below(f), out); },
    [](sqlite3_file* f, int op, void* arg) { return below(f)->pMethods->xFileControl(below(f), op, arg); },
    [](sqlite3_file* f) { return below(f)->pMethods->xSectorSize(below(f)); },
    [](sqlite3_file* f) { return below(f)->pMethods->xDeviceCharacteristics(below(f)); },
    [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return below(f)->pMethods->xShmMap(below(f), page, size, extend, out);
    },
    [](sqlite3_file* f, int offset, int n, int flags) { return below(f)->pMethods->xShmLock(below(f), offset, n, flags); },
    [](sqlite3_file* f) { below(f)->pMethods->xShmBarrier(below(f)); },
    [](sqlite3_file* f, int deleteFlag) { return below(f)->pMethods->xShmUnmap(below(f), deleteFlag); },
    [](sqlite3_file* f, sqlite3_int64 o, int n, void** out) { return below(f)->pMethods->xFetch(below(f), o, n, out); },
    [](sqlite3_file* f, sqlite3_int64 o, void* p) { return below(f)->pMethods->xUnfetch(below(f), o, p); },
};

// The real file lives in the bytes right after the KillerFile, which the enlarged szOsFile
// reserves in the same allocation.
int killerOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags)
{
    auto* file = reinterpret_cast<KillerFile*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    const int rc = g_below->xOpen(g_below, name, file->real, flags, outFlags);
    // If the lower open leaves no methods, the wrapper gets none either, so SQLite will not call
    // xClose through kMethods on a file that never opened.
    file->base.pMethods = file->real->pMethods ? &kMethods : nullptr;
    return rc;
}

} // namespace

void installSyncKiller()
{
    // Static because SQLite keeps the registered pointer, so the struct must outlive every
    // connection.
    static sqlite3_vfs vfs;
    // Returning early on a second call keeps g_below from ever pointing at this layer itself.
    if (g_below)
        return;
    g_below = sqlite3_vfs_find(nullptr);
    vfs = *g_below;
    vfs.zName = "zaf_sync_killer";
    // If the lower layer needs N bytes per file, each file here takes sizeof(KillerFile) + N.
    vfs.szOsFile = int(sizeof(KillerFile)) + g_below->szOsFile;
    vfs.xOpen = killerOpen;
    sqlite3_vfs_register(&vfs, 1);
}

void armSyncKiller(int n)
{
    // The counter restarts, so n counts from this call.
    g_killAt = n;
    g_syncs = 0;
}

} // namespace zaf::test
