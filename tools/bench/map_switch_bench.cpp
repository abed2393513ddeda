#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "driver.h"
#include "field_checks.h"
#include "grown_island.h"
#include "state/global_data.h"

namespace {

constexpr int kAnimals = 100;
using quenlory::residentKb;

quenlory::Driver* island = nullptr;

quenlory::Driver& grownIsland() {
    if (island) return *island;
    island = new quenlory::Driver(quenlory::DriverOptions{});
    for (const qe::Value& line : quenlory::grown::plantLines(kAnimals)) island->run(line);
    island->run(qe::Value::array({"start"}));
    island->wait(30);
    globalData::Instance().isPopMenu = globalData::Instance().isPopMenuForClick = false;
    std::atexit([] {
        island->shutdown();
        delete island;
    });
    return *island;
}

// One exchange of the maps on a grown island with the hundred animals out,
// drawn as a player sees it: from the press until the new map is shown, then
// a few frames of it. The counters say how far memory has moved since the
// first exchange.
void BM_MapSwitchDrawn(benchmark::State& state) {
    quenlory::Driver& d = grownIsland();
    long firstKb = 0;
    for (auto _ : state) {
        d.run(qe::Value::array({"call", "MenuManager.On_Click_ChangeDay"}));
        while (globalData::Instance().isDayChange) d.run(qe::Value::array({"frames", 1}));
        d.run(qe::Value::array({"frames", 3}));
        if (firstKb == 0) firstKb = residentKb();
    }
    state.counters["residentMB"] = static_cast<double>(residentKb()) / 1024;
    state.counters["grownMB"] = static_cast<double>(residentKb() - firstKb) / 1024;
    state.counters["objects"] = static_cast<double>(d.engine().world().objectCount());
}
BENCHMARK(BM_MapSwitchDrawn)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
