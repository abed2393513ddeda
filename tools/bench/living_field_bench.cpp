#include <benchmark/benchmark.h>

#include <cstdlib>

#include "driver.h"
#include "grown_island.h"
#include "state/global_data.h"

namespace {

constexpr int kAnimals = 100;
constexpr float kSettle = 120;  // game seconds, so that the herd has spread and lives its day

// The real game on a grown island, the hundred animals out and every area
// open: one frame of the game without drawing, then one frame drawn.
quenlory::Driver* island = nullptr;

quenlory::Driver& grownIsland() {
    if (island) return *island;
    island = new quenlory::Driver(quenlory::DriverOptions{});
    for (const qe::Value& line : quenlory::grown::plantLines(kAnimals)) island->run(line);
    island->run(qe::Value::array({"start"}));
    island->wait(kSettle);
    globalData::Instance().isPopMenu = globalData::Instance().isPopMenuForClick = false;
    // Ends the game in order before the statics it saves through are gone.
    std::atexit([] {
        island->shutdown();
        delete island;
    });
    return *island;
}

void BM_GrownIslandStep(benchmark::State& state) {
    quenlory::Driver& d = grownIsland();
    for (auto _ : state) d.engine().step(quenlory::Driver::kFrame);
}
BENCHMARK(BM_GrownIslandStep)->Unit(benchmark::kMicrosecond);

void BM_GrownIslandFrameDrawn(benchmark::State& state) {
    quenlory::Driver& d = grownIsland();
    for (auto _ : state) {
        qe::Value r = d.run(qe::Value::array({"frames", 1}));
        state.counters["triangles"] = r["value"]["triangles"].get<double>();
        state.counters["drawCalls"] = r["value"]["drawCalls"].get<double>();
    }
}
BENCHMARK(BM_GrownIslandFrameDrawn)->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace
