#pragma once

#include "core/progress.h"

namespace zaf::store {

class TData_Form;

/// "&Backup Data": asks for the directory (the last one used is offered), backs the store up
/// there and offers to mirror the pictures into its `pictures` sub-directory.
/// The copying runs through `asOperation` (the window's long operation: a count of the files,
/// Cancel); the questions come before and between, outside it.
void backupDataCommand(TData_Form& data, const LongWork& asOperation = {});
/// "&Restore Data": asks for the directory, restores the store from it and offers to mirror
/// its `pictures` sub-directory back; the pictures are offered after a restore and after a
/// declined one, not after one that failed.
void restoreDataCommand(TData_Form& data, const LongWork& asOperation = {});

} // namespace zaf::store
