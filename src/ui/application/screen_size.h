#pragma once

#include "core/config_file.h"

namespace zaf::gui {

/// The size of the screen the windows must stay on (the primary one).
ScreenSize primaryScreenSize();

} // namespace zaf::gui
