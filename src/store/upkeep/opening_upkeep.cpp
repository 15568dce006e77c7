#include "store/upkeep/opening_upkeep.h"

#include "core/program_dir.h"
#include "store/engine/commit_record.h"

#include "store/upkeep/backup.h"
#include "store/upkeep/restore.h"
#include "store/upkeep/sort_repair.h"
#include "store/upkeep/table_upgrade.h"

namespace zaf::store {

bool upkeepBeforeOpening()
{
    // First, so a restore or an upgrade starts from files that each hold a whole bulk write.
    commit_record::finishInterrupted(dataDirectory());
    finishInterruptedRestore();
    finishInterruptedBackups();
    if (!checkTableVersion())
        return false;
    repairInterruptedSort();
    return true;
}

} // namespace zaf::store
