// The start of a run with a planted network time (the network itself aside),
// for a saved game of 100 animals, and the heart income it recomputes on
// every purchase, upgrade and harvest.
#include <benchmark/benchmark.h>

#include "platform/core/world.h"
#include "platform/services/clock.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "state/prefs.h"

namespace {

constexpr int kAnimals = 100;
constexpr int kSpecies = 30;

struct Field {
    Field() {
        clearPrefs();
        qe::WallTime now = qe::fromLocal({2026, 3, 2, 9, 0, 0});
        qe::setTimeSources({[now] { return now; }, [now] { return qe::NetworkTime{now, {}}; }});
        world.createScene("main");
        data = world.create("dataManager")->add<DataManager>();
        data->user = save::newGame();
        for (int i = 0; i < kAnimals; ++i) data->UpdateData_AddAnimal(i % kSpecies, i % 3, nullptr);
        data->user.questID = 3;
        data->user.lastLoginTime = "2026-03-01 09:00:00";
        setPrefInt(data->KEY_FIRST_DATA_QUENLORY, 1);
        saved = save::toText(data->user);
        data->LoadTables();
    }
    ~Field() { qe::resetTimeSources(); }
    qe::World world;
    DataManager* data = nullptr;
    std::string saved;
};

void BM_StartOfRunWith100Animals(benchmark::State& state) {
    Field f;
    for ([[maybe_unused]] auto _ : state) {
        setPrefString(f.data->KEY_SAVE_DATA_QUENLORY, f.saved);  // a new day every round
        f.data->init_dataManager();
        benchmark::DoNotOptimize(globalData::Instance().isCompletedData);
    }
}
BENCHMARK(BM_StartOfRunWith100Animals)->Unit(benchmark::kMicrosecond);

void BM_HeartIncomeOf100Animals(benchmark::State& state) {
    Field f;
    for ([[maybe_unused]] auto _ : state) {
        f.data->Update_HeartUnit();
        benchmark::DoNotOptimize(globalData::Instance().heartUnitCount);
    }
}
BENCHMARK(BM_HeartIncomeOf100Animals)->Unit(benchmark::kMicrosecond);

}  // namespace
