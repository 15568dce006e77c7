#include "store/upkeep/opening_upkeep.h"

#include "store/upkeep/restore.h"
#include "store/upkeep/table_upgrade.h"

namespace zaf::store {

bool upkeepBeforeOpening()
{
    finishInterruptedRestore();
    return checkTableVersion();
}

} // namespace zaf::store
