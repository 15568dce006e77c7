#include "ui/pictures/thumbnail_cache.h"

#include "core/program_dir.h"
#include "ui/pictures/picture_files.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

namespace zaf::gui {
namespace {

/// Names a thumbnail after its picture's path, file state and size bound.
QString keyOf(const QFileInfo& file, QSize bound)
{
    return file.absoluteFilePath() + QLatin1Char('|') + QString::number(file.size()) + QLatin1Char('|') +
           QString::number(file.lastModified().toMSecsSinceEpoch()) + QLatin1Char('|') +
           QString::number(bound.width()) + QLatin1Char('x') + QString::number(bound.height());
}

QString diskPathOf(const QString& key)
{
    const QByteArray hash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex();
    return programDirectory() + QStringLiteral("thumbnails/") + QString::fromLatin1(hash) + QStringLiteral(".jpg");
}

} // namespace

ThumbnailCache& ThumbnailCache::shared()
{
    static ThumbnailCache cache;
    return cache;
}

QImage ThumbnailCache::thumbnail(const QString& path, QSize bound)
{
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile())
        return {};
    const QString key = keyOf(file, bound);
    if (const QImage* held = m_memory.object(key))
        return *held;

    const QString diskPath = diskPathOf(key);
    QImage image = readPicture(diskPath);
    if (image.isNull()) {
        image = readPicture(path, bound);
        if (image.isNull())
            return {};
        ++m_scaled;
        // Only a picture that was scaled down is worth a file of its own.
        if (QDir().mkpath(QFileInfo(diskPath).absolutePath()) && image.size() != QImageReader(path).size()) {
            QImageWriter writer(diskPath, "jpeg");
            writer.setQuality(88);
            writer.write(image);
        }
    }
    m_memory.insert(key, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes()));
    return image;
}

} // namespace zaf::gui
