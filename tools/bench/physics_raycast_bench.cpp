/*
 * Times one ray query per iteration against a world filled once before the timed loop with a
 * ground box and 199 smaller bodies, all placed by fixed formulas so that runs stay comparable.
 */
#include <benchmark/benchmark.h>

#include "platform/physics/physics_world.h"

namespace {

using namespace qe;
using namespace qe::phys;

constexpr int kColliders = 200;
constexpr int kRays = 64;

// A field of animals, buildings and props, with taps coming down from a camera above it.
void BM_TapRaycast(benchmark::State& state) {
    PhysicsWorld world;
    world.add({.shape = Shape::box({40, 0.5f, 50}), .position = {0, -0.5f, 0}, .userId = 1});
    for (int i = 0; i < kColliders - 1; ++i) {
        BodyDesc d;
        // The steps share no factor with their ranges (37 with 76, 53 with 96), so positions
        // repeat only after 1824 bodies and no two here coincide; body 1 lands at x -1, z 5.
        d.position = {-38.0f + static_cast<float>((i * 37) % 76), 0.5f,
                      -48.0f + static_cast<float>((i * 53) % 96)};
        d.userId = 100 + static_cast<UserId>(i);
        d.layer = i % 4;
        d.motion = i % 2 ? Motion::Kinematic : Motion::Static;
        d.shape = i % 3 == 0   ? Shape::box(Vec3(1))
                  : i % 3 == 1 ? Shape::sphere(0.5f)
                               : Shape::capsule(0.3f, 1.2f);
        world.add(d);
    }
    world.step(kFixedStep);
    const Vec3 camera{0, 30, -40};
    int i = 0;
    std::uint64_t found = 0;
    for ([[maybe_unused]] auto _ : state) {
        Vec3 target{-35.0f + static_cast<float>((i * 13) % 70), 0,
                    -45.0f + static_cast<float>((i * 29) % 90)};
        auto hit = world.raycast(camera, target - camera, 200.0f);
        // A miss adds 0; the sum is used after the loop, which keeps the results needed.
        found += hit ? hit->userId : 0;
        i = (i + 1) % kRays;
    }
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_TapRaycast)->Unit(benchmark::kMicrosecond);

}  // namespace
