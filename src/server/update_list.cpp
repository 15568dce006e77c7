#include "server/update_list.h"

namespace zaf::server {
namespace {

constexpr qsizetype kStampLength = 20;

// The stamp follows the name and one separator character. The name is looked for with its
// letter case as listed; a line that wrote it otherwise gives the text after the name's
// length and one character from the line's start, as the program always read it.
QString stampAfter(const QString& line, const QString& name)
{
    const qsizetype at = line.indexOf(name);
    const qsizetype start = (at < 0 ? 0 : at + 1) + name.size();
    return line.mid(start, kStampLength).trimmed();
}

} // namespace

void UpdateList::readLine(const QString& line)
{
    const QString upper = line.toUpper();
    const auto has = [&](const char* text) { return upper.contains(QLatin1String(text)); };
    const auto mentions = [&](const QString& stamp) { return line.contains(stamp); };
    if (has("HELP") && !mentions(InstalledStamps::help())) {
        help = true;
        helpStamp = stampAfter(line, QStringLiteral("HELP"));
    }
    if (has("WEB TEMPLATES") && !mentions(InstalledStamps::templates())) {
        templates = true;
        templatesStamp = stampAfter(line, QStringLiteral("WEB TEMPLATES"));
    }
    if (has("UPGRADE.EXE") && !mentions(InstalledStamps::updater())) {
        updater = true;
        updaterStamp = stampAfter(line, QStringLiteral("UPGRADE.EXE"));
    }
    if (has("ZAF.EXE")) {
        if (mentions(InstalledStamps::program())) {
            programIsLatest = true;
        } else {
            program = true;
            programStamp = stampAfter(line, QStringLiteral("ZAF.EXE"));
        }
    }
}

} // namespace zaf::server
