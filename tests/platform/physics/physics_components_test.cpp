/*
 * Runs a small scene through the engine, a floor box with a ball above it, to check that rays
 * report the object they meet and that a falling body comes to rest on a collider. A component on
 * the ball records its touches in order. The ball is destroyed near the end, so the later checks
 * depend on the earlier steps.
 */
#include <gtest/gtest.h>

#include "platform/services/engine.h"

namespace {

class Toucher : public qe::Component {
  public:
    std::vector<std::string> seen;
    void OnCollisionEnter(qe::GameObject& other) override { seen.push_back("hit " + other.name); }
    void OnTriggerEnter(qe::GameObject& other) override { seen.push_back("enter " + other.name); }
    static void describe(qe::TypeBuilder<Toucher>&) {}
};
QE_COMPONENT(Toucher);

TEST(PhysicsComponents, RaysFindTaggedObjectsAndBodiesFallOntoColliders) {
    qe::Engine engine{qe::EngineOptions{}};
    qe::World& w = engine.world();
    w.createScene("field");
    qe::GameObject* ground = w.create("ground");
    ground->tag = "farm";
    auto* gc = ground->add<qe::Collider>();
    // One unit high and centred at y = -0.5, the floor has its top at y = 0, so the ball comes to
    // rest with its centre at 0.5.
    gc->size = {20, 1, 20};
    ground->setPosition({0, -0.5f, 0});
    gc->OnDisable();
    gc->OnEnable();  // placed after it was added

    qe::GameObject* ball = w.create("ball");
    ball->setPosition({0, 5, 0});
    ball->add<qe::Rigidbody>();
    auto* bc = ball->add<qe::Collider>();
    bc->shape = qe::ColliderShape::Sphere;
    bc->OnDisable();
    bc->OnEnable();
    auto* toucher = ball->add<Toucher>();

    // Aimed from (0, 10, -3) through the ball's centre at (0, 5, 0); carried on, the line would
    // meet the floor at z = 3.
    auto hit = engine.physics().raycast({0, 10, -3}, glm::normalize(qe::Vec3(0, -5, 3)), 50);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, ball) << "the ball is nearer than the ground";
    for (int i = 0; i < 240; ++i) engine.step(1.0f / 60);
    EXPECT_NEAR(ball->position().y, 0.5f, 0.1f) << "it came to rest on the ground";
    ASSERT_FALSE(toucher->seen.empty());
    EXPECT_EQ(toucher->seen.front(), "hit ground");
    hit = engine.physics().raycast({3, 10, 3}, {0, -1, 0}, 50);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->tag, "farm");
    w.destroy(ball);
    engine.step(1.0f / 60);
    hit = engine.physics().raycast({0, 10, 0}, {0, -1, 0}, 50);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, ground) << "a destroyed object's collider is gone";
}

}  // namespace
