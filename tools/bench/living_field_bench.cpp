#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench_figures.h"
#include "grown_driver.h"

namespace {

constexpr int kAnimals = 100;

// One frame of the game on the grown island without drawing, at a few sizes of herd.
void BM_GrownIslandStep(benchmark::State& state) {
    quenlory::Driver& d = quenlory::bench::grownIsland(static_cast<int>(state.range(0)));
    for ([[maybe_unused]] auto _ : state) d.engine().step(quenlory::Driver::kFrame);
}
BENCHMARK(BM_GrownIslandStep)->Unit(benchmark::kMicrosecond)->Arg(10)->Arg(50)->Arg(kAnimals);

// One frame drawn, as the playtest driver draws and reads it back.
void BM_GrownIslandFrameDrawn(benchmark::State& state) {
    quenlory::Driver& d = quenlory::bench::grownIsland(kAnimals);
    std::vector<double> ms;
    for ([[maybe_unused]] auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        qe::Value r = d.run(qe::Value::array({"frames", 1}));
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        state.counters["triangles"] = r["value"]["triangles"].get<double>();
        state.counters["drawCalls"] = r["value"]["drawCalls"].get<double>();
    }
    state.counters["median_ms"] = quenlory::bench::percentile(ms, 0.5);
    state.counters["p99_ms"] = quenlory::bench::percentile(ms, 0.99);
}
BENCHMARK(BM_GrownIslandFrameDrawn)->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace
