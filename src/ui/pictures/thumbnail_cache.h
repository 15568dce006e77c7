#pragma once

#include <QCache>
#include <QImage>
#include <QSize>
#include <QString>

namespace zaf::gui {

/// Pictures scaled down once for the strips and frames, kept in memory and in the program
/// directory's `thumbnails` folder, so that a dive with many large pictures shows at once
/// the second time, also after a restart. A picture whose file changed (size or time) is
/// scaled again.
class ThumbnailCache {
public:
    /// The cache the program's windows share.
    static ThumbnailCache& shared();

    /// The picture of `path` scaled to fit in `bound` (never up); a null image when the file
    /// is missing or no JPEG picture.
    QImage thumbnail(const QString& path, QSize bound);

    /// Forgets what is held in memory (the files on disk stay).
    void clearMemory() { m_memory.clear(); }
    /// How many thumbnails were made from their pictures (not found in memory or on disk).
    int scaledCount() const { return m_scaled; }

private:
    QCache<QString, QImage> m_memory{64 * 1024 * 1024}; ///< cost: bytes of the image
    int m_scaled = 0;
};

} // namespace zaf::gui
