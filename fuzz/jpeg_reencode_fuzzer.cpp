// The re-encoding of a picture before it is sent to the server (libjpeg's decoder over the
// file, then its encoder). The first byte is the quality; the rest is the picture file.
// Properties: a refused picture writes nothing; a picture taken is no larger than the limit
// and comes out as a picture of the same size and kind (grey stays grey) that is taken again.
// The limit is set low here so that a header claiming a huge picture costs milliseconds; the
// limit itself is checked by the unit tests.

#include "fuzz_check.h"
#include "server/jpeg_reencode.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

constexpr qint64 kFuzzPixelLimit = 1'000'000;

struct Shape {
    JDIMENSION width = 0, height = 0;
    int components = 0;
};

struct HeaderError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

[[noreturn]] void onError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<HeaderError*>(info->err)->jump, 1);
}

void quiet(j_common_ptr, int) {}

/// The size and colour components of a JPEG file's picture; false when its header is no JPEG.
bool shapeOf(const QByteArray& bytes, Shape& shape)
{
    jpeg_decompress_struct info{};
    HeaderError err{};
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = onError;
    err.mgr.emit_message = quiet;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    shape.width = info.image_width;
    shape.height = info.image_height;
    shape.components = info.jpeg_color_space == JCS_GRAYSCALE ? 1 : 3;
    jpeg_destroy_decompress(&info);
    return true;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    if (size < 1)
        return 0;
    const int quality = data[0] % 110; // the clamp to 25 … 100 included
    const QString source = QDir(dir.path()).filePath(QStringLiteral("picture.jpg"));
    const QString target = QDir(dir.path()).filePath(QStringLiteral("temp.jpg"));
    const QString again = QDir(dir.path()).filePath(QStringLiteral("again.jpg"));
    {
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data + 1), qint64(size - 1));
    }
    QFile::remove(target);
    QFile::remove(again);

    if (!zaf::server::reencodeJpeg(source, target, quality, kFuzzPixelLimit)) {
        FUZZ_CHECK(!QFile::exists(target), "a refused picture was written");
        return 0;
    }
    Shape in, out;
    FUZZ_CHECK(shapeOf(readAll(source), in), "a picture taken whose header is no JPEG");
    FUZZ_CHECK(qint64(in.width) * in.height <= kFuzzPixelLimit, QStringLiteral("%1 x %2").arg(in.width).arg(in.height));
    FUZZ_CHECK(shapeOf(readAll(target), out), "the re-encoded picture is no JPEG");
    FUZZ_CHECK(out.width == in.width && out.height == in.height,
               QStringLiteral("%1 x %2 became %3 x %4").arg(in.width).arg(in.height).arg(out.width).arg(out.height));
    FUZZ_CHECK(out.components == in.components, QStringLiteral("%1 components became %2").arg(in.components).arg(out.components));
    FUZZ_CHECK(zaf::server::reencodeJpeg(target, again, quality, kFuzzPixelLimit), "the re-encoded picture is refused");
    return 0;
}
