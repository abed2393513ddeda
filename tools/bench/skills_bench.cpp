#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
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

// CPU time of the whole program, the software renderer's own threads with it:
// the work a frame asks of the machine, which other programs hardly move.
double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void measure(benchmark::State& state, qe::Engine& engine) {
    for (int i = 0; i < kWarmUpFrames; ++i) {
        engine.step(kFrame);
        engine.draw();
    }
    engine.renderer().finish();
    std::vector<double> ms, mainCpu, allCpu;
    for (auto _ : state) {
        double main0 = threadCpuMs(), all0 = processCpuMs();
        auto start = std::chrono::steady_clock::now();
        engine.step(kFrame);
        engine.draw();
        engine.renderer().finish();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        mainCpu.push_back(threadCpuMs() - main0);
        allCpu.push_back(processCpuMs() - all0);
    }
    qe::gfx::FrameStats s = engine.renderer().stats();
    state.counters["triangles"] = s.triangles;
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["median_ms"] = percentile(ms, 0.5);
    state.counters["p99_ms"] = percentile(ms, 0.99);
    state.counters["main_cpu_ms"] = percentile(mainCpu, 0.5);
    state.counters["all_cpu_ms"] = percentile(allCpu, 0.5);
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
