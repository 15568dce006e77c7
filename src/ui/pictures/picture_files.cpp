#include "ui/pictures/picture_files.h"

#include "store/rules/picture_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>

namespace zaf::gui {
namespace {

const QByteArray kJpeg = QByteArrayLiteral("jpeg");

} // namespace

QString pictureFileName(const QString& owner, const QString& email, int autoInc)
{
    const QChar slash = QLatin1Char('\\');
    return owner.left(2) + slash + owner + QLatin1Char('_') + email + slash + QString::number(autoInc) +
           QStringLiteral(".jpg");
}

QImage readPicture(const QString& path, QSize bound)
{
    QImageReader reader(path, kJpeg);
    // The name says JPEG, but only the bytes count: a bitmap renamed .jpg is no picture here.
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid())
        return {};
    if (bound.isValid() && (size.width() > bound.width() || size.height() > bound.height()))
        // The JPEG reader decodes straight to the smaller size, which is what keeps a
        // 20-megapixel picture from stalling the window.
        reader.setScaledSize(size.scaled(bound, Qt::KeepAspectRatio));
    return reader.read();
}

PictureLoad storePictureFile(const QString& chosenPath, const QString& storedName)
{
    if (chosenPath.toUpper().contains(QLatin1String(".BMP")))
        return PictureLoad::Bitmap;
    QFile source(chosenPath);
    if (!source.open(QIODevice::ReadOnly))
        return PictureLoad::OpenError;
    const QByteArray bytes = source.readAll();
    source.close();
    // A small decode reads the whole stream, so a file that is no JPEG is found out here.
    if (readPicture(chosenPath, QSize(64, 64)).isNull())
        return PictureLoad::Invalid;

    const QString target = store::pictureFilePath(storedName);
    if (target.isEmpty() || !QDir().mkpath(QFileInfo(target).absolutePath()))
        return PictureLoad::WriteError;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return PictureLoad::WriteError;
    return PictureLoad::Saved;
}

QString pictureLoadMessage(PictureLoad outcome)
{
    switch (outcome) {
    case PictureLoad::Saved:
        return {};
    case PictureLoad::Bitmap:
        return QStringLiteral("BMP files are not supported");
    case PictureLoad::Invalid:
        return QStringLiteral("Invalid Graphic");
    case PictureLoad::OpenError:
        return QStringLiteral("File Open Error");
    case PictureLoad::WriteError:
        return QStringLiteral("The picture could not be saved in the pictures folder.");
    }
    return {};
}

} // namespace zaf::gui
