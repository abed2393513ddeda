/*
 * Checks how long the game's short-lived effects stay and where they are placed. The fixture keeps
 * two pools whose objects are each given a pointer to the pool they go back to; the tests pop one,
 * set its text or place, call init, then step the world in tenths of a second. Pooled effects are
 * judged by pool counts and their active flag, while the self-ending ones and the popup are judged
 * by a reference that turns false once the object is gone.
 */
#include "state/effects.h"

#include <gtest/gtest.h>

#include "platform/services/engine.h"
#include "steps.h"

namespace {

qe::EngineOptions gameAssets() {
    qe::EngineOptions o;
    o.assets = QUENLORY_ASSET_DIR;
    return o;
}

constexpr float kStep = 0.1f;

// One pool of each pooled kind, filled from the game's own templates where it has them.
class Effects : public ::testing::Test {
  protected:
    void SetUp() override {
        world.createScene("test");
        holder = world.create("holder");
        // The lambda hands Create the address of the member, not of the temporary pool being
        // assigned, so the pointer stays valid after the assignment.
        numbers = ObjectPool<PoolableObject>(2, [this] {
            auto* h = engine.scenes()
                          .instantiateTemplate(world, "effects/heart_score", holder)
                          ->get<heartScoreManager>();
            h->Create(&numbers);
            return h;
        });
        markers = ObjectPool<PoolableObject>(2, [this] {
            auto* d = world.create("marker", holder)->add<DestroyObject>();
            // markerTime is read when an object is made, so a changed value reaches only markers
            // made afterwards.
            d->fTime = markerTime;
            d->Create(&markers);
            return d;
        });
    }

    heartScoreManager* showNumber(const std::string& text) {
        auto* h = static_cast<heartScoreManager*>(numbers.PopObject());
        h->scroeABC = text;
        h->init();
        return h;
    }
    DestroyObject* placeMarker() {
        auto* d = static_cast<DestroyObject*>(markers.PopObject());
        d->SetSelectPos(&d->gameObject(), {1, 0, 1});
        d->init();
        return d;
    }
    void run(float seconds) {
        for (int i = stepsFor(seconds, kStep); i > 0; --i) world.step(kStep);
    }

    // The world reference and the pools come after the engine: members are built in this order and
    // destroyed in reverse, so the pools go while the engine still exists.
    qe::Engine engine{gameAssets()};
    qe::World& world = engine.world();
    qe::GameObject* holder = nullptr;
    float markerTime = 2;
    ObjectPool<PoolableObject> numbers, markers;
};

TEST_F(Effects, EachHeartNumberShowsItsTextAndReturnsOneSecondAfterItsOwnInit) {
    heartScoreManager* first = showNumber("+12A");
    run(0.4f);
    heartScoreManager* second = showNumber("+3");
    ASSERT_NE(first, second);
    EXPECT_EQ(first->scoreText->text, "+12A");
    EXPECT_EQ(second->scoreText->text, "+3");
    // The second number is 0.5 s old here and 0.7 s old at the next check, so a timer shared by
    // both would show.
    run(0.5f);  // 0.9 s after the first
    EXPECT_EQ(numbers.inUseCount(), 2u);
    run(0.2f);  // 1.1 s
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_TRUE(second->gameObject().activeSelf());
    run(0.4f);  // 1.5 s, 1.1 s after the second
    EXPECT_EQ(numbers.inUseCount(), 0u);
    EXPECT_EQ(numbers.freeCount(), 2u);
}

TEST_F(Effects, APlacedEffectReturnsAfterItsOwnTime) {
    for (float fTime : {1.0f, 2.0f}) {
        SCOPED_TRACE(fTime);
        markerTime = fTime;
        // The new pool reuses the old initializer. markerTime has to be set first, or its markers
        // would carry the previous time.
        markers = ObjectPool<PoolableObject>(2, markers.initializer);
        DestroyObject* d = placeMarker();
        // The checks fall one step either side of the deadline, at 0.9 s and 1.1 s for a time of 1
        // s, so rounding at the exact step does not matter.
        run(fTime - kStep);
        EXPECT_TRUE(d->gameObject().activeSelf());
        run(2 * kStep);
        EXPECT_FALSE(d->gameObject().activeSelf());
    }
}

TEST_F(Effects, AnEffectEndedByItsClipWhileItsTimerWaitsReturnsOnceAndKeepsItsNextUse) {
    DestroyObject* d = placeMarker();  // its timer would return it at 2 s
    run(0.5f);
    d->DestroyEvent();
    EXPECT_EQ(markers.freeCount(), 2u);
    run(0.5f);
    DestroyObject* again = placeMarker();  // the same object, due at 3 s
    // The last object returned is the first taken, so the second use gets the very object whose
    // old timer is still pending.
    ASSERT_EQ(again, d);
    run(1.5f);  // 2.5 s: past the first use's timer
    EXPECT_TRUE(d->gameObject().activeSelf()) << "the first use's timer ended the second use";
    EXPECT_EQ(markers.inUseCount(), 1u);
    run(0.7f);  // 3.2 s
    EXPECT_FALSE(d->gameObject().activeSelf());
    EXPECT_EQ(markers.freeCount(), 2u);
}

TEST_F(Effects, PlacementsPutTheEffectAtThePointOrJustBelowOrAbove) {
    struct Case {
        void (DestroyObject::*place)(qe::GameObject*, qe::Vec3);
        qe::Vec3 expected;
    };
    const Case cases[] = {
        {&DestroyObject::SetSelectPos, {1, 5, 2}},
        {&DestroyObject::SetStartPos, {1, 4, 2}},
        {&DestroyObject::SetHeartPos, {1, 5.5f, 2}},
    };
    qe::GameObject* parent = world.create("parent");
    // The shifted parent tells world from local placement: x must read 1 in the world, which is -9
    // relative to this parent.
    parent->setPosition({10, 0, 0});
    for (const Case& c : cases) {
        auto* d = static_cast<DestroyObject*>(markers.PopObject());
        d->gameObject().setParent(parent);
        (d->*c.place)(&d->gameObject(), {1, 5, 2});
        EXPECT_EQ(d->gameObject().position(), c.expected);
        EXPECT_EQ(d->startPos(), &d->gameObject());
    }
}

TEST_F(Effects, SelfEndingEffectsLiveTheirTimeFromTheirStart) {
    struct Case {
        const char* kind;
        float lifetime;
    };
    const Case cases[] = {{"destroyObject_simple", 0.3f}, {"destroyEffect", 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        qe::GameObject* o = world.create(c.kind);
        o->addComponent(c.kind);
        qe::ObjRef ref = o;
        run(kStep);  // it starts in this frame
        // For a lifetime of 0.3 s the checks come 0.2 s and 0.4 s after the start.
        run(c.lifetime - kStep);
        EXPECT_TRUE(ref);
        run(2 * kStep);
        EXPECT_FALSE(ref);
    }
}

TEST_F(Effects, AnimationEventsEndTheirShows) {
    qe::GameObject* level = world.create("levelUp");
    level->add<levelupAni>();
    level->component("levelupAni")->call("levelupOut");
    // The event switches the object off and does not destroy it, unlike the popup below.
    EXPECT_FALSE(level->activeSelf());

    qe::GameObject* canvas = world.create("UICanvas");
    FloatingTextController::Initialize();
    qe::GameObject* anchor = world.create("animal");
    score_eff_event* popup = FloatingTextController::CreateFloatingText("+5", *anchor);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->gameObject().parent(), canvas);
    EXPECT_EQ(popup->gameObject().child("text")->get<qe::Label>()->text, "+5");
    // Its clip fades it and takes it away at its end.
    qe::ObjRef shown = &popup->gameObject();
    run(0.9f);
    EXPECT_TRUE(shown);
    run(0.2f);
    EXPECT_FALSE(shown);
}

}  // namespace
