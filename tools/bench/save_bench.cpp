// Saving many times a frame: a thousand saves of a record with 150 animals,
// and the text made once when the store flushes.
#include <benchmark/benchmark.h>

#include "platform/core/world.h"
#include "state/data_manager.h"
#include "state/prefs.h"

namespace {

constexpr int kAnimals = 150;
constexpr int kSavesPerRound = 1000;

struct Field {
    Field() {
        // Preferences are reached through free functions, not through this world, so each Field
        // first empties what an earlier one may have left.
        clearPrefs();
        world.createScene("main");
        data = world.create("dataManager")->add<DataManager>();
        data->user = save::newGame();
        // Cycles the first argument through 0 to 29, so 150 animals make five of each.
        for (int i = 0; i < kAnimals; ++i) data->UpdateData_AddAnimal(i % 30, 0, nullptr);
        for (auto& a : data->user.myAnimals) a.friendName = "Animal " + std::to_string(a.unum);
    }
    qe::World world;
    DataManager* data = nullptr;
};

void BM_ThousandSaves(benchmark::State& state) {
    Field f;
    for ([[maybe_unused]] auto _ : state) {
        // The amount changes on every call, also from one round to the next (999, then 0). With
        // 1000 saves to a round, the microseconds reported per iteration read as nanoseconds per
        // save.
        for (int i = 0; i < kSavesPerRound; ++i) f.data->UpdateData_heartAmount(i);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ThousandSaves)->Unit(benchmark::kMicrosecond);

void BM_SaveTextOf150Animals(benchmark::State& state) {
    Field f;
    for ([[maybe_unused]] auto _ : state) {
        f.data->Save();
        benchmark::DoNotOptimize(f.data->savedText());
    }
}
BENCHMARK(BM_SaveTextOf150Animals)->Unit(benchmark::kMicrosecond);

void BM_ReadSaveOf150Animals(benchmark::State& state) {
    Field f;
    // Made once before the loop, so only the reading back is timed.
    std::string text = save::toText(f.data->user);
    for ([[maybe_unused]] auto _ : state) benchmark::DoNotOptimize(save::fromText(text));
}
BENCHMARK(BM_ReadSaveOf150Animals)->Unit(benchmark::kMicrosecond);

}  // namespace
