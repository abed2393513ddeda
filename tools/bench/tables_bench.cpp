// Reading the five data tables, as the start of a run does once: part of the
// time from launch to a playable field.
#include <benchmark/benchmark.h>

#include "state/tables.h"

namespace {

void loadAllTables(benchmark::State& state) {
    size_t rows = 0;
    for ([[maybe_unused]] auto _ : state) {
        auto species = loadTable<animalData>(animalData::kAssetPath);
        auto levels = loadTable<userLevelData>(userLevelData::kAssetPath);
        auto buildings = loadTable<buildData>(buildData::kAssetPath);
        auto quests = loadTable<quest_con>(quest_con::kAssetPath);
        auto prices = loadTable<Entity_animal_price>(Entity_animal_price::kAssetPath);
        rows = species.sheets[0].list.size() + levels.sheets[0].list.size() + quests.sheets[0].list.size() +
               prices.sheets[0].list.size();
        for (const auto& s : buildings.sheets) rows += s.list.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(loadAllTables)->Unit(benchmark::kMillisecond);

// The safe row read that the heart income makes twice per owned animal.
void readPriceRow(benchmark::State& state) {
    const auto prices = loadTable<Entity_animal_price>(Entity_animal_price::kAssetPath);
    int n = 0;
    for ([[maybe_unused]] auto _ : state) {
        benchmark::DoNotOptimize(tableRow(prices, 0, n).bonus_rate_2);
        n = (n + 7) % 1000;
    }
}
BENCHMARK(readPriceRow);

}  // namespace
