#include "ui/application/application.h"
#include "ui/main_window/program_start.h"

int main(int argc, char* argv[])
{
    zaf::gui::ZafApplication app(argc, argv);
    return zaf::gui::runProgram(app);
}
