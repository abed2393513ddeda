#include <gtest/gtest.h>

#include <vector>

#include "platform/navigation/agents.h"
#include "platform/navigation/test_field.h"

namespace qe::nav {
namespace {

using test::meadow;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kWalk = 0.5f;
constexpr float kRun = 2.0f;

float flatDistance(Vec3 a, Vec3 b) {
    return glm::distance(Vec2(a.x, a.z), Vec2(b.x, b.z));
}

// Steps the system frame by frame for up to `seconds`, until `done` holds.
template <class Done>
float runUntil(AgentSystem& agents, float seconds, Done done) {
    float t = 0;
    for (; t < seconds && !done(); t += kFrame) agents.step(kFrame);
    return t;
}

TEST(Agents, WholeHerdReachesOneTrough) {
    AgentSystem agents(meadow());
    const Vec3 trough{10, 0, 0};
    std::vector<AgentId> herd;
    // A 10 x 10 block spread over the west half of the meadow, behind the wall for most.
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
            herd.push_back(
                agents.add({-15.0f + 1.2f * i, 0, -9.0f + 2.0f * j}, {.speed = i % 2 ? kRun : kWalk}));
    for (auto id : herd) ASSERT_TRUE(agents.setDestination(id, trough));

    auto allThere = [&] {
        for (auto id : herd)
            if (flatDistance(agents.position(id), trough) > 1.0f) return false;
        return true;
    };
    runUntil(agents, 60.0f, allThere);
    int there = 0;
    for (auto id : herd) there += flatDistance(agents.position(id), trough) <= 1.0f;
    EXPECT_EQ(there, 100);
    // They stay there rather than drifting off once crowded.
    runUntil(agents, 5.0f, [] { return false; });
    EXPECT_TRUE(allThere());
}

TEST(Agents, TwoFightersMeetOnOneSpot) {
    AgentSystem agents(meadow());
    const Vec3 ring{0, 0, 12};
    AgentId a = agents.add({-8, 0, 12}, {.speed = kRun});
    AgentId b = agents.add({8, 0, 12}, {.speed = kRun});
    agents.setDestination(a, ring);
    agents.setDestination(b, ring);
    EXPECT_TRUE(agents.pathPending(a));
    agents.step(kFrame);
    EXPECT_FALSE(agents.pathPending(a));
    EXPECT_NEAR(agents.remainingDistance(a), 8, 0.2f);
    runUntil(agents, 20.0f, [] { return false; });
    EXPECT_LE(flatDistance(agents.position(a), ring), 0.5f);
    EXPECT_LE(flatDistance(agents.position(b), ring), 0.5f);
    EXPECT_LT(glm::length(agents.velocity(a)), 0.05f);
}

TEST(Agents, RestingHerdSpreadsOut) {
    AgentSystem agents(meadow());
    constexpr float kRadius = 0.3f;
    constexpr float kTolerance = 0.02f;
    std::vector<AgentId> herd;
    herd.reserve(20);
    // Twenty animals dropped almost on one spot, a few exactly on top of each other.
    for (int i = 0; i < 20; ++i)
        herd.push_back(agents.add({8.0f + 0.05f * (i % 5), 0, 8.0f + 0.05f * (i % 3)}, {.radius = kRadius}));
    runUntil(agents, 30.0f, [] { return false; });
    float closest = 1e9f;
    for (std::size_t i = 0; i < herd.size(); ++i)
        for (std::size_t j = i + 1; j < herd.size(); ++j)
            closest = std::min(closest, flatDistance(agents.position(herd[i]), agents.position(herd[j])));
    EXPECT_GE(closest, 2 * kRadius - kTolerance);
    for (auto id : herd) EXPECT_TRUE(agents.isOnMesh(id));
}

TEST(Agents, WalkerFollowsThePathAroundTheWall) {
    AgentSystem agents(meadow());
    AgentId id = agents.add({-6, 0, 0}, {.speed = kRun});
    const Vec3 goal{6, 0, 0};
    agents.setDestination(id, goal);
    bool brushedWall = false;
    float t = runUntil(agents, 30.0f, [&] {
        brushedWall |= test::insideWall(agents.position(id), 0.1f);
        return flatDistance(agents.position(id), goal) <= agents.params(id).stoppingDistance + 0.01f;
    });
    EXPECT_FALSE(brushedWall);
    EXPECT_LT(t, 30.0f);
    const float pathTime = meadow().findPath({-6, 0, 0}, goal).length() / kRun;
    EXPECT_LT(t, pathTime * 1.2f);
    // Arrived: stands still, heading roughly where it last walked (towards -x on the way back in).
    EXPECT_TRUE(agents.hasPath(id));
    EXPECT_LT(agents.remainingDistance(id), 0.2f);
}

TEST(Agents, IdsOfRemovedAgentsReadAsGone) {
    AgentSystem agents(meadow());
    AgentId first = agents.add({5, 0, 5});
    agents.remove(first);
    AgentId second = agents.add({-5, 0, -5});
    EXPECT_EQ(second.index, first.index);  // the slot is reused...
    EXPECT_FALSE(agents.contains(first));  // ...but the old id does not reach the new agent
    EXPECT_FALSE(agents.setDestination(first, {0, 0, 10}));
    EXPECT_FALSE(agents.pathPending(second));
    EXPECT_EQ(agents.count(), 1);

    AgentId lost = agents.add({100, 0, 100});
    EXPECT_FALSE(agents.isOnMesh(lost));
    EXPECT_FALSE(agents.setDestination(lost, {0, 0, 10}));
    EXPECT_TRUE(agents.warp(lost, {100, 0, 100}));
    EXPECT_TRUE(agents.isOnMesh(lost));
    EXPECT_NEAR(agents.position(lost).x, test::kHalfField, 0.5f);
}

TEST(Agents, SameCallsGiveSamePositions) {
    // Removing and re-adding shuffles slots; two systems fed the same calls must still agree exactly.
    auto run = [] {
        AgentSystem agents(meadow());
        std::vector<AgentId> ids;
        ids.reserve(35);
        for (int i = 0; i < 30; ++i) {
            const int row = i / 6, column = i % 6;  // a grid of six abreast
            ids.push_back(
                agents.add({-12.0f + static_cast<float>(column), 0, -4.0f + static_cast<float>(row)}));
        }
        for (int i = 0; i < 30; i += 4) agents.remove(ids[i]);
        for (int i = 0; i < 5; ++i) ids.push_back(agents.add({-12.0f, 0, 6.0f + i}));
        for (auto id : ids) agents.setDestination(id, {8, 0, 3});
        for (int f = 0; f < 600; ++f) agents.step(kFrame);
        std::vector<Vec3> out;
        for (auto id : ids)
            if (agents.contains(id)) out.push_back(agents.position(id));
        return out;
    };
    EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace qe::nav
