#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/render/island.h"
#include "platform/render/island_nav.h"

namespace {

using namespace qe;
using namespace qe::gfx;

const Island& island() {
    static const Island built = Island::build(QUENLORY_ASSET_DIR "/models");
    return built;
}

// Building the island's meshes, which every map scene does when it loads.
void BM_IslandBuild(benchmark::State& state) {
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(Island::build(QUENLORY_ASSET_DIR "/models"));
}
BENCHMARK(BM_IslandBuild)->Unit(benchmark::kMillisecond);

// Baking the navigation mesh from the island's walkable ground.
void BM_IslandNavMeshBuild(benchmark::State& state) {
    for ([[maybe_unused]] auto _ : state) benchmark::DoNotOptimize(buildNavMesh(island()));
}
BENCHMARK(BM_IslandNavMeshBuild)->Unit(benchmark::kMillisecond);

// Reading the mesh back from the baked file instead.
void BM_IslandNavMeshLoad(benchmark::State& state) {
    std::string path = (std::filesystem::temp_directory_path() / "island_bench.nav").string();
    buildNavMesh(island()).save(path);
    for ([[maybe_unused]] auto _ : state) benchmark::DoNotOptimize(nav::NavMesh::load(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_IslandNavMeshLoad)->Unit(benchmark::kMillisecond);

// A clear line from a camera place to its subject, as the tests check it.
void BM_IslandLineOfSight(benchmark::State& state) {
    const PlaceView& v = island().layout().views[0];
    Vec3 subject = v.subject + Vec3(0, 1, 0);
    for ([[maybe_unused]] auto _ : state) benchmark::DoNotOptimize(island().lineOfSight(v.eye(), subject));
}
BENCHMARK(BM_IslandLineOfSight);

}  // namespace
