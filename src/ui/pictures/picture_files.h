#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

namespace zaf::gui {

/// The name a picture is stored under, relative to the pictures directory and in the
/// records' backslash form: the owner's first two letters, the owner's name and e-mail
/// joined by "_", and the picture's number: "Jo\Jo_jo@example.org\7.jpg".
QString pictureFileName(const QString& owner, const QString& email, int autoInc);

/// How putting a chosen file into the pictures directory ended.
enum class PictureLoad {
    Saved,     ///< the picture is in place
    Bitmap,    ///< a .BMP name: refused before reading
    Invalid,   ///< not a JPEG picture
    Damaged,   ///< a JPEG picture that reads only in part, and the diver did not want it
    OpenError, ///< the chosen file could not be opened
    WriteError ///< the picture could not be written below the pictures directory
};

/// Checks that `chosenPath` can be stored as a picture: Saved when it is a JPEG picture that
/// decodes whole, or one that reads only in part (cut short, corrupt) that `keepDamaged`
/// says to keep; otherwise why not. Nothing is written.
PictureLoad checkPictureFile(const QString& chosenPath, const std::function<bool()>& keepDamaged = {});

/// Copies `chosenPath`, bytes unchanged, to the file of `storedName` below the pictures
/// directory (made as needed), whole or not at all. A name that would leave the pictures
/// directory is a WriteError.
PictureLoad copyPictureFile(const QString& chosenPath, const QString& storedName);

/// The message shown for a failed load; empty for Saved and for a damaged picture the diver
/// declined.
QString pictureLoadMessage(PictureLoad outcome);

/// Decodes a JPEG file, scaled while decoding so that it fits in `bound` (kept whole when
/// `bound` is empty or the picture is smaller). A null image when it is no JPEG picture.
/// Every picture of the program is read here, by Qt's JPEG reader.
QImage readPicture(const QString& path, QSize bound = {});

/// Whether the JPEG file decodes whole: Qt's reader fills what it cannot read with grey and
/// says so only in its log, which is listened to while the file is read. False for no JPEG.
bool pictureDecodesWhole(const QString& path);

} // namespace zaf::gui
