#include <gtest/gtest.h>

#include "platform/physics/physics_world.h"

namespace qe::phys {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kGround = 0;
constexpr int kAnimals = 3;
constexpr UserId kFloorId = 100;

BodyId addBox(PhysicsWorld& w, Vec3 at, Vec3 half, UserId user, int layer = kGround,
              Motion motion = Motion::Static) {
    BodyDesc d;
    d.shape = Shape::box(half);
    d.position = at;
    d.userId = user;
    d.layer = layer;
    d.motion = motion;
    return w.add(d);
}

BodyId addBall(PhysicsWorld& w, Vec3 at, UserId user) {
    BodyDesc d;
    d.shape = Shape::sphere(0.5f);
    d.motion = Motion::Dynamic;
    d.position = at;
    d.userId = user;
    return w.add(d);
}

int countEvents(const std::vector<ContactEvent>& events, ContactEvent::Kind kind, UserId a, UserId b) {
    int n = 0;
    for (const auto& e : events)
        n += e.kind == kind && ((e.userA == a && e.userB == b) || (e.userA == b && e.userB == a));
    return n;
}

TEST(PhysicsWorld, RayHitsTheNearestColliderOnTheAskedLayers) {
    PhysicsWorld w;
    addBox(w, {0, 0, 10}, Vec3(1), 1, kGround);
    addBox(w, {0, 0, 5}, Vec3(1), 2, kAnimals);
    BodyDesc ball;
    ball.shape = Shape::sphere(1);
    ball.position = {0, 0, 20};
    ball.userId = 3;
    w.add(ball);
    BodyDesc pen;  // a hollow mesh quad to tap on
    pen.shape = Shape::mesh({{-5, -1, 30}, {5, -1, 30}, {5, 5, 30}, {-5, 5, 30}}, {0, 1, 2, 0, 2, 3});
    pen.userId = 4;
    w.add(pen);

    struct Case {
        LayerMask mask;
        float maxDistance;
        std::optional<UserId> user;
        float distance;
    };
    const Case cases[] = {
        {kAllLayers, 100, 2, 4},     // the nearer box
        {1u << kGround, 100, 1, 9},  // the animal's box is masked out
        {1u << kAnimals, 100, 2, 4},
        {1u << 7, 100, std::nullopt, 0},      // an empty layer
        {kAllLayers, 3.5f, std::nullopt, 0},  // out of reach
    };
    for (const auto& c : cases) {
        auto hit = w.raycast({0, 0, 0}, {0, 0, 1}, c.maxDistance, c.mask);
        ASSERT_EQ(hit.has_value(), c.user.has_value()) << c.mask;
        if (!hit) continue;
        EXPECT_EQ(hit->userId, *c.user);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit->point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit->normal.z, -1, 1e-3f);
    }
    // Once the near box moves aside the ray goes on to the next; past the boxes, sphere and mesh.
    BodyId nearBox = w.raycast({0, 0, 0}, {0, 0, 1}, 100)->body;
    w.setTransform(nearBox, {5, 0, 5}, Quat(1, 0, 0, 0));
    EXPECT_EQ(w.raycast({0, 0, 0}, {0, 0, 1}, 100)->userId, 1u);
    EXPECT_EQ(w.raycast({0, 0, 12}, {0, 0, 1}, 100)->userId, 3u);
    EXPECT_NEAR(w.raycast({0, 0, 12}, {0, 0, 1}, 100)->distance, 7, 1e-3f);
    EXPECT_EQ(w.raycast({0, 2, 22}, {0, 0, 2}, 100)->userId, 4u);
}

TEST(PhysicsWorld, DroppedBallComesToRestOnTheBoxAndReportsTouchOnce) {
    PhysicsWorld w;
    addBox(w, {0, -0.5f, 0}, {5, 0.5f, 5}, kFloorId);
    constexpr UserId kBall = 7;
    BodyId ball = addBall(w, {0, 3, 0}, kBall);
    int begins = 0, ends = 0;
    for (int f = 0; f < 5 * 60; ++f) {
        w.step(kFrame);
        begins += countEvents(w.contactEvents(), ContactEvent::Kind::Begin, kBall, kFloorId);
        ends += countEvents(w.contactEvents(), ContactEvent::Kind::End, kBall, kFloorId);
    }
    EXPECT_NEAR(w.position(ball).y, 0.5f, 0.05f);
    EXPECT_NEAR(w.position(ball).x, 0, 0.01f);
    EXPECT_LT(glm::length(w.velocity(ball)), 0.01f);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 0);

    // Knocked up into the air it leaves the box once, and lands once more.
    w.applyImpulse(ball, {0, 8, 0});
    for (int f = 0; f < 5 * 60; ++f) {
        w.step(kFrame);
        begins += countEvents(w.contactEvents(), ContactEvent::Kind::Begin, kBall, kFloorId);
        ends += countEvents(w.contactEvents(), ContactEvent::Kind::End, kBall, kFloorId);
    }
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(begins, 2);

    // Removed while resting: the touch ends with it.
    w.remove(ball);
    w.step(kFrame * 2);
    EXPECT_EQ(countEvents(w.contactEvents(), ContactEvent::Kind::End, kBall, kFloorId), 1);
    EXPECT_FALSE(w.contains(ball));
}

TEST(PhysicsWorld, TriggersReportButDoNotStop) {
    BodyDesc gate;
    gate.shape = Shape::box({2, 2, 0.1f});
    gate.motion = Motion::Kinematic;
    gate.trigger = true;
    gate.userId = 50;
    gate.position = {0, 0, 0};
    BodyDesc ballDesc;
    ballDesc.shape = Shape::sphere(0.3f);
    ballDesc.motion = Motion::Dynamic;
    ballDesc.position = {0, 0, -2};
    ballDesc.userId = 51;
    PhysicsWorld zeroG({0, 0, 0});
    BodyId g2 = zeroG.add(gate);
    BodyId ball = zeroG.add(ballDesc);
    zeroG.setVelocity(ball, {0, 0, 2});
    int begins = 0, ends = 0;
    for (int f = 0; f < 120; ++f) {
        zeroG.step(kFrame);
        begins += countEvents(zeroG.contactEvents(), ContactEvent::Kind::Begin, 50, 51);
        ends += countEvents(zeroG.contactEvents(), ContactEvent::Kind::End, 50, 51);
    }
    EXPECT_GT(zeroG.position(ball).z, 1.5f);  // went straight through
    EXPECT_NEAR(zeroG.velocity(ball).z, 2, 1e-3f);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(zeroG.contains(g2));
}

TEST(PhysicsWorld, FixedStepsAccumulate) {
    PhysicsWorld w;
    BodyId ball = addBall(w, {0, 100, 0}, 1);
    w.step(kFixedStep * 0.6f);
    EXPECT_EQ(w.stepsTaken(), 0);
    EXPECT_EQ(w.position(ball).y, 100);
    w.step(kFixedStep * 0.6f);
    EXPECT_EQ(w.stepsTaken(), 1);
    w.step(1.0f);  // one long frame runs a few steps, not fifty
    EXPECT_LT(w.stepsTaken(), 10);
    // Free fall over whole seconds matches g t^2 / 2 closely.
    PhysicsWorld f;
    BodyId drop = addBall(f, {0, 100, 0}, 1);
    for (int i = 0; i < 60; ++i) f.step(kFrame);
    EXPECT_NEAR(f.position(drop).y, 100 - 0.5f * 9.81f, 0.3f);
    EXPECT_THROW(addBox(f, {}, Vec3(1), 1, 32), std::invalid_argument);
}

TEST(PhysicsWorld, CharacterSlidesAlongWallsAndKeepsToTheGround) {
    PhysicsWorld w;
    addBox(w, {0, -0.5f, 0}, {20, 0.5f, 20}, kFloorId);
    addBox(w, {0, 1, 3}, {10, 1, 0.5f}, 2);      // a wall across +z
    addBox(w, {-6, 0.1f, -3}, {1, 0.1f, 1}, 3);  // a low step to walk off
    BodyId hero = w.addCharacter({.feet = {0, 0.01f, 0}, .radius = 0.3f, .height = 1.0f, .userId = 9});
    constexpr float kDt = 1.0f / 50.0f;
    constexpr float kFall = -2.0f;  // metres per second; the ground stops it

    // Walking diagonally into the wall: stopped on z, sliding on x.
    CharacterMove last;
    for (int i = 0; i < 100; ++i) last = w.moveCharacter(hero, Vec3(2, kFall, 2) * kDt);
    Vec3 feet = w.characterFeet(hero);
    EXPECT_NEAR(feet.z, 3 - 0.5f - 0.3f, 0.05f);
    EXPECT_NEAR(feet.x, 4, 0.1f);
    EXPECT_NEAR(feet.y, 0, 0.05f);
    EXPECT_TRUE(last.grounded);
    EXPECT_TRUE(last.hitSides);
    EXPECT_TRUE(w.isGrounded(hero));

    // Off the far side of the step: it follows the ground down, not floating at step height.
    BodyId walker = w.addCharacter({.feet = {-6, 0.21f, -3}, .userId = 10});
    for (int i = 0; i < 100; ++i) w.moveCharacter(walker, Vec3(0, kFall, -2) * kDt);
    EXPECT_NEAR(w.characterFeet(walker).z, -7, 0.05f);
    EXPECT_NEAR(w.characterFeet(walker).y, 0, 0.05f);
    EXPECT_TRUE(w.isGrounded(walker));
    // A tap's ray finds characters like any body.
    auto hit = w.raycast({-6, 5, w.characterFeet(walker).z}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->userId, 10u);
}

}  // namespace
}  // namespace qe::phys
