#include <benchmark/benchmark.h>

#include "bench_figures.h"
#include "render_home.h"

namespace {

// One whole frame of the home view with a hundred animals, headless at 1280x720.
void BM_HomeViewWithAHundredAnimals(benchmark::State& state) {
    qe::Engine engine(qe::EngineOptions{});
    quenlory::home::poseHomeView(engine, quenlory::home::kHerd);
    quenlory::bench::measureFrames(state, engine);
}
BENCHMARK(BM_HomeViewWithAHundredAnimals)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(quenlory::bench::kFrames);

}  // namespace
