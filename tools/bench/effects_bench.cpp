#include <benchmark/benchmark.h>

#include "field/visual_helpers.h"
#include "platform/core/world.h"
#include "state/effects.h"

namespace {

constexpr int kBatch = 20;
constexpr int kBurst = 10;           // effects of one burst of taps in use at once
constexpr int kFieldObjects = 2000;  // models of a busy field beside the water

// A burst of effects taken from a pool and returned, as taps and rewards do every frame.
void BM_PoolTakeAndReturn(benchmark::State& state) {
    qe::World world;
    world.createScene("bench");
    qe::GameObject* holder = world.create("pooling");
    ObjectPool<PoolableObject> pool;
    pool = ObjectPool<PoolableObject>(kBatch, [&] {
        auto* d = world.create("marker", holder)->add<DestroyObject>();
        d->Create(&pool);
        return d;
    });
    pool.Allocate();
    std::vector<PoolableObject*> inUse;
    for ([[maybe_unused]] auto _ : state) {
        for (int i = 0; i < kBurst; ++i) inUse.push_back(pool.PopObject());
        for (PoolableObject* p : inUse) p->Dispose();
        inUse.clear();
    }
    state.SetItemsProcessed(state.iterations() * kBurst);
}
BENCHMARK(BM_PoolTakeAndReturn);

// One frame of a field whose water flows while many other models stand about.
void BM_WaterFrameOnABusyField(benchmark::State& state) {
    qe::World world;
    world.createScene("bench");
    for (int i = 0; i < kFieldObjects; ++i) world.create("tree")->add<qe::MeshModel>()->model = "tree";
    auto* lake = world.create("lake")->add<qe::MeshModel>();
    lake->model = "water";
    lake->gameObject().add<WaterScroller>();
    auto* river = world.create("river")->add<qe::MeshModel>();
    river->model = "river";
    river->gameObject().add<ScrollUV>()->speed = 0.1f;
    world.step(1.0f / 60);
    for ([[maybe_unused]] auto _ : state) world.step(1.0f / 60);
    benchmark::DoNotOptimize(lake->uvOffset);
}
BENCHMARK(BM_WaterFrameOnABusyField);

// The same field without the scrollers, the baseline of the frame above.
void BM_FrameOnABusyField(benchmark::State& state) {
    qe::World world;
    world.createScene("bench");
    for (int i = 0; i < kFieldObjects; ++i) world.create("tree")->add<qe::MeshModel>()->model = "tree";
    world.step(1.0f / 60);
    for ([[maybe_unused]] auto _ : state) world.step(1.0f / 60);
}
BENCHMARK(BM_FrameOnABusyField);

}  // namespace
