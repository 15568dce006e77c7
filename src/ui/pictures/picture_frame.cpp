#include "ui/pictures/picture_frame.h"

#include "ui/pictures/thumbnail_cache.h"

#include <QPixmap>

namespace zaf::gui {

PictureFrame::PictureFrame(QWidget* parent)
    : QLabel(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setAlignment(Qt::AlignCenter);
    setMinimumSize(120, 90);
    // The picture follows the frame's size, never the other way round.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

bool PictureFrame::load(const QString& filePath)
{
    m_picture = QPixmap();
    m_file.clear();
    // Scaled once for the frame and kept, so that moving through records stays quick
    // however large the pictures are.
    const QImage image = ThumbnailCache::shared().thumbnail(filePath, QSize(1024, 768));
    if (!image.isNull()) {
        m_picture = QPixmap::fromImage(image);
        m_file = filePath;
    }
    rescale();
    return !m_file.isEmpty();
}

void PictureFrame::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    rescale();
}

void PictureFrame::rescale()
{
    if (m_picture.isNull()) {
        clear();
        return;
    }
    const QSize room = contentsRect().size() - QSize(4, 4);
    setPixmap(m_picture.scaled(room.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace zaf::gui
