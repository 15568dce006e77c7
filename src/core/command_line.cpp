/*
 * Parses the command line into a CommandLine and answers the requests that need only the console.
 * parse first finds the debug switches in the joined text, then walks the arguments left to right.
 * --home takes a directory, --help, -h and --version set flags, and any other dash argument must
 * be a window-toolkit option, or the walk stops with an error. answerOnConsole then turns an
 * error, help or version into printed text and an exit code, giving nothing for a normal start.
 */
#include "core/command_line.h"

#include "core/version.h"

#include <QSet>

namespace zaf {
namespace {

// The window toolkit reads these itself (with one dash or two, a value after "=" or in the
// next argument); the program lets them through.
const QSet<QString>& toolkitOptionsWithValue()
{
    // The set is built once, on first use, and shared by later calls.
    static const QSet<QString> names{
        QStringLiteral("platform"),    QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
        QStringLiteral("plugin"),      QStringLiteral("qmljsdebugger"),      QStringLiteral("qwindowgeometry"),
        QStringLiteral("qwindowicon"), QStringLiteral("qwindowtitle"),       QStringLiteral("session"),
        QStringLiteral("display"),     QStringLiteral("geometry"),           QStringLiteral("style"),
        QStringLiteral("stylesheet"),  QStringLiteral("name"),               QStringLiteral("title")};
    return names;
}

const QSet<QString>& toolkitFlags()
{
    static const QSet<QString> names{QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                                     QStringLiteral("nograb"),  QStringLiteral("dograb"),
                                     QStringLiteral("sync"),    QStringLiteral("visual")};
    return names;
}

// How many arguments from `i` on the toolkit option there takes; 0 when it is none of them.
int toolkitOptionLength(const QStringList& arguments, qsizetype i)
{
    // Example: "--style=fusion" and "-style=fusion" both become "style=fusion" after the leading
    // dashes are removed.
    QString name = arguments[i].mid(arguments[i].startsWith(QStringLiteral("--")) ? 2 : 1);
    const qsizetype equals = name.indexOf(QLatin1Char('='));
    // A value after "=" sits in the same argument, so the option takes exactly one. A flag name
    // given with "=" is refused.
    if (equals >= 0)
        return toolkitOptionsWithValue().contains(name.left(equals)) ? 1 : 0;
    if (toolkitFlags().contains(name))
        return 1;
    if (toolkitOptionsWithValue().contains(name))
        return i + 1 < arguments.size() ? 2 : 1;
    return 0;
}

} // namespace

CommandLine CommandLine::parse(const QStringList& arguments)
{
    CommandLine line;
    const QString whole = arguments.join(QLatin1Char(' '));
    // Both switches are matched as substrings of the joined text, so "/Tzolk" inside
    // "/Tzolk_Varnu", or inside any other argument, sets debug.
    line.debug = whole.contains(QStringLiteral("/Tzolk"));
    line.adminDebug = whole.contains(QStringLiteral("/Tzolk_Varnu"));
    // An argument with no leading dash that is not a --home value is passed over without error.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == QStringLiteral("--home")) {
            if (i + 1 >= arguments.size()) {
                line.error = QStringLiteral("--home needs a directory");
                // Parsing stops at the first error, and later arguments are not read.
                break;
            }
            line.home = arguments[++i];
        } else if (arg.startsWith(QStringLiteral("--home="))) {
            // The directory is the text after the 7 characters of "--home=". A bare "--home="
            // leaves home empty.
            line.home = arg.mid(7);
        } else if (arg == QStringLiteral("--help") || arg == QStringLiteral("-h")) {
            line.help = true;
        } else if (arg == QStringLiteral("--version")) {
            line.version = true;
        } else if (arg.startsWith(QLatin1Char('-'))) {
            // A switch nobody reads would leave the diver believing it did something.
            const int taken = toolkitOptionLength(arguments, i);
            if (taken == 0) {
                line.error = QStringLiteral("unknown option ") + arg;
                break;
            }
            // The loop's own increment adds one more, so i moves past all the arguments the option
            // took.
            i += taken - 1;
        }
    }
    // An exact "--home" whose value ended up empty, such as an empty next argument, is also a
    // usage error.
    if (line.error.isEmpty() && arguments.contains(QStringLiteral("--home")) && line.home.isEmpty())
        line.error = QStringLiteral("--home needs a directory");
    return line;
}

QString CommandLine::usage()
{
    return QStringLiteral(
        "Usage: zaf [--home DIR] [/Tzolk | /Tzolk_Varnu]\n"
        "\n"
        "  --home DIR     keep the logbook in DIR (created when missing);\n"
        "                 default: ~/.local/share/zaf/\n"
        "  --version      print the version and exit\n"
        "  --help         print this text and exit\n"
        "  /Tzolk         debug mode: write the trace log\n"
        "  /Tzolk_Varnu   debug mode with the Debug menu\n"
        "\n"
        "The window toolkit's own options (-platform, -style, ...) are passed on to it.\n");
}

std::optional<int> CommandLine::answerOnConsole(std::FILE* out, std::FILE* err) const
{
    if (!error.isEmpty()) {
        // An error is answered before help, and help before version. The error goes to err with
        // the usage text and exit code 2.
        std::fprintf(err, "zaf: %s\n\n%s", qPrintable(error), qPrintable(usage()));
        return 2;
    }
    if (help) {
        std::fprintf(out, "%s", qPrintable(usage()));
        return 0;
    }
    if (version) {
        std::fprintf(out, "Zafaro %s\n", qPrintable(versionText()));
        return 0;
    }
    return std::nullopt;
}

} // namespace zaf
