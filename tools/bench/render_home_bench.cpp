#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "render_home.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 30;  // programs compiled, meshes uploaded, the still shadows drawn
constexpr int kFrames = 300;

double percentile(std::vector<double> ms, double fraction) {
    std::sort(ms.begin(), ms.end());
    return ms[std::min(ms.size() - 1, size_t(fraction * double(ms.size())))];
}

// One whole frame of the home view with a hundred animals: the game step, the
// drawing and the wait for the picture, headless at 1280x720. The frame's
// triangles and draw calls and the median and 99th percentile frame sit beside the mean.
void BM_HomeViewWithAHundredAnimals(benchmark::State& state) {
    qe::Engine engine(qe::EngineOptions{});
    quenlory::home::poseHomeView(engine, quenlory::home::kHerd);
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
BENCHMARK(BM_HomeViewWithAHundredAnimals)->Unit(benchmark::kMillisecond)->Iterations(kFrames);

}  // namespace
