#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "field_checks.h"
#include "grown_driver.h"
#include "state/global_data.h"

namespace {

constexpr int kAnimals = 100;
using quenlory::heapKb;
using quenlory::residentKb;

quenlory::Driver& grownIsland() {
    return quenlory::bench::grownIsland(kAnimals);
}

void switchDrawn(quenlory::Driver& d) {
    d.run(qe::Value::array({"call", "MenuManager.On_Click_ChangeDay"}));
    while (globalData::Instance().isDayChange) d.run(qe::Value::array({"frames", 1}));
    d.run(qe::Value::array({"frames", 3}));
}

double mean(const std::vector<double>& v, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += v[i];
    return sum / static_cast<double>(to - from);
}

// Exchanges of the maps, each drawn as a player sees it: from the press until
// the new map is shown, then a few frames of it. The counters compare the last
// few exchanges with the first few after a round trip: what an exchange leaves
// behind shows there, what happens to be passing at one moment hardly does.
void measureSwitches(benchmark::State& state, quenlory::Driver& d) {
    constexpr size_t kSettled = 2, kWindow = 6;
    std::vector<double> resident, heap, objects;
    for ([[maybe_unused]] auto _ : state) {
        switchDrawn(d);
        resident.push_back(static_cast<double>(residentKb()) / 1024);
        heap.push_back(static_cast<double>(heapKb()) / 1024);
        objects.push_back(static_cast<double>(d.engine().world().objectCount()));
    }
    size_t n = resident.size();
    if (n < kSettled + 2 * kWindow) return;
    state.counters["residentMB"] = resident.back();
    state.counters["heapMB"] = heap.back();
    state.counters["objects"] = objects.back();
    state.counters["grownMB"] = mean(resident, n - kWindow, n) - mean(resident, kSettled, kSettled + kWindow);
    state.counters["heapGrownMB"] = mean(heap, n - kWindow, n) - mean(heap, kSettled, kSettled + kWindow);
    state.counters["objectsGrown"] =
        mean(objects, n - kWindow, n) - mean(objects, kSettled, kSettled + kWindow);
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
