#include "core/program_dir.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace zaf {
namespace {

QString& current()
{
    static QString dir;
    return dir;
}

QString withSeparator(QString dir)
{
    if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

QString sub(const char* name)
{
    return programDirectory() + QLatin1String(name) + QLatin1Char('/');
}

} // namespace

QString programDirectory()
{
    if (current().isEmpty())
        current() = defaultProgramDirectory();
    return current();
}

void setProgramDirectory(const QString& dir)
{
    current() = withSeparator(QDir::cleanPath(QDir(dir).absolutePath()));
}

QString defaultProgramDirectory()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return withSeparator(QDir::cleanPath(base + QStringLiteral("/zaf")));
}

QStringList shippedDataDirectories()
{
    QStringList dirs;
    const auto add = [&dirs](const QString& dir) {
        const QString clean = QDir::cleanPath(dir);
        if (!dirs.contains(clean))
            dirs.append(clean);
    };
    if (QCoreApplication::instance()) {
        const QString programFolder = QDir::cleanPath(QCoreApplication::applicationDirPath());
#ifdef ZAF_BUILD_DIR
        // A program run from the build tree takes the data built with it. An installed one
        // never looks there, so it cannot lean on a build tree left on the same machine.
        const QString build = QDir::cleanPath(QStringLiteral(ZAF_BUILD_DIR));
        if (programFolder.startsWith(build + QLatin1Char('/')))
            add(build + QStringLiteral("/share/zaf"));
#endif
        // bin/zaf finds ../share/zaf wherever the package was installed to.
        add(programFolder + QStringLiteral("/../share/zaf"));
    }
    // The per-user data folder is where the default program directory lives, not a source.
    const QString own = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        if (dir != own)
            add(dir + QStringLiteral("/zaf"));
    }
    return dirs;
}

QString dataDirectory() { return sub("data"); }
QString backupDirectory() { return sub("data/backup"); }
QString picturesDirectory() { return sub("pictures"); }
QString helpDirectory() { return sub("help"); }
QString templatesDirectory() { return sub("web_templates"); }
QString htmlDirectory() { return sub("HTML"); }
QString exportDirectory() { return sub("export"); }
QString backgroundsDirectory() { return sub("backgrounds"); }
QString updateDirectory() { return sub("update"); }

} // namespace zaf
