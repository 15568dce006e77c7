#include "core/owner_only_files.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace zaf {

bool makeOwnerOnlyDirectory(const QString& dir)
{
    return QDir().mkpath(dir) &&
           QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

bool writeOwnerOnlyFile(const QString& path, const QByteArray& bytes)
{
    if (!makeOwnerOnlyDirectory(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    // The temporary file gets the mode before a byte is in it; the rename keeps it.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    return file.write(bytes) == bytes.size() && file.commit();
}

} // namespace zaf
