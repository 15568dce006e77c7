// The start of the benchmarks that draw windows: the program's own application object on the
// offscreen platform, then the benchmarks chosen on the command line.
#include "ui/application/application.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    zaf::gui::ZafApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
