#pragma once

#include <QString>

namespace zaf::web {

/// The file names of the templates (and the stylesheet) in `web_templates/`.
namespace template_file {
inline const QString DiveLog = QStringLiteral("ZAF DiveLog webscript.html");
inline const QString TripReport = QStringLiteral("ZAF TripReport webscript.html");
inline const QString Divers = QStringLiteral("ZAF Divers webscript.html");
inline const QString PictureGallery = QStringLiteral("ZAF PictureGallery webscript.html");
inline const QString Stylesheet = QStringLiteral("ZAF site.css");
} // namespace template_file

/// The name the stylesheet has in the site directory, where the pages link it.
inline const QString kSiteStylesheet = QStringLiteral("zaf.css");
/// What a page is called while it is being written, before it replaces the old one.
inline const QString kPartialPageSuffix = QStringLiteral(".part");
/// The file publishing prepares each file in; it is never sent itself.
inline const QString kWorkFile = QStringLiteral("zaftemp.tmp");

/// The local site directory `HTML/X/N_E/` (ending in a separator), X the first two
/// characters of the diver's name: empty when the name or address could name anything but
/// two plain directories, so no diver name leads outside `HTML/`.
QString siteDirectory(const QString& userName, const QString& email);
/// Where the published site is read on the web: the server's web address, "zaf/user_data/",
/// "X/N_E/" with every blank as "%20", and "index.html".
QString publishedAddress(const QString& webAddress, const QString& userName, const QString& email);

/// The template to use: the diver's own in `web_templates/custom/` when there is one,
/// otherwise the standard one.
QString templatePath(const QString& fileName);
/// The file of a record's page: prefix, the record's key trimmed, ".html"; empty when the key
/// would make it anything but one plain file of the site directory.
QString pageFileName(const QString& prefix, const QString& key);

} // namespace zaf::web
