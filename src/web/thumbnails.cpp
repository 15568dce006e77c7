/*
 * Builds the picture markup for generated pages. pictureSize reads only the image header, and only
 * after store::pictureFilePath accepts the stored name. thumbnailSize scales the result to fit 160
 * by 120. pictureAddress builds the relative link. thumbnailLink and diverPictureParagraph
 * assemble anchor and image tags from these. imageTag leaves its tag unclosed so a caller can add
 * attributes before the closing bracket.
 */
#include "web/thumbnails.h"

#include "store/rules/picture_files.h"
#include "web/html_text.h"

#include <QImageReader>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace zaf::web {

namespace {

const QLatin1String kPicturesFromSite("../../../pictures/");

// Rounds half to even: 2.5 gives 2, 3.5 gives 4, 2.6 gives 3.
int roundHalfToEven(double value)
{
    const double below = std::floor(value);
    const double rest = value - below;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(below, 2.0) != 0.0))
        return int(below) + 1;
    return int(below);
}

QString imageTag(const QString& storedName, QSize size)
{
    const QString address = pictureAddress(storedName);
    // The tag is left without its closing '>', so thumbnailLink can append an alt attribute and
    // each caller closes it.
    return QStringLiteral("<img border=\"0\" src=\"") + address + QStringLiteral("\" width=\"")
           + QString::number(size.width()) + QStringLiteral("\" height=\"") + QString::number(size.height())
           + QLatin1Char('"');
}

QString anchorStart(const QString& storedName)
{
    return QStringLiteral("<a href=\"") + pictureAddress(storedName) + QStringLiteral("\">");
}

} // namespace

QSize thumbnailSize(QSize picture)
{
    const int w = picture.width();
    const int h = picture.height();
    double factor = 1;
    // Taking the minimum with 1.0 keeps small pictures at full size. For example, 640x480 gives
    // factor 0.25, so 160x120; 400x100 gives min(1, 0.4, 1.2) = 0.4, so 160x40.
    if (w > 0 && h > 0)
        factor = std::min({1.0, 160.0 / w, 120.0 / h});
    return {roundHalfToEven(w * factor), roundHalfToEven(h * factor)};
}

QString pictureAddress(const QString& storedName)
{
    // An empty path means the stored name was rejected, so no address is built from it.
    if (store::pictureFilePath(storedName).isEmpty())
        return {};
    QString address = kPicturesFromSite;
    // The name is split on either slash so each segment can be encoded separately and rejoined
    // with '/'.
    const QStringList parts = storedName.trimmed().split(QRegularExpression(QStringLiteral("[\\\\/]")));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            address += QLatin1Char('/');
        // QUrl::toPercentEncoding leaves letters, digits and -._~ alone and encodes the rest, a
        // blank becoming %20.
        address += QString::fromLatin1(QUrl::toPercentEncoding(parts[i]));
    }
    return address;
}

std::optional<QSize> pictureSize(const QString& storedName)
{
    const QString path = store::pictureFilePath(storedName);
    if (path.isEmpty())
        return std::nullopt;
    QImageReader reader(path);
    const QSize size = reader.size();
    // A file that is not a readable image, or one whose header gives no size, yields nullopt and
    // so no link.
    if (!reader.canRead() || !size.isValid())
        return std::nullopt;
    return size;
}

std::optional<QString> thumbnailLink(const QString& storedName, const std::optional<QString>& alt)
{
    const std::optional<QSize> size = pictureSize(storedName);
    if (!size)
        return std::nullopt;
    QString link = anchorStart(storedName) + imageTag(storedName, thumbnailSize(*size));
    if (alt)
        link += QStringLiteral(" alt=\"") + htmlEscape(*alt) + QLatin1Char('"');
    // Closes the image tag and the anchor; the trailing blank separates consecutive thumbnails.
    return link + QStringLiteral("></a> ");
}

QString diverPictureParagraph(const QString& storedName)
{
    // A blank name is dropped before any file lookup.
    if (storedName.trimmed().isEmpty())
        return {};
    const std::optional<QSize> size = pictureSize(storedName);
    if (!size)
        return {};
    return QStringLiteral("<p>") + anchorStart(storedName) + imageTag(storedName, thumbnailSize(*size))
           + QStringLiteral("> </a></p>");
}

} // namespace zaf::web
