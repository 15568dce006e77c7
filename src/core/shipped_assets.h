#pragma once

#include "core/program_dir.h"

#include <QStringList>

namespace zaf {

/// What a start took from the shipped data into the program directory.
struct ShippedAssets {
    bool help = false;          ///< the program directory has its help table afterwards
    int templatesCopied = 0;    ///< standard web templates copied in
    int backgroundsCopied = 0;  ///< background pictures copied in
};

/// Gives the program directory the shipped files it lacks. The help table and each standard
/// web template are copied when missing; the background pictures only when there is no
/// backgrounds/ folder yet. `roots` are searched in order, the first holding a file gives it.
/// Call at start-up before the store is opened.
ShippedAssets installShippedAssets(const QStringList& roots = shippedDataDirectories());

} // namespace zaf
