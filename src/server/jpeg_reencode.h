#pragma once

#include <QString>

namespace zaf::server {

/// Decodes the JPEG file `source` and writes it again to `target` at `quality` per cent
/// (clamped to 25 … 100): how a shared picture is made smaller before it is sent. False,
/// with `target` not written, when `source` cannot be read or is not a valid JPEG picture.
bool reencodeJpeg(const QString& source, const QString& target, int quality);

} // namespace zaf::server
