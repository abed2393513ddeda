#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "driver.h"
#include "grown_island.h"
#include "state/global_data.h"

namespace {

constexpr int kAnimals = 100;

long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

// Bytes the program holds from the heap: unlike the resident size, it does not
// move with how the allocator keeps freed pages.
double heapMb() {
    struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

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

void switchDrawn(quenlory::Driver& d) {
    d.run(qe::Value::array({"call", "MenuManager.On_Click_ChangeDay"}));
    while (globalData::Instance().isDayChange) d.run(qe::Value::array({"frames", 1}));
    d.run(qe::Value::array({"frames", 3}));
}

// Exchanges of the maps, each drawn as a player sees it: from the press until
// the new map is shown, then a few frames of it. The counters say how far the
// objects and memory have moved since the first exchange.
void measureSwitches(benchmark::State& state, quenlory::Driver& d) {
    long firstKb = 0;
    double firstHeap = 0;
    size_t firstObjects = 0;
    for (auto _ : state) {
        switchDrawn(d);
        if (firstKb == 0) {
            firstKb = residentKb();
            firstHeap = heapMb();
            firstObjects = d.engine().world().objectCount();
        }
    }
    state.counters["residentMB"] = static_cast<double>(residentKb()) / 1024;
    state.counters["grownMB"] = static_cast<double>(residentKb() - firstKb) / 1024;
    state.counters["heapMB"] = heapMb();
    state.counters["heapGrownMB"] = heapMb() - firstHeap;
    state.counters["objects"] = static_cast<double>(d.engine().world().objectCount());
    state.counters["objectsGrown"] =
        static_cast<double>(d.engine().world().objectCount()) - static_cast<double>(firstObjects);
}

void BM_MapSwitchDrawn(benchmark::State& state) {
    measureSwitches(state, grownIsland());
}
BENCHMARK(BM_MapSwitchDrawn)->Unit(benchmark::kMillisecond)->Iterations(20);

// The same while the three weather skills run and the acorn challenge's copies are out.
void BM_MapSwitchDuringSkillsAndTheChallenge(benchmark::State& state) {
    quenlory::Driver& d = grownIsland();
    for (const char* press :
         {"MenuManager.On_Click_Rain", "MenuManager.On_Click_Sakura", "MenuManager.On_Click_IndianNoteStart",
          "burnningManager.On_Click_StartBurnning"})
        d.run(qe::Value::array({"call", press}));
    measureSwitches(state, d);
}
BENCHMARK(BM_MapSwitchDuringSkillsAndTheChallenge)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
