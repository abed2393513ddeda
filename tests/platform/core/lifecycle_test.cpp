/*
 * Drives a World step by step with components that log each callback, and compares the log with
 * the expected order. Components append to one global list and the tests empty it between phases,
 * so an expectation covers just the callbacks since the last emptying. Further tests check
 * handles, routines, delayed calls, lookup, frame time and copying on the same fixture.
 */
#include <gtest/gtest.h>

#include "platform/core/world.h"

namespace {

std::vector<std::string> gEvents;

// Logs each callback with the label it has at that moment, and offers a counter, a value-returning
// handler and a routine for the tests of calls by name and of time.
class Probe : public qe::Component {
  public:
    std::string label = "p";
    int calls = 0;
    void Awake() override { gEvents.push_back(label + ".created"); }
    void OnEnable() override { gEvents.push_back(label + ".enabled"); }
    void Start() override { gEvents.push_back(label + ".started"); }
    void Update() override { gEvents.push_back(label + ".frame"); }
    void LateUpdate() override { gEvents.push_back(label + ".late"); }
    void FixedUpdate() override { gEvents.push_back(label + ".physics"); }
    void OnDisable() override { gEvents.push_back(label + ".disabled"); }
    void OnDestroy() override { gEvents.push_back(label + ".destroyed"); }
    void Ping() { ++calls; }
    int Twice(int x) { return 2 * x; }

    // The part before the first co_await runs inside startRoutine itself; each co_await then hands
    // control back until a later world step resumes it.
    qe::Routine Steps() {
        gEvents.push_back(label + ".routine-begins");
        co_await qe::nextFrame();
        gEvents.push_back(label + ".routine-after-frame");
        co_await qe::seconds(1.0f);
        gEvents.push_back(label + ".routine-after-second");
    }

    static void describe(qe::TypeBuilder<Probe>& t) {
        // The tests reach handlers through call and invoke by these names, so renaming one here
        // breaks them at run time, not at compile time.
        t.field("label", &Probe::label).handler("Ping", &Probe::Ping).handler("Twice", &Probe::Twice);
    }
};
QE_COMPONENT(Probe);

// Takes only the pass after animation.
class LateOnly : public qe::Component {
  public:
    void LateUpdate() override { gEvents.push_back("late-only"); }
    static void describe(qe::TypeBuilder<LateOnly>&) {}
};
QE_COMPONENT(LateOnly);

std::vector<std::string> take() {
    return std::exchange(gEvents, {});
}

class Lifecycle : public ::testing::Test {
  protected:
    void SetUp() override {
        // The log outlives each test's world, so entries from an earlier test must go first.
        gEvents.clear();
        world.createScene("test");
    }
    Probe* probe(const std::string& label, qe::GameObject* parent = nullptr) {
        qe::GameObject* o = world.create(label, parent);
        auto* p = o->add<Probe>();
        p->label = label;
        return p;
    }
    qe::World world;
};

TEST_F(Lifecycle, OrderOfTheFirstFrameAndOfDestruction) {
    Probe* a = probe("a");
    Probe* b = probe("b");
    // Created and enabled at once on an active object; "created" carries the default label.
    EXPECT_EQ(take(), (std::vector<std::string>{"p.created", "p.enabled", "p.created", "p.enabled"}));
    // A step runs pass by pass, not object by object: starts, physics, frame, late. 1/50 s is
    // enough for one physics step.
    world.step(1.0f / 50);
    EXPECT_EQ(take(), (std::vector<std::string>{"a.started", "b.started", "a.physics", "b.physics", "a.frame",
                                                "b.frame", "a.late", "b.late"}));
    world.step(1.0f / 100);  // less than a physics step: no physics this frame
    EXPECT_EQ(take(), (std::vector<std::string>{"a.frame", "b.frame", "a.late", "b.late"}));

    qe::ObjectId id = a->gameObject().id();
    world.destroy(&a->gameObject());
    EXPECT_NE(world.object(id), nullptr) << "destruction waits for the end of the frame";
    // Physics time left over is 0.01 + 0.005 = 0.015 s, still short of a step. The doomed object
    // takes part in this last frame and is disabled and destroyed after the late pass.
    world.step(1.0f / 200);
    EXPECT_EQ(world.object(id), nullptr);
    EXPECT_EQ(take(), (std::vector<std::string>{"a.frame", "b.frame", "a.late", "b.late", "a.disabled",
                                                "a.destroyed"}));
    (void)b;
}

TEST_F(Lifecycle, InactiveObjectsWaitToBeCreatedAndStartOnce) {
    qe::GameObject* parent = world.create("parent");
    parent->setActive(false);
    Probe* c = probe("c", parent);
    EXPECT_TRUE(take().empty()) << "nothing is told while the object is inactive";
    world.step(0.005f);
    EXPECT_TRUE(take().empty());
    parent->setActive(true);
    EXPECT_EQ(take(), (std::vector<std::string>{"c.created", "c.enabled"}));
    world.step(0.005f);
    // Off and on between two steps gives one disable and one enable, but no second start.
    parent->setActive(false);
    parent->setActive(true);
    world.step(0.005f);
    EXPECT_EQ(take(), (std::vector<std::string>{"c.started", "c.frame", "c.late", "c.disabled", "c.enabled",
                                                "c.frame", "c.late"}));
    // Methods may be called on an inactive object.
    parent->setActive(false);
    take();
    c->call("Ping");
    EXPECT_EQ(c->calls, 1);
    EXPECT_EQ(c->call("Twice", {21}), 42);
}

TEST_F(Lifecycle, HandlesToDestroyedObjectsReadAsNoneEvenWhenTheSlotIsReused) {
    qe::GameObject* a = world.create("a");
    qe::ObjRef ref(a);
    qe::Ref<Probe> pref(a->add<Probe>());
    world.destroy(a);
    // The step is needed: destroy takes effect at the end of a frame, and only then do the handles
    // read as none.
    world.step(0.01f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(pref.get(), nullptr);
    qe::GameObject* b = world.create("b");  // takes the freed slot
    EXPECT_EQ(b->id().index, ref.id.index);
    EXPECT_FALSE(ref) << "a new generation is not the old object";
}

TEST_F(Lifecycle, RoutinesRunAtOnceAndStopWithTheirObject) {
    Probe* p = probe("r");
    take();
    p->startRoutine(p->Steps());
    EXPECT_EQ(take(), std::vector<std::string>{"r.routine-begins"});
    world.step(0.1f);
    auto e = take();
    EXPECT_NE(std::find(e.begin(), e.end(), "r.routine-after-frame"), e.end());
    // The one-second wait began in the step above, so these nine bring it to 0.9 s and the next
    // step reaches 1 s.
    for (int i = 0; i < 9; ++i) world.step(0.1f);
    e = take();
    EXPECT_EQ(std::find(e.begin(), e.end(), "r.routine-after-second"), e.end()) << "not before one second";
    world.step(0.1f);
    e = take();
    EXPECT_NE(std::find(e.begin(), e.end(), "r.routine-after-second"), e.end());

    // Deactivating the object stops its routine for good.
    p->startRoutine(p->Steps());
    // Stopped before any step, the routine never gets past its first wait, though 3 s go by.
    p->gameObject().setActive(false);
    p->gameObject().setActive(true);
    for (int i = 0; i < 30; ++i) world.step(0.1f);
    e = take();
    EXPECT_EQ(std::count(e.begin(), e.end(), "r.routine-after-frame"), 0);
}

TEST_F(Lifecycle, DelayedCallsFireWhileInactiveAndDieWithTheObject) {
    Probe* p = probe("d");
    p->invoke("Ping", 0.5f);
    p->invokeRepeating("Ping", 1.0f, 1.0f);
    p->gameObject().setActive(false);
    // Six steps reach 0.6 s and the next fifteen 2.1 s, both between due times, so float rounding
    // cannot shift the counts.
    for (int i = 0; i < 6; ++i) world.step(0.1f);
    EXPECT_EQ(p->calls, 1) << "fires while inactive";
    for (int i = 0; i < 15; ++i) world.step(0.1f);
    EXPECT_EQ(p->calls, 3);  // 0.5 once, repeating at 1 and 2
    qe::ObjectId id = p->gameObject().id();
    world.destroy(&p->gameObject());
    world.step(0.1f);
    // The repeat would have come due at 3, 4 and 5 s in this stretch.
    for (int i = 0; i < 30; ++i) world.step(0.1f);  // no crash: the call died with its object
    EXPECT_EQ(world.object(id), nullptr);
    // An unknown name is refused when the call is booked, not when it comes due.
    EXPECT_THROW(probe("e")->invoke("NoSuchHandler", 1), qe::DataError);
}

TEST_F(Lifecycle, FindingSeesActiveObjectsAtAnyDepthChildLookupSeesAll) {
    qe::GameObject* canvas = world.create("Canvas");
    qe::GameObject* shop = world.create("animalBuy", canvas);
    qe::GameObject* script = world.create("script", shop);
    script->tag = "farm";
    // The tag is set as a plain field, so the world is told of it by hand before findWithTag is
    // used.
    world.indexTag(*script);
    // A path without a leading slash may start at any depth, so the Canvas above need not be
    // named.
    EXPECT_EQ(world.find("animalBuy/script"), script);
    EXPECT_EQ(world.find("Canvas/animalBuy/script"), script);
    EXPECT_EQ(world.find("/animalBuy/script"), nullptr) << "a leading slash starts at a root";
    EXPECT_EQ(world.findWithTag("farm"), script);
    shop->setActive(false);
    EXPECT_EQ(world.find("animalBuy/script"), nullptr);
    EXPECT_EQ(world.findWithTag("farm"), nullptr);
    EXPECT_EQ(canvas->child("animalBuy"), shop);
    EXPECT_EQ(shop->child("script"), script);
    EXPECT_EQ(canvas->findRelative("animalBuy/script"), script);
    EXPECT_EQ(script->findRelative("../.."), canvas);
}

TEST_F(Lifecycle, ALongFrameCountsAsAThirdOfASecond) {
    world.step(5.0f);
    // The 5 s are cut to 1/3 s, and the world clock moves on by the cut value, not by the time
    // passed in.
    EXPECT_FLOAT_EQ(world.time().deltaTime, 1.0f / 3.0f);
    EXPECT_NEAR(world.time().time, 1.0 / 3.0, 1e-6);
}

TEST_F(Lifecycle, CopiesPointIntoThemselves) {
    qe::GameObject* a = world.create("a");
    qe::GameObject* kid = world.create("kid", a);
    auto* p = a->add<Probe>();
    p->label = "orig";
    qe::GameObject* copy = world.instantiate(*a);
    ASSERT_NE(copy, a);
    EXPECT_EQ(copy->get<Probe>()->label, "orig");
    ASSERT_EQ(copy->childCount(), 1u);
    EXPECT_NE(copy->child(0), kid);
    EXPECT_EQ(copy->child(0)->name, "kid");
}

// A component leaves the passes it takes no part in, and the rest keep creation
// order as components come and go between steps.
TEST_F(Lifecycle, PassesKeepCreationOrderAsComponentsComeAndGo) {
    constexpr float kShort = 1.0f / 500;  // five of them make no physics step
    // Created first, so it comes before a in the late pass, yet it never shows up in the others.
    world.create("late")->add<LateOnly>();
    Probe* a = probe("a");
    world.step(kShort);
    world.step(kShort);
    EXPECT_EQ(take(), (std::vector<std::string>{"p.created", "p.enabled", "a.started", "a.frame", "late-only",
                                                "a.late", "a.frame", "late-only", "a.late"}));
    probe("b");
    take();
    world.step(kShort);
    EXPECT_EQ(take(),
              (std::vector<std::string>{"b.started", "a.frame", "b.frame", "late-only", "a.late", "b.late"}));
    world.destroy(&a->gameObject());
    world.step(kShort);
    take();
    // c may get the slot a leaves, so the expected order, b then c, shows that creation decides
    // and not the slot.
    probe("c");
    take();
    world.step(kShort);
    EXPECT_EQ(take(),
              (std::vector<std::string>{"c.started", "b.frame", "c.frame", "late-only", "b.late", "c.late"}));
}

}  // namespace
