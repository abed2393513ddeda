/*
 * Checks clickTree by pressing on trees in front of a camera, and the pooling of clickManager tap
 * effects. The click tests project a tree's world position to the screen and play a press there,
 * then read the chosen tree from C_targetObj in the shared globalData. The pool test needs no
 * input: it takes effects out by hand and lets engine time return them.
 */
#include "field/click_objects.h"

#include <gtest/gtest.h>

#include "platform/physics/physics_components.h"
#include "platform/render/scene_render.h"
#include "platform/services/engine.h"
#include "state/global_data.h"

namespace {

class Clicks : public ::testing::Test {
  protected:
    Clicks() : engine(qe::EngineOptions{}) {}
    void SetUp() override {
        // The shared state survives from test to test, and a leftover target would break the
        // checks that expect none.
        g.C_targetObj = {};
        qe::World& w = engine.world();
        w.createScene("field");
        qe::GameObject* cam = w.create("MainCamera");
        cam->add<qe::CameraView>();
        cam->setPosition({0, 0, -10});
        left = tree("oak", {-3, 0, 0}, "foodTree");
        right = tree("pine", {3, 0, 0}, "foodTree");
        plain = tree("birch", {0, 3, 0}, "");
        engine.step(1.0f / 60);
    }
    qe::GameObject* tree(const char* name, qe::Vec3 at, const char* tag) {
        qe::GameObject* o = engine.world().create(name);
        o->tag = tag;
        engine.world().indexTag(*o);
        o->setPosition(at);
        // Boxes two units wide keep the trees apart: oak covers x from -4 to -2, pine from 2 to 4,
        // and birch sits above them.
        o->add<qe::Collider>()->size = {2, 2, 2};
        o->add<clickTree>();
        return o;
    }
    qe::Vec2 screenOf(const qe::GameObject* o) { return qe::Vec2(engine.worldToScreen(o->position())); }
    // Down, move and up each get their own step, so the release point is already known a frame
    // before the finger lifts.
    void press(qe::Vec2 down, qe::Vec2 up) {
        engine.input().pointerDown(0, down);
        engine.step(1.0f / 60);
        engine.input().pointerMove(0, up);
        engine.step(1.0f / 60);
        engine.input().pointerUp(0, up);
        engine.step(1.0f / 60);
    }
    qe::Engine engine;
    qe::GameObject *left = nullptr, *right = nullptr, *plain = nullptr;
    globalData& g = globalData::Instance();
};

TEST_F(Clicks, OnlyAPressAndReleaseOnTheSameFruitTreeMovesTheCamera) {
    press(screenOf(left), screenOf(right));
    EXPECT_FALSE(g.C_targetObj) << "a click begun on one tree and ended on another is none";
    press(screenOf(plain), screenOf(plain));
    EXPECT_FALSE(g.C_targetObj) << "a tree without fruit only writes its trace";
    press(screenOf(right), screenOf(right));
    EXPECT_EQ(g.C_targetObj.get(), right);
}

TEST_F(Clicks, TapEffectsReturnToTheirPoolAfterTheirTimeAndABurstGrowsThePool) {
    qe::GameObject* templ = engine.world().create("note");
    templ->add<clickManager>();
    templ->setActive(false);
    // The pool is declared first and filled by assignment, because the factory passes its address
    // to each effect it creates. It must stay at that address while the effects live.
    ObjectPool<PoolableObject> pool;
    pool = ObjectPool<PoolableObject>(5, [&]() -> PoolableObject* {
        qe::GameObject* o = engine.world().instantiate(*templ);
        auto* c = o->get<clickManager>();
        c->Create(&pool);
        o->setActive(false);
        return c;
    });
    pool.Allocate();
    // The pool works in batches of five: five pops empty the first, and the sixth brings the size
    // to 5 + 5 = 10.
    for (int i = 0; i < 6; ++i) static_cast<clickManager*>(pool.PopObject())->init();
    EXPECT_EQ(pool.size(), 10u) << "the sixth tap within a second takes a new batch";
    // 3 x 0.3 = 0.9 s leaves all six out; the next 0.2 s makes 1.1 s and brings them back.
    for (int i = 0; i < 3; ++i) engine.step(0.3f);
    EXPECT_EQ(pool.inUseCount(), 6u);
    engine.step(0.2f);
    EXPECT_EQ(pool.inUseCount(), 0u);
}

}  // namespace
