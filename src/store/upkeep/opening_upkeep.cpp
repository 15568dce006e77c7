#include "store/upkeep/opening_upkeep.h"

#include "store/upkeep/backup.h"
#include "store/upkeep/restore.h"
#include "store/upkeep/table_upgrade.h"

namespace zaf::store {

bool upkeepBeforeOpening()
{
    finishInterruptedRestore();
    finishInterruptedBackups();
    return checkTableVersion();
}

} // namespace zaf::store
