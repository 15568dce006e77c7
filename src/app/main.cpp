#include "core/command_line.h"
#include "ui/application/application.h"
#include "ui/main_window/program_start.h"

int main(int argc, char* argv[])
{
    // --version, --help and a mistyped line are answered before the window system is
    // reached, so they work in a terminal without a display.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (const std::optional<int> exitCode = zaf::CommandLine::parse(arguments).answerOnConsole())
        return *exitCode;
    zaf::gui::ZafApplication app(argc, argv);
    return zaf::gui::runProgram(app);
}
