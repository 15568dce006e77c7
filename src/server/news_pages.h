#pragma once

#include "server/server_settings.h"

#include <QString>
#include <optional>

namespace zaf::server {

/// The news, alerts and message-of-the-day pages of the sharing server's web site.
struct NewsPages {
    QString news;
    QString alerts;       ///< for this program version
    QString messageOfDay;
    /// The pages on the server `settings` name.
    static NewsPages on(const ServerSettings& settings);
};

/// Fetches a web page (http or https) and gives its text, waiting at most `boundMs`; the
/// window stays alive meanwhile and Cancel ends the wait. nullopt when the page did not
/// load in time, was refused (an HTTP error) or the address is not a web address.
std::optional<QString> fetchPage(const QString& address, int boundMs);

/// The identifier a page carries after `marker`: the ten characters after the marker and
/// the three that follow it (fewer at the end of the text); nullopt without the marker.
/// Comments of the page are not read.
std::optional<QString> pageIdentifier(const QString& html, const QString& marker);

} // namespace zaf::server
