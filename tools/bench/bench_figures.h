// What the frame benchmarks share: percentiles, CPU clocks and the frame loop
// whose figures the speed report reads.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "platform/services/engine.h"

namespace quenlory::bench {

inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr int kWarmUpFrames = 30;  // programs compiled, meshes uploaded, the still shadows drawn
inline constexpr int kFrames = 300;

inline double percentile(std::vector<double> ms, double fraction) {
    if (ms.empty()) return 0;
    std::sort(ms.begin(), ms.end());
    return ms[std::min(ms.size() - 1, size_t(fraction * double(ms.size())))];
}

inline double cpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Whole frames: the game step, the drawing and the wait for the picture. The
// frame's triangles and draw calls, the median and 99th percentile frame, the
// median CPU time of this thread (unlike the wall clock it hardly moves when
// other programs share the machine; the software renderer shades vertices here)
// and of the whole program (its pixel threads with it) sit beside the mean.
inline void measureFrames(benchmark::State& state, qe::Engine& engine) {
    for (int i = 0; i < kWarmUpFrames; ++i) {
        engine.step(kFrame);
        engine.draw();
    }
    engine.renderer().finish();
    std::vector<double> ms, mainCpu, allCpu;
    for ([[maybe_unused]] auto _ : state) {
        double main0 = cpuMs(CLOCK_THREAD_CPUTIME_ID), all0 = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
        auto start = std::chrono::steady_clock::now();
        engine.step(kFrame);
        engine.draw();
        engine.renderer().finish();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        mainCpu.push_back(cpuMs(CLOCK_THREAD_CPUTIME_ID) - main0);
        allCpu.push_back(cpuMs(CLOCK_PROCESS_CPUTIME_ID) - all0);
    }
    qe::gfx::FrameStats s = engine.renderer().stats();
    state.counters["triangles"] = s.triangles;
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["median_ms"] = percentile(ms, 0.5);
    state.counters["p99_ms"] = percentile(ms, 0.99);
    state.counters["main_cpu_ms"] = percentile(mainCpu, 0.5);
    state.counters["all_cpu_ms"] = percentile(allCpu, 0.5);
}

}  // namespace quenlory::bench
