// Thumbnails kept on disk: one cut short is made again from its picture, not shown forever.
#include "core/program_dir.h"
#include "support/process_state.h"
#include "ui/pictures/thumbnail_cache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

namespace zaf::test {
namespace {

TEST(ThumbnailCache, AThumbnailCutShortIsMadeAgainWhole)
{
    ProcessState state;
    ASSERT_TRUE(state.isValid());
    const QString picture = programDirectory() + QStringLiteral("big.jpg");
    QImage big(800, 600, QImage::Format_RGB32);
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x)
            big.setPixel(x, y, qRgb((x * 7 + y * 3) & 0xff, (x * y) & 0xff, ((x ^ y) * 5) & 0xff));
    ASSERT_TRUE(big.save(picture, "JPG", 90));
    gui::ThumbnailCache& cache = gui::ThumbnailCache::shared();
    cache.clearMemory();
    const int before = cache.scaledCount();
    const QImage first = cache.thumbnail(picture, QSize(160, 120));
    ASSERT_FALSE(first.isNull());
    const QFileInfoList files = QDir(programDirectory() + QStringLiteral("thumbnails")).entryInfoList(QDir::Files);
    ASSERT_EQ(files.size(), 1) << "written under its own name and renamed: nothing else is left";
    const QString thumbnail = files.first().filePath();
    const qint64 wholeSize = files.first().size();

    // Cut as a kill or a full disk would have cut it.
    ASSERT_TRUE(QFile::resize(thumbnail, wholeSize / 2));
    cache.clearMemory();
    const QImage again = cache.thumbnail(picture, QSize(160, 120));
    EXPECT_EQ(cache.scaledCount() - before, 2) << "the cut thumbnail was made again from its picture";
    EXPECT_EQ(again.size(), first.size());
    EXPECT_EQ(QFileInfo(thumbnail).size(), wholeSize);

    // A whole one is read from the disk as before.
    cache.clearMemory();
    cache.thumbnail(picture, QSize(160, 120));
    EXPECT_EQ(cache.scaledCount() - before, 2);
    cache.clearMemory();
}

} // namespace
} // namespace zaf::test
