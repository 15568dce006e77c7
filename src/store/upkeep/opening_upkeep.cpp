#include "store/upkeep/opening_upkeep.h"

#include "store/upkeep/backup.h"
#include "store/upkeep/restore.h"
#include "store/upkeep/sort_repair.h"
#include "store/upkeep/table_upgrade.h"

namespace zaf::store {

bool upkeepBeforeOpening()
{
    finishInterruptedRestore();
    finishInterruptedBackups();
    if (!checkTableVersion())
        return false;
    repairInterruptedSort();
    return true;
}

} // namespace zaf::store
