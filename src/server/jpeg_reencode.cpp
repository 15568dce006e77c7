#include "server/jpeg_reencode.h"

#include <QFile>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace zaf::server {
namespace {

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

[[noreturn]] void onJpegError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

void silence(j_common_ptr, int) {}

// What libjpeg may allocate for one picture beside the decoded rows: a progressive picture
// keeps all its coefficients, two bytes for each of up to three samples a pixel.
constexpr long DecoderMemory = long(JpegPixelLimit) * 6;

// Decodes the whole picture into RGB or grey rows; false for anything that is not a JPEG or
// has more than `maxPixels` pixels. Kept apart from the encoder so that no object with a
// destructor lives across setjmp.
bool decode(const QByteArray& data, qint64 maxPixels, std::vector<unsigned char>& pixels, JDIMENSION& width,
            JDIMENSION& height, int& components, J_COLOR_SPACE& space)
{
    jpeg_decompress_struct info{};
    JpegError err{};
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = onJpegError;
    err.mgr.emit_message = silence;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    // Beyond this the library refuses the picture instead of asking for more memory.
    info.mem->max_memory_to_use = DecoderMemory;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    if (qint64(info.image_width) * qint64(info.image_height) > maxPixels) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    if (info.jpeg_color_space != JCS_GRAYSCALE)
        info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    width = info.output_width;
    height = info.output_height;
    components = info.output_components;
    space = info.out_color_space;
    const size_t stride = size_t(width) * size_t(components);
    pixels.resize(stride * height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool encode(const std::vector<unsigned char>& pixels, JDIMENSION width, JDIMENSION height, int components,
            J_COLOR_SPACE space, int quality, unsigned char*& out, unsigned long& outSize)
{
    jpeg_compress_struct info{};
    JpegError err{};
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = onJpegError;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &out, &outSize);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const size_t stride = size_t(width) * size_t(components);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(pixels.data()) + stride * info.next_scanline;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

bool reencodeJpeg(const QString& source, const QString& target, int quality, qint64 maxPixels)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = in.readAll();
    in.close();
    std::vector<unsigned char> pixels;
    JDIMENSION width = 0, height = 0;
    int components = 0;
    J_COLOR_SPACE space = JCS_RGB;
    if (data.isEmpty() || !decode(data, maxPixels, pixels, width, height, components, space) || width == 0 || height == 0)
        return false;
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    const bool encoded = encode(pixels, width, height, components, space, qBound(25, quality, 100), out, outSize);
    bool written = false;
    if (encoded) {
        QFile file(target);
        written = file.open(QIODevice::WriteOnly | QIODevice::Truncate)
                  && file.write(reinterpret_cast<const char*>(out), qint64(outSize)) == qint64(outSize);
    }
    std::free(out);
    return written;
}

} // namespace zaf::server
