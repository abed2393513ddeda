#include <gtest/gtest.h>

#include "platform/physics/physics2d.h"

namespace qe::phys {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr UserId kGround = 1, kCrate = 2, kCoin = 3, kWall = 4;

struct Counts {
    int begins = 0, ends = 0;
};

Counts count(const std::vector<ContactEvent2D>& events, UserId a, UserId b, Counts c = {}) {
    for (const auto& e : events) {
        if (!((e.userA == a && e.userB == b) || (e.userA == b && e.userB == a))) continue;
        (e.kind == ContactEvent::Kind::Begin ? c.begins : c.ends)++;
    }
    return c;
}

TEST(PhysicsWorld2D, CrateFallsThroughACoinAndLandsOnTheGround) {
    PhysicsWorld2D w;
    w.add({.halfExtents = {10, 0.5f}, .position = {0, -0.5f}, .userId = kGround});
    BodyId coin =
        w.add({.circle = true, .radius = 0.3f, .position = {0, 2}, .userId = kCoin, .trigger = true});
    BodyId crate = w.add(
        {.type = Body2DType::Dynamic, .halfExtents = {0.5f, 0.5f}, .position = {0, 5}, .userId = kCrate});
    Counts ground, pickup;
    for (int f = 0; f < 4 * 60; ++f) {
        w.step(kFrame);
        ground = count(w.contactEvents(), kCrate, kGround, ground);
        pickup = count(w.contactEvents(), kCrate, kCoin, pickup);
    }
    EXPECT_NEAR(w.position(crate).y, 0.5f, 0.02f);
    EXPECT_NEAR(w.angleDegrees(crate), 0, 0.5f);
    EXPECT_EQ(ground.begins, 1);
    EXPECT_EQ(ground.ends, 0);
    EXPECT_EQ(pickup.begins, 1);  // passed through the trigger, touching it once
    EXPECT_EQ(pickup.ends, 1);
    EXPECT_TRUE(w.contains(coin));

    // Removing the crate ends its touch with the ground at once, listed with the last step's.
    w.remove(crate);
    EXPECT_EQ(count(w.contactEvents(), kCrate, kGround).ends, 1);
    EXPECT_FALSE(w.contains(crate));
    w.step(kFrame * 3);
    EXPECT_EQ(count(w.contactEvents(), kCrate, kGround).ends, 0);
}

TEST(PhysicsWorld2D, ForcesImpulsesAndRays) {
    PhysicsWorld2D w({0, 0});
    w.add({.halfExtents = {0.5f, 5}, .position = {10, 0}, .userId = kWall});
    w.add({.circle = true, .radius = 1, .position = {5, 0}, .userId = kCoin, .trigger = true});
    BodyId puck = w.add({.type = Body2DType::Dynamic, .circle = true, .radius = 0.5f, .userId = kCrate});

    // The ray skips the trigger and meets the wall's face.
    auto hit = w.raycast({0, 0}, {1, 0}, 50);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->userId, kWall);
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1, 1e-3f);
    EXPECT_FALSE(w.raycast({0, 0}, {1, 0}, 9));

    // An impulse of 2 on a body of mass pi r^2 = 0.785 gives it 2 / 0.785 m/s at once.
    const float mass = glm::pi<float>() * 0.25f;
    w.applyImpulse(puck, {2, 0});
    EXPECT_NEAR(w.velocity(puck).x, 2 / mass, 1e-3f);
    // A force acts for one fixed step: dv = F dt / m.
    w.setVelocity(puck, {0, 0});
    w.applyForce(puck, {0, 10});
    w.step(kFixedStep);
    EXPECT_NEAR(w.velocity(puck).y, 10 * kFixedStep / mass, 1e-3f);
    EXPECT_EQ(w.stepsTaken(), 1);
}

TEST(PhysicsWorld2D, LinesAndCirclesAskByLayerAndMayStartInsideABody) {
    PhysicsWorld2D w({0, 0});
    constexpr int kObstacles = 8, kCreatures = 9;
    w.add({.halfExtents = {0.5f, 2}, .position = {4, 0}, .userId = kWall, .layer = kObstacles});
    w.add({.type = Body2DType::Dynamic, .halfExtents = {0.5f, 0.5f}, .userId = kCrate, .layer = kCreatures});
    w.add({.circle = true, .radius = 0.5f, .position = {2, 3}, .userId = kCoin, .trigger = true});
    const LayerMask obstacles = 1u << kObstacles;

    // From inside the crate to the wall: the crate's own layer is not asked about.
    auto hit = w.linecast({0, 0}, {5, 0}, obstacles);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->userId, kWall);
    EXPECT_NEAR(hit->distance, 3.5f, 1e-3f);
    EXPECT_FALSE(w.linecast({0, 0}, {3, 0}, obstacles));
    // A line that starts inside a body meets it only while queries start in colliders.
    EXPECT_FALSE(w.linecast({4, 0}, {4, 1}, obstacles));
    w.setQueriesStartInColliders(true);
    hit = w.linecast({4, 0}, {4, 1}, obstacles);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->userId, kWall);
    EXPECT_EQ(hit->distance, 0);

    // A circle finds what it overlaps, triggers too, on the asked layers only.
    auto users = [&](Vec2 c, float r, LayerMask m) {
        std::vector<UserId> out;
        for (BodyId id : w.overlapCircle(c, r, m)) out.push_back(w.userId(id));
        return out;
    };
    EXPECT_EQ(users({2, 1.5f}, 1.2f, kAllLayers), std::vector<UserId>({kCoin}));
    EXPECT_EQ(users({2, 0}, 1.6f, kAllLayers), (std::vector<UserId>{kWall, kCrate}));
    EXPECT_EQ(users({2, 0}, 1.6f, obstacles), std::vector<UserId>({kWall}));
    EXPECT_TRUE(users({-3, -3}, 1, kAllLayers).empty());
}

}  // namespace
}  // namespace qe::phys
