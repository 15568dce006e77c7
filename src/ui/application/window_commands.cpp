/*
 * Gives a command's menu item object name.
 */
#include "ui/application/window_commands.h"

namespace zaf::gui {

QString commandObjectName(WindowCommand command)
{
#define ZAF_COMMAND_NAME(name) #name "Item",
    // The names come from the same list as the enum, so int(command) indexes its name: Configure
    // gives "ConfigureItem".
    static const char* const names[] = {ZAF_WINDOW_COMMANDS(ZAF_COMMAND_NAME)};
#undef ZAF_COMMAND_NAME
    return QLatin1String(names[int(command)]);
}

} // namespace zaf::gui
