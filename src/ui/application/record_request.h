#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace zaf::gui {

/// A record that a page names (a dive site, a buddy, a dive shop, a trip's dive) but that is
/// not stored here: the server table it is searched in, the fields and values that find it
/// there (the name first; up to three), and how the question to fetch it calls it.
struct RecordRequest {
    QString noun;       ///< "Dive Site", "Diver", "Dive Shop", "Agent", "Lodge", "Dive"
    QString table;      ///< the server table searched
    QStringList fields; ///< the search fields, the name's field first
    QStringList values; ///< their values, in the same order
};

/// Offers the diver to fetch a requested record from the server; true when one was copied.
using RecordDownload = std::function<bool(const RecordRequest& request)>;

} // namespace zaf::gui
