#pragma once

#include <QIcon>
#include <QPixmap>

namespace zaf::gui {

/// The program's picture, the one its menu entry shows: a dive logbook with the diver-down
/// flag on its cover, drawn from the compiled-in SVG at the given edge length.
QPixmap programIcon(int size);

/// The same picture in the sizes window managers and task bars ask for.
QIcon programWindowIcon();

} // namespace zaf::gui
