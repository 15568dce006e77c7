#pragma once

#include <QSize>
#include <QString>
#include <optional>

namespace zaf::web {

/// How a picture of the given size is shown in a page: shrunk to fit 160 by 120 pixels,
/// never enlarged, each side rounded to the nearest pixel (halves to even). A zero side
/// leaves the picture as it is.
QSize thumbnailSize(QSize picture);
/// The address of a picture from a page of the local site: "../../../pictures/" and the
/// stored name (backslashes as "/", blanks as "%20", any other character a web address
/// cannot hold percent-encoded). Empty for a name that would leave the pictures directory.
QString pictureAddress(const QString& storedName);
/// The size of the picture a record names, when its file is inside the pictures directory
/// and reads as an image; nothing otherwise.
std::optional<QSize> pictureSize(const QString& storedName);

/// The thumbnail link of a picture ("<a href=…><img …></a> "); `alt`, when given, is the
/// image's alternative text. Nothing when the picture cannot be shown (see pictureSize).
std::optional<QString> thumbnailLink(const QString& storedName, const std::optional<QString>& alt = std::nullopt);
/// The diver's own picture on the index page as a paragraph; empty when it cannot be shown.
QString diverPictureParagraph(const QString& storedName);

} // namespace zaf::web
