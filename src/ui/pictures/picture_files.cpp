#include "ui/pictures/picture_files.h"

#include "store/rules/picture_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <cstring>

namespace zaf::gui {
namespace {

const QByteArray kJpeg = QByteArrayLiteral("jpeg");

/// Listens, while it lives, to what Qt's JPEG reader writes to the log; every other message
/// goes on to the handler that was in force. The window has one thread, so one listener at
/// a time is all there is.
class JpegReaderLog {
public:
    JpegReaderLog() : m_previous(qInstallMessageHandler(&JpegReaderLog::handle)) { s_current = this; }
    ~JpegReaderLog()
    {
        s_current = nullptr;
        qInstallMessageHandler(m_previous);
    }
    JpegReaderLog(const JpegReaderLog&) = delete;
    JpegReaderLog& operator=(const JpegReaderLog&) = delete;

    bool complained() const { return m_complained; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        JpegReaderLog* self = s_current;
        if (self && context.category && std::strcmp(context.category, "qt.gui.imageio.jpeg") == 0) {
            self->m_complained = true;
            return;
        }
        if (self && self->m_previous)
            self->m_previous(type, context, text);
    }

    static inline JpegReaderLog* s_current = nullptr;
    QtMessageHandler m_previous;
    bool m_complained = false;
};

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

namespace {

enum class Decoding { NoPicture, InPart, Whole };

Decoding decodeOnce(const QString& path)
{
    const JpegReaderLog log;
    // The smallest decode still reads the whole stream, which is where a cut shows.
    if (readPicture(path, QSize(64, 64)).isNull())
        return Decoding::NoPicture;
    return log.complained() ? Decoding::InPart : Decoding::Whole;
}

} // namespace

bool pictureDecodesWhole(const QString& path)
{
    return decodeOnce(path) == Decoding::Whole;
}

PictureLoad checkPictureFile(const QString& chosenPath, const std::function<bool()>& keepDamaged)
{
    if (chosenPath.toUpper().contains(QLatin1String(".BMP")))
        return PictureLoad::Bitmap;
    if (!QFile(chosenPath).open(QIODevice::ReadOnly))
        return PictureLoad::OpenError;
    const Decoding decoding = decodeOnce(chosenPath);
    if (decoding == Decoding::NoPicture)
        return PictureLoad::Invalid;
    // A picture cut short would show mostly grey: the diver decides whether it is kept.
    if (decoding == Decoding::InPart && !(keepDamaged && keepDamaged()))
        return PictureLoad::Damaged;
    return PictureLoad::Saved;
}

PictureLoad copyPictureFile(const QString& chosenPath, const QString& storedName)
{
    QFile source(chosenPath);
    if (!source.open(QIODevice::ReadOnly))
        return PictureLoad::OpenError;
    const QByteArray bytes = source.readAll();
    source.close();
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
    case PictureLoad::Damaged:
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
