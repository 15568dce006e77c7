// The update list "upgrade.txt" as the server's file area sends it, and every line of it
// taken as a file name from the server: stamps stay short and are cut from the line, a
// component is announced only by a line naming it, and a confined name never climbs out of
// its directory.

#include "fuzz_check.h"
#include "server/server_paths.h"
#include "server/update_list.h"

#include <QDir>

namespace {

const QString kBase = QStringLiteral("/home/diver/zaf/pictures/");

void checkName(const QString& name)
{
    const QString path = zaf::server::confinedPath(kBase, name);
    if (path.isEmpty())
        return;
    FUZZ_CHECK(path.startsWith(kBase), path);
    FUZZ_CHECK(QDir::cleanPath(path) == path, path);
    FUZZ_CHECK(!path.contains(QLatin1String("/../")) && !path.endsWith(QLatin1String("/..")), path);
    FUZZ_CHECK(!path.contains(QLatin1Char('\\')) && !path.contains(QLatin1Char(':')), path);
    const QString remote = zaf::server::remotePicturePath(name);
    FUZZ_CHECK(remote.startsWith(QLatin1String("/home/zaf/user_data/")), remote);
    FUZZ_CHECK(remote.mid(20) == path.mid(kBase.size()), remote);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const zaf::server::UpdateList list = zaf::server::readUpdateList(bytes, [] { return false; });
    const QString upper = QString::fromLatin1(bytes).toUpper();
    for (const QString* stamp : {&list.helpStamp, &list.templatesStamp, &list.updaterStamp, &list.programStamp}) {
        FUZZ_CHECK(stamp->size() <= 20, *stamp);
        FUZZ_CHECK(*stamp == stamp->trimmed(), *stamp);
    }
    FUZZ_CHECK(!list.help || upper.contains(QLatin1String("HELP")), "help announced without a help line");
    FUZZ_CHECK(!list.templates || upper.contains(QLatin1String("WEB TEMPLATES")), "templates without their line");
    FUZZ_CHECK(!list.updater || upper.contains(QLatin1String("UPGRADE.EXE")), "updater without its line");
    FUZZ_CHECK(!(list.program || list.programIsLatest) || upper.contains(QLatin1String("ZAF.EXE")),
               "program without its line");

    int lines = 0;
    zaf::server::readUpdateList(bytes, [&lines] { return ++lines > 1; });
    FUZZ_CHECK(lines <= 2, "the reading went on after it was told to stop");

    for (const QByteArray& line : bytes.split('\n'))
        checkName(QString::fromUtf8(line));
    return 0;
}
