#include <benchmark/benchmark.h>

#include <string_view>

#include "grown_driver.h"
#include "speed_report.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc == 2 && std::string_view(argv[1]) == "--speed") return quenlory::bench::speedReport();
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    // Before the program's statics go: the game saves and ends its systems through them.
    quenlory::bench::endGrownIsland();
    benchmark::Shutdown();
    return 0;
}
