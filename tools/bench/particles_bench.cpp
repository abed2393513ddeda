/*
 * Times a particle emitter by calling its advance directly, so stepping the world adds nothing to
 * the figure.
 */
#include <benchmark/benchmark.h>

#include "platform/core/world.h"
#include "platform/render/particles_component.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One frame of the busiest effect: rain's drops, a full emitter moving and being refilled.
void BM_EmitterFrameFull(benchmark::State& state) {
    qe::World world;
    world.createScene("bench");
    auto* e = world.create("drops")->add<qe::ParticleEmitter>();
    e->capacity = qe::ParticleEmitter::kMaxParticles;
    e->Awake();
    e->rate = 70;
    e->cluster = 4;
    e->streak = 0.03f;
    e->lifetime = 1.25f;
    e->area = {26, 0, 22};
    e->velocity = {0.4f, -9.5f, 0};
    e->drag = 0;
    // These 120 frames are 2 s, longer than the 1.25 s lifetime, so the first particles have
    // expired and timing covers replacement as well as movement.
    for (int i = 0; i < 120; ++i) e->advance(kFrame);
    for ([[maybe_unused]] auto _ : state) {
        e->advance(kFrame);
        benchmark::DoNotOptimize(e->alive());
    }
    state.counters["particles"] = double(e->alive());
}
BENCHMARK(BM_EmitterFrameFull);

}  // namespace
