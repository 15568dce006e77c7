#include "core/shipped_assets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zaf {
namespace {

const QString kHelpFile = QStringLiteral("ZAFHelp.DB");

/// Copies every file of `sub` in each root (only `names` when given) into `target` where
/// the target lacks it; returns how many were copied.
int copyMissing(const QStringList& roots, const QString& sub, const QString& target,
                const QStringList& names = {})
{
    int copied = 0;
    for (const QString& root : roots) {
        const QDir source(root + QLatin1Char('/') + sub);
        // Only plain files: a diver's own templates live in web_templates/custom/, which the
        // shipped data never has and a start never touches.
        const QStringList files = source.entryList(names, QDir::Files | QDir::Readable, QDir::Name);
        for (const QString& name : files) {
            const QString destination = target + name;
            if (QFileInfo::exists(destination))
                continue;
            QDir().mkpath(target);
            if (!QFile::copy(source.filePath(name), destination))
                continue;
            // Installed files are read-only; the program's copies are its own to change (the
            // table engine keeps its journal beside the help table, updates replace templates).
            QFile::setPermissions(destination, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                   | QFile::ReadOther);
            ++copied;
        }
    }
    return copied;
}

} // namespace

ShippedAssets installShippedAssets(const QStringList& roots)
{
    ShippedAssets result;
    copyMissing(roots, QStringLiteral("help"), helpDirectory(), {kHelpFile});
    result.help = QFileInfo::exists(helpDirectory() + kHelpFile);
    result.templatesCopied = copyMissing(roots, QStringLiteral("web_templates"), templatesDirectory());
    // A diver leaves a background slot empty by deleting its picture, so the pictures come
    // back only into a program directory that never had the folder.
    if (!QFileInfo::exists(backgroundsDirectory()))
        result.backgroundsCopied = copyMissing(roots, QStringLiteral("backgrounds"), backgroundsDirectory());
    return result;
}

} // namespace zaf
