#include "ui/pictures/thumbnail_cache.h"

#include "core/program_dir.h"
#include "ui/pictures/picture_files.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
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

/// A thumbnail file as this cache wrote it: whole, up to the JPEG end marker. One cut short
/// (the program killed while writing it, a full disk) still decodes, with a grey lower part,
/// so the marker is what tells.
QImage readWholeThumbnail(const QString& diskPath)
{
    QFile file(diskPath);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 4)
        return {};
    const QByteArray bytes = file.readAll();
    if (!bytes.endsWith(QByteArray("\xff\xd9", 2)))
        return {};
    return readPicture(diskPath);
}

/// Written under a name of its own and renamed when whole, so that no reader ever meets a
/// thumbnail half written.
void writeThumbnail(const QString& diskPath, const QImage& image)
{
    QSaveFile file(diskPath);
    if (!file.open(QIODevice::WriteOnly))
        return;
    QImageWriter writer(&file, "jpeg");
    writer.setQuality(88);
    if (writer.write(image))
        file.commit();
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
    QImage image = readWholeThumbnail(diskPath);
    if (image.isNull()) {
        image = readPicture(path, bound);
        if (image.isNull())
            return {};
        ++m_scaled;
        // Only a picture that was scaled down is worth a file of its own.
        if (QDir().mkpath(QFileInfo(diskPath).absolutePath()) && image.size() != QImageReader(path).size())
            writeThumbnail(diskPath, image);
    }
    m_memory.insert(key, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes()));
    return image;
}

} // namespace zaf::gui
