// The start of the benchmarks that draw windows: the program's own application object on the
// offscreen platform, then the benchmarks chosen on the command line.
#include "core/ini_settings.h"
#include "ui/application/application.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    zaf::gui::ZafApplication app(argc, argv);
    // The windows remember their layouts (the dive list's sort, say) in the settings file: a
    // run keeps its own, so that it neither changes the user's nor starts from it.
    const QTemporaryDir settings;
    zaf::setSettingsDirectory(settings.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
