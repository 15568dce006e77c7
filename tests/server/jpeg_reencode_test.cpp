#include "server/jpeg_reencode.h"

#include "support/sample_jpeg.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zaf::server {
namespace {

/// A picture whose frame header claims `width` x `height` while its data is that of a small
/// picture: what a damaged or hostile file looks like.
QByteArray withClaimedSize(QByteArray jpeg, int width, int height)
{
    for (qsizetype i = 0; i + 9 < jpeg.size(); ++i) {
        const auto marker = quint8(jpeg[i + 1]);
        if (quint8(jpeg[i]) == 0xff && (marker == 0xc0 || marker == 0xc2)) {
            jpeg[i + 5] = char(height >> 8);
            jpeg[i + 6] = char(height & 0xff);
            jpeg[i + 7] = char(width >> 8);
            jpeg[i + 8] = char(width & 0xff);
            return jpeg;
        }
    }
    return {};
}

class JpegReencodeTest : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(JpegReencodeTest, PictureComesBackSmaller)
{
    const QString source = write(QStringLiteral("reef.jpg"), test::sampleJpeg(160, 120, 95));
    const QString target = dir.filePath(QStringLiteral("small.jpg"));
    ASSERT_TRUE(reencodeJpeg(source, target, 30));
    EXPECT_LT(QFile(target).size(), QFile(source).size());
}

TEST_F(JpegReencodeTest, HeaderClaimingAHugePictureIsRefusedBeforeItsRowsAreAllocated)
{
    // 60,000 x 60,000 pixels would be 10 GB of rows; the file holds a few kilobytes.
    const QByteArray huge = withClaimedSize(test::sampleJpeg(160, 120, 90), 60000, 60000);
    ASSERT_FALSE(huge.isEmpty());
    const QString target = dir.filePath(QStringLiteral("out.jpg"));
    EXPECT_FALSE(reencodeJpeg(write(QStringLiteral("huge.jpg"), huge), target, 80));
    EXPECT_FALSE(QFile::exists(target));

    // The limit counts pixels, whatever their shape.
    const QString source = write(QStringLiteral("reef.jpg"), test::sampleJpeg(160, 120, 90));
    EXPECT_FALSE(reencodeJpeg(source, target, 80, 160 * 120 - 1));
    EXPECT_TRUE(reencodeJpeg(source, target, 80, 160 * 120));
}

} // namespace
} // namespace zaf::server
