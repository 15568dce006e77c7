/*
 * Encodes a synthetic RGB image with libjpeg straight into memory and returns the bytes.
 */
#pragma once

#include <QByteArray>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace zaf::test {

/// A JPEG picture of `width` x `height` with enough detail that the quality setting shows in
/// the file size, encoded at `quality` per cent.
inline QByteArray sampleJpeg(int width, int height, int quality)
{
    std::vector<unsigned char> pixels(size_t(width) * size_t(height) * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 3];
            // Three unrelated patterns, one per channel, give fine detail, so lower quality
            // discards more of it and the file shrinks. For example, pixel (2,3) is 23, 6, 5.
            p[0] = static_cast<unsigned char>((x * 7 + y * 3) & 0xff);
            p[1] = static_cast<unsigned char>((x * y) & 0xff);
            p[2] = static_cast<unsigned char>(((x ^ y) * 5) & 0xff);
        }
    jpeg_compress_struct info{};
    jpeg_error_mgr err{};
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // jpeg_mem_dest allocates the output buffer with malloc and sets out and size as compression
    // proceeds, hence the std::free below.
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // jpeg_set_defaults depends on in_color_space, so it must follow the colour settings.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Rows are fed one at a time, each starting width*3 bytes after the previous one.
        JSAMPROW row = &pixels[size_t(info.next_scanline) * size_t(width) * 3];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(size));
    std::free(out);
    return bytes;
}

} // namespace zaf::test
