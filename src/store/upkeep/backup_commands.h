#pragma once

namespace zaf::store {

class TData_Form;

/// "&Backup Data": asks for the directory (the last one used is offered), backs the store up
/// there and offers to mirror the pictures into its `pictures` sub-directory.
void backupDataCommand(TData_Form& data);
/// "&Restore Data": asks for the directory, restores the store from it and offers to mirror
/// its `pictures` sub-directory back; the pictures are offered after a restore and after a
/// declined one, not after one that failed.
void restoreDataCommand(TData_Form& data);

} // namespace zaf::store
