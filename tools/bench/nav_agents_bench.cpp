#include <benchmark/benchmark.h>

#include <vector>

#include "platform/navigation/agents.h"

namespace {

using namespace qe;
using namespace qe::nav;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kHerd = 100;

// An island-sized meadow with a few pens and rocks to walk around.
const NavMesh& island() {
    static const NavMesh mesh = [] {
        TriangleSoup soup;
        soup.addQuad({-40, -50}, {40, 50}, 0);
        for (int i = 0; i < 6; ++i) {
            float x = -30.0f + 12.0f * i;
            soup.addBox({x, 0, -20}, {x + 3, 2, -8});
            soup.addBox({x - 2, 0, 10}, {x + 2, 1.5f, 14});
        }
        return NavMesh::build(soup);
    }();
    return mesh;
}

Vec3 spot(int i) {
    return {-35.0f + static_cast<float>((i * 37) % 70), 0, -45.0f + static_cast<float>((i * 53) % 90)};
}

// A herd criss-crossing the island, each animal sent on again whenever it arrives.
void BM_AgentsWalking(benchmark::State& state) {
    AgentSystem agents(island());
    std::vector<AgentId> herd;
    std::vector<int> leg(kHerd);
    for (int i = 0; i < kHerd; ++i) {
        herd.push_back(agents.add(spot(i), {.speed = i % 3 ? 0.5f : 2.0f}));
        leg[i] = i + 1;
        agents.setDestination(herd[i], spot(leg[i]));
    }
    for (int f = 0; f < 120; ++f) agents.step(kFrame);  // let the paths in before timing
    for ([[maybe_unused]] auto _ : state) {
        agents.step(kFrame);
        for (int i = 0; i < kHerd; ++i)
            if (agents.remainingDistance(herd[i]) < 0.5f) agents.setDestination(herd[i], spot(++leg[i]));
    }
    state.SetItemsProcessed(state.iterations() * kHerd);
}
BENCHMARK(BM_AgentsWalking)->Unit(benchmark::kMicrosecond);

// The whole herd crowding one trough, where every animal pushes its neighbours.
void BM_AgentsCrowdedAtTrough(benchmark::State& state) {
    AgentSystem agents(island());
    for (int i = 0; i < kHerd; ++i) {
        const int column = i % 10, row = i / 10;  // ten to a row, a metre apart
        AgentId id = agents.add({-5.0f + float(column), 0, -5.0f + float(row)}, {.speed = 2.0f});
        agents.setDestination(id, {0, 0, 0});
    }
    for (int f = 0; f < 600; ++f) agents.step(kFrame);
    for ([[maybe_unused]] auto _ : state) agents.step(kFrame);
    state.SetItemsProcessed(state.iterations() * kHerd);
}
BENCHMARK(BM_AgentsCrowdedAtTrough)->Unit(benchmark::kMicrosecond);

}  // namespace
