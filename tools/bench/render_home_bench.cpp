#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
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

// CPU time of the calling thread: unlike the wall clock, it hardly moves when
// other programs share the machine.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// One whole frame of the home view with a hundred animals: the game step, the
// drawing and the wait for the picture, headless at 1280x720. The frame's
// triangles and draw calls, the median and 99th percentile frame and the median
// CPU time of this thread sit beside the mean.
void BM_HomeViewWithAHundredAnimals(benchmark::State& state) {
    qe::Engine engine(qe::EngineOptions{});
    quenlory::home::poseHomeView(engine, quenlory::home::kHerd);
    for (int i = 0; i < kWarmUpFrames; ++i) {
        engine.step(kFrame);
        engine.draw();
    }
    engine.renderer().finish();
    std::vector<double> ms, mainCpu;
    for (auto _ : state) {
        double cpu0 = threadCpuMs();
        auto start = std::chrono::steady_clock::now();
        engine.step(kFrame);
        engine.draw();
        engine.renderer().finish();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        mainCpu.push_back(threadCpuMs() - cpu0);
    }
    qe::gfx::FrameStats s = engine.renderer().stats();
    state.counters["triangles"] = s.triangles;
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["median_ms"] = percentile(ms, 0.5);
    state.counters["p99_ms"] = percentile(ms, 0.99);
    // The software renderer shades vertices on this thread; its pixels on the others.
    state.counters["main_cpu_ms"] = percentile(mainCpu, 0.5);
}
BENCHMARK(BM_HomeViewWithAHundredAnimals)->Unit(benchmark::kMillisecond)->Iterations(kFrames);

}  // namespace
