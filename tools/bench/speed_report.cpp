/*
 * Runs two groups of benchmarks inside this process through a reporter that stores their figures,
 * then times a separate program from launch to its last answer, and prints the table only when all
 * measuring is done. The table finds its figures by each benchmark's full registered name, so a
 * benchmark that failed or goes by another name has no row. Progress goes to the error stream and
 * the table to standard output, so the two can be redirected apart.
 */
#include "speed_report.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bench_figures.h"
#include "grown_driver.h"

namespace quenlory::bench {
namespace {

constexpr int kAnimals = 100;
constexpr int kLaunches = 3;
// Limits are inclusive: a figure equal to its budget is within. The headings below spell the same
// numbers out as text, so change both together.
constexpr double kFrameMedianMs = 16.7, kFrameP99Ms = 25, kTriangles = 60000, kDrawCalls = 200;
constexpr double kStepMs = 0.25, kLaunchSeconds = 1.5, kMemoryMb = 250, kFlatMb = 5;

struct Figures {
    double seconds = 0, cpuSeconds = 0;  // a mean iteration
    std::map<std::string, double> counters;
};

// Keeps each benchmark's figures by name; says on the error stream which one runs.
class Collector : public benchmark::BenchmarkReporter {
  public:
    // Returning true tells the library to go on with the run.
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            std::fprintf(stderr, "  measured %s\n", r.benchmark_name().c_str());
            // A failed run stores nothing, which leaves its row out of the table.
            if (r.error_occurred) continue;
            Figures& f = figures[r.benchmark_name()];
            // The library gives times in the benchmark's own unit; the multiplier is units per
            // second, so 12.5 ms becomes 12.5 / 1000 = 0.0125 s.
            double perUnit = benchmark::GetTimeUnitMultiplier(r.time_unit);
            f.seconds = r.GetAdjustedRealTime() / perUnit;
            f.cpuSeconds = r.GetAdjustedCPUTime() / perUnit;
            for (const auto& [name, counter] : r.counters) f.counters[name] = counter.value;
        }
    }
    std::map<std::string, Figures> figures;
};

// Resolved from the running executable, so the working directory and PATH don't matter.
std::filesystem::path besideThisProgram(const char* name) {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
}

// Seconds from starting the playtest program on a saved island of a hundred
// animals to its first field frame drawn, read back from its answers.
double launchSeconds() {
    // The process id in the name keeps two reports running at once from sharing a file.
    std::filesystem::path commands =
        std::filesystem::temp_directory_path() / ("quenlory-launch-" + std::to_string(getpid()) + ".jsonl");
    {
        // The inner scope closes the stream, so the whole file is written out before a launch
        // reads it.
        std::ofstream out(commands);
        for (const qe::Value& line : grown::plantLines(kAnimals)) out << line.dump() << '\n';
        out << R"(["start"])" << '\n' << R"(["frames", 1])" << '\n';
    }
    std::string command = besideThisProgram("playtest").string() + " < " + commands.string() + " 2>/dev/null";
    std::vector<double> runs;
    for (int i = 0; i < kLaunches; ++i) {
        auto start = std::chrono::steady_clock::now();
        FILE* answers = popen(command.c_str(), "r");
        // One answer line is expected for each planted line, plus two for "start" and "frames".
        if (!answers) break;
        // The last answer is the drawn frame's.
        size_t lines = 0, expected = grown::plantLines(kAnimals).size() + 2;
        // Stops at the newline of the last expected answer, so the time leaves out the program's
        // shutdown. If the output ends early, the count stays short and the run is dropped below.
        for (int c; lines < expected && (c = std::fgetc(answers)) != EOF;)
            if (c == '\n') {
                ++lines;
                if (lines == expected) break;
            }
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The clock is already read, so waiting for the exit here costs the figure nothing. Only a
        // run with exit status 0 and every answer counts.
        if (pclose(answers) == 0 && lines == expected) runs.push_back(seconds);
    }
    std::filesystem::remove(commands);
    return percentile(runs, 0.5);
}

// The first number in the file is the one-minute average; it stays 0 if the file can't be read.
double loadAverage() {
    double load = 0;
    std::ifstream("/proc/loadavg") >> load;
    return load;
}

}  // namespace

int speedReport() {
    // Taken before any benchmark adds load of its own, so it shows how busy the machine already
    // was.
    double loadBefore = loadAverage();
    std::fprintf(stderr, "Measuring (a few minutes)...\n");
    Collector collector;
    // The posed home views first: the grown island's skills and challenge leave the game's
    // globals set behind them, which a later game in this program would start with.
    benchmark::RunSpecifiedBenchmarks(&collector, "^BM_HomeView.*$");
    benchmark::RunSpecifiedBenchmarks(
        &collector,
        "^(BM_GrownIslandStep/.*|BM_GrownIslandFrameDrawn.*|BM_MapSwitchDrawn.*|"
        "BM_MapSwitchDuringSkillsAndTheChallenge.*)$");
    endGrownIsland();
    std::fprintf(stderr, "  launching the game %d times\n", kLaunches);
    double launch = launchSeconds();
    auto& f = collector.figures;

    std::printf("Speed at 1280x720 with %d animals; load average %.1f to %.1f on %u cores\n", kAnimals,
                loadBefore, loadAverage(), std::thread::hardware_concurrency());
    auto heading = [](const char* what, const char* figures, const char* budget) {
        std::printf("\n%-44s %-34s %s\n", what, figures, budget);
    };
    auto row = [](const std::string& what, const std::string& figure, bool within) {
        std::printf("  %-42s %-34s%s\n", what.c_str(), figure.c_str(), within ? "" : "   OVER");
    };
    // One row for each scene a benchmark measured: `show` writes the figure and says whether it is within.
    using Counters = std::map<std::string, double>;
    // Scenes are pairs of row label and benchmark name. The name includes the "/iterations:N"
    // suffix the library appends for a fixed count, so changing a benchmark's count means changing
    // its name here too.
    auto rows = [&](const std::vector<std::pair<const char*, const char*>>& scenes, auto show) {
        for (const auto& [what, name] : scenes) {
            auto it = f.find(name);
            if (it == f.end()) continue;
            char figure[64];
            bool within = show(it->second.counters, figure, sizeof figure);
            row(what, figure, within);
        }
    };
    const std::vector<std::pair<const char*, const char*>> frames = {
        {"home view", "BM_HomeViewWithAHundredAnimals/iterations:300"},
        {"three weather skills running", "BM_HomeViewWithThreeSkillsRunning/iterations:300"},
        {"animal tap challenge, 200 copies", "BM_HomeViewDuringTheAnimalChallenge/iterations:300"},
        {"grown island, read back", "BM_GrownIslandFrameDrawn/iterations:120"}};

    heading("whole frame", "median / p99 (main thread CPU)", "budget 16.7 / 25 ms");
    rows(frames, [](Counters& c, char* figure, size_t size) {
        // Tested with count because [] would add a zero entry; scenes without this counter get the
        // shorter form.
        if (c.count("main_cpu_ms"))
            std::snprintf(figure, size, "%.1f / %.1f ms (%.1f)", c["median_ms"], c["p99_ms"],
                          c["main_cpu_ms"]);
        else
            std::snprintf(figure, size, "%.1f / %.1f ms", c["median_ms"], c["p99_ms"]);
        return c["median_ms"] <= kFrameMedianMs && c["p99_ms"] <= kFrameP99Ms;
    });
    heading("a frame's work", "triangles / draw calls", "budget 60,000 / 200");
    rows(frames, [](Counters& c, char* figure, size_t size) {
        std::snprintf(figure, size, "%.0f / %.0f", c["triangles"], c["drawCalls"]);
        return c["triangles"] <= kTriangles && c["drawCalls"] <= kDrawCalls;
    });

    heading("game step without drawing", "mean (thread CPU)", "budget 0.25 ms");
    for (int herd : {10, 50, kAnimals}) {
        auto it = f.find("BM_GrownIslandStep/" + std::to_string(herd));
        if (it == f.end()) continue;
        char figure[64];
        // Only the mean real time is held to the budget; the CPU time in brackets is for
        // comparison. A mean of 0.0002 s prints as 0.200 ms and is within 0.25.
        std::snprintf(figure, sizeof figure, "%.3f ms (%.3f)", it->second.seconds * 1e3,
                      it->second.cpuSeconds * 1e3);
        row("grown island, " + std::to_string(herd) + " animals", figure,
            it->second.seconds * 1e3 <= kStepMs);
    }

    heading("launch to a playable field", "median of 3", "budget 1.5 s");
    // The text stays "failed" unless a positive time came back, and such a row is marked OVER as
    // well.
    char figure[64] = "failed";
    if (launch > 0) std::snprintf(figure, sizeof figure, "%.2f s", launch);
    row("saved island of 100 animals, no network", figure, launch > 0 && launch <= kLaunchSeconds);

    heading("memory over 20 map switches", "resident, grown over the run", "budget 250 MB, flat");
    rows({{"100 animals out", "BM_MapSwitchDrawn/iterations:20"},
          {"skills running, challenge out", "BM_MapSwitchDuringSkillsAndTheChallenge/iterations:20"}},
         [](Counters& c, char* figure, size_t size) {
             // The sign is always printed for growth; a negative figure, memory given back, is
             // within the budget.
             std::snprintf(figure, size, "%.0f MB, %+.1f MB", c["residentMB"], c["grownMB"]);
             return c["residentMB"] <= kMemoryMb && c["grownMB"] <= kFlatMb;
         });
    // The result is 0 even when rows are marked OVER; the verdict is only in the printed text.
    return 0;
}

}  // namespace quenlory::bench
