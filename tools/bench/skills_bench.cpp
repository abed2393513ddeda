#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "field/main_controller.h"
#include "render_home.h"
#include "state/global_data.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 30;
constexpr int kFrames = 300;

double percentile(std::vector<double> ms, double fraction) {
    std::sort(ms.begin(), ms.end());
    return ms[std::min(ms.size() - 1, size_t(fraction * double(ms.size())))];
}

void measure(benchmark::State& state, qe::Engine& engine) {
    for (int i = 0; i < kWarmUpFrames; ++i) {
        engine.step(kFrame);
        engine.draw();
    }
    engine.renderer().finish();
    std::vector<double> ms;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        engine.step(kFrame);
        engine.draw();
        engine.renderer().finish();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    qe::gfx::FrameStats s = engine.renderer().stats();
    state.counters["triangles"] = s.triangles;
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["median_ms"] = percentile(ms, 0.5);
    state.counters["p99_ms"] = percentile(ms, 0.99);
}

// The home view with a hundred animals while rain, petals and the village's notes all fall.
void BM_HomeViewWithThreeSkillsRunning(benchmark::State& state) {
    qe::Engine engine(qe::EngineOptions{});
    quenlory::home::poseHomeView(engine, quenlory::home::kHerd);
    for (const char* effect : {"weather/rain", "weather/sakura", "weather/notes"})
        if (qe::GameObject* o = engine.world().findAny(effect, -1)) o->setActive(true);
    measure(state, engine);
}
BENCHMARK(BM_HomeViewWithThreeSkillsRunning)->Unit(benchmark::kMillisecond)->Iterations(kFrames);

// The same view with the acorn challenge's 200 copies out on the meadow beside the herd.
void BM_HomeViewDuringTheAnimalChallenge(benchmark::State& state) {
    qe::Engine engine(qe::EngineOptions{});
    quenlory::home::poseHomeView(engine, quenlory::home::kHerd);
    globalData& g = globalData::Instance();
    g.isBurnningTime = false;
    g.currentMaxIndex = 20;
    if (qe::GameObject* m = engine.world().find("mainManager"))
        if (auto* field = m->get<mainC>()) field->On_Click_BurnningTime(200);
    measure(state, engine);
}
BENCHMARK(BM_HomeViewDuringTheAnimalChallenge)->Unit(benchmark::kMillisecond)->Iterations(kFrames);

}  // namespace
