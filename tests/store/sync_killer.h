#pragma once

namespace zaf::test {

/// The exit status of a process the sync killer ended.
constexpr int kKilledAtSync = 77;

/// Puts a layer over SQLite's own file system layer, as the default for connections opened
/// from now on, that can end the process just before a file is synced: a crash at that
/// point of a commit, with everything written so far in the files (as a killed process
/// leaves them). For a child process of a test only.
void installSyncKiller();
/// From now on, the `n`-th sync (1 = the next) ends the process with `kKilledAtSync`
/// instead of syncing; 0 never does.
void armSyncKiller(int n);

} // namespace zaf::test
