#pragma once

#include <QString>

namespace zaf::server {

/// The largest picture re-encoded, in pixels: beyond the pictures of any camera, and what the
/// decoded rows of one picture may take (three bytes a pixel). A damaged or hostile header can
/// claim 65,535 × 65,535 pixels in a few bytes; such a file is refused before anything is
/// allocated for it.
inline constexpr qint64 JpegPixelLimit = 120'000'000;

/// Decodes the JPEG file `source` and writes it again to `target` at `quality` per cent
/// (clamped to 25 … 100): how a shared picture is made smaller before it is sent. False,
/// with `target` not written, when `source` cannot be read, is not a valid JPEG picture or
/// has more than `maxPixels` pixels.
bool reencodeJpeg(const QString& source, const QString& target, int quality, qint64 maxPixels = JpegPixelLimit);

} // namespace zaf::server
