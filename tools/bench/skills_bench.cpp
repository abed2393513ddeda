#include <benchmark/benchmark.h>

#include "bench_figures.h"
#include "field/main_controller.h"
#include "render_home.h"
#include "state/global_data.h"

namespace {

// The home view with a hundred animals while rain, petals and the village's notes all fall.
void BM_HomeViewWithThreeSkillsRunning(benchmark::State& state) {
    qe::Engine engine(qe::EngineOptions{});
    quenlory::home::poseHomeView(engine, quenlory::home::kHerd);
    for (const char* effect : {"weather/rain", "weather/sakura", "weather/notes"})
        if (qe::GameObject* o = engine.world().findAny(effect, -1)) o->setActive(true);
    quenlory::bench::measureFrames(state, engine);
}
BENCHMARK(BM_HomeViewWithThreeSkillsRunning)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(quenlory::bench::kFrames);

// The same view with the acorn challenge's 200 copies out on the meadow beside the herd.
void BM_HomeViewDuringTheAnimalChallenge(benchmark::State& state) {
    qe::Engine engine(qe::EngineOptions{});
    quenlory::home::poseHomeView(engine, quenlory::home::kHerd);
    globalData& g = globalData::Instance();
    g.isBurnningTime = false;
    g.currentMaxIndex = 20;
    if (qe::GameObject* m = engine.world().find("mainManager"))
        if (auto* field = m->get<mainC>()) field->On_Click_BurnningTime(200);
    quenlory::bench::measureFrames(state, engine);
}
BENCHMARK(BM_HomeViewDuringTheAnimalChallenge)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(quenlory::bench::kFrames);

}  // namespace
