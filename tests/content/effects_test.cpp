// The fruits and the small effects: every fruit sits on the ground, every
// effect comes up from its template and shows something, stays cheap, and
// goes quiet when its object is switched off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/model.h"
#include "platform/render/particles_component.h"
#include "platform/render/scene_render.h"
#include "platform/services/engine.h"
#include "steps.h"

namespace {

using qe::GameObject;
using qe::ParticleEmitter;

constexpr float kStep = 1.0f / 30.0f;
constexpr float kGroundTolerance = 0.005f;  // metres: resting, neither sunk nor floating

// Fruit codes 0..9, in this order.
const char* const kFruits[] = {"apple",  "banana",    "cheese", "watermelon", "tomato",
                               "shrimp", "pineapple", "peanut", "onigiri",    "coconut"};

const char* const kEffects[] = {"dust",   "puff",      "heart_notes", "selection_marker", "rain",
                                "sakura", "fireworks", "level_up",    "area_opened"};

TEST(FruitModels, EachLoadsAndRestsOnTheGroundAtEveryDetail) {
    qe::ModelLibrary library(QUENLORY_ASSET_DIR "/models");
    for (const char* name : kFruits) {
        SCOPED_TRACE(name);
        const qe::gfx::ModelAsset& model = library.get(std::string("fruits/") + name, nullptr).asset;
        for (int level = 0; level < qe::gfx::kLodLevels; ++level) {
            const auto& mesh = model.lod(level);
            ASSERT_FALSE(mesh.empty());
            qe::gfx::Bounds b = mesh.bounds();
            EXPECT_NEAR(b.min.y, 0, kGroundTolerance) << "level " << level;
            // Something an animal can stand beside and a player can see from the first view.
            EXPECT_GT(b.max.y - b.min.y, 0.15f);
            EXPECT_LT(b.max.y - b.min.y, 0.8f);
        }
    }
}

class EffectTemplates : public ::testing::Test {
  protected:
    static qe::EngineOptions options() {
        qe::EngineOptions o;
        o.assets = QUENLORY_ASSET_DIR;
        return o;
    }
    void SetUp() override {
        engine.world().createScene("effects");
        engine.world().setActiveScene("effects");
    }
    // The caller destroys the returned object. Tests that loop over several effects share one
    // engine, so a leftover would go on stepping beside the next effect.
    GameObject* show(const std::string& name) {
        return engine.scenes().instantiateTemplate(engine.world(), "effects/" + name, nullptr);
    }
    void run(float seconds) {
        for (int i = stepsFor(seconds, kStep); i > 0; --i) engine.step(kStep);
    }
    // This is also called on a switched-off object, where a list without inactive children would
    // be empty and every sum over it zero, whatever the emitters still held.
    static std::vector<ParticleEmitter*> emitters(GameObject* o) {
        std::vector<ParticleEmitter*> out;
        o->getAllInChildren(out, true);
        return out;
    }
    static long emitted(GameObject* o) {
        long n = 0;
        for (ParticleEmitter* e : emitters(o)) n += e->emitted();
        return n;
    }
    static size_t alive(GameObject* o) {
        size_t n = 0;
        for (ParticleEmitter* e : emitters(o)) n += e->alive();
        return n;
    }
    qe::Engine engine{options()};
};

// Each effect shows particles or models within its first second, none has a
// model that does not exist, and none grows past a few hundred particles.
TEST_F(EffectTemplates, EachShowsSomethingCheaplyFromItsTemplate) {
    constexpr size_t kMostParticles = 400;
    for (const char* name : kEffects) {
        SCOPED_TRACE(name);
        GameObject* fx = nullptr;
        ASSERT_NO_THROW(fx = show(name));
        ASSERT_NE(fx, nullptr);
        std::vector<qe::MeshModel*> models;
        fx->getAllInChildren(models, true);
        for (qe::MeshModel* m : models) EXPECT_NO_THROW(engine.models().get(m->model, nullptr)) << m->model;
        run(1.0f);
        bool movingModel = false;
        // A model scaled down to almost nothing counts as not showing; an effect with no live
        // particles passes only through a model above this scale.
        for (qe::MeshModel* m : models) movingModel |= m->gameObject().localScale().x > 0.01f;
        EXPECT_TRUE(alive(fx) > 0 || movingModel) << "nothing shows after a second";
        size_t most = 0;
        for (int i = 0; i < 60; ++i) {
            // Sixty steps of 0.1 s cover the six seconds after the first one. The highest count
            // seen after a step is kept, since a look at the final state alone would miss a peak
            // between bursts.
            engine.step(kStep * 3);
            most = std::max(most, alive(fx));
        }
        EXPECT_LE(most, kMostParticles);
        engine.world().destroy(fx);
        engine.step(kStep);
    }
}

TEST_F(EffectTemplates, EmittersFallQuietWhileTheirObjectIsOff) {
    for (const char* name : {"dust", "rain", "sakura", "fireworks", "heart_notes"}) {
        SCOPED_TRACE(name);
        GameObject* fx = show(name);
        run(0.5f);
        // Without a birth here, the equality below would also hold for an emitter that never ran.
        ASSERT_GT(emitted(fx), 0);
        fx->setActive(false);
        long before = emitted(fx);
        run(1.0f);
        EXPECT_EQ(emitted(fx), before);
        EXPECT_EQ(alive(fx), 0u) << "leftovers would show when the effect comes back";
        fx->setActive(true);
        run(0.5f);
        // The total has to carry on through the pause: if it began again at zero, this second half
        // second could bring it only to about the old count.
        EXPECT_GT(emitted(fx), before) << "switched on again, it emits again";
        engine.world().destroy(fx);
        engine.step(kStep);
    }
}

// The emitter's own rules, on one object made in code.
class Emitter : public EffectTemplates {
  protected:
    // The emitter sits on the object handed back through holder, which the caller switches and
    // destroys. The place is away from the origin, so births at the world's origin would be
    // noticed.
    ParticleEmitter* make(GameObject*& holder) {
        holder = engine.world().create("emitter");
        holder->setPosition({3, 1, -2});
        auto* e = holder->add<ParticleEmitter>();
        return e;
    }
};

TEST_F(Emitter, RateBurstsAndDurationCountAsConfigured) {
    struct Case {
        const char* what;
        float rate;
        int burst;
        float burstEvery, duration, seconds;
        long expected;
    };
    // The repeated bursts go off at 0, 0.25, 0.5, 0.75 and 1.0 s, five times 10; the 1.1 s run
    // ends before the one due at 1.25. In the last case 30 per second for 0.5 s gives 15, and the
    // remaining 1.5 s must add none.
    const Case cases[] = {
        {"a steady rate", 20, 0, 0, 0, 1.0f, 20},
        {"one burst when switched on", 0, 15, 0, 0, 1.0f, 15},
        {"bursts again and again", 0, 10, 0.25f, 0, 1.1f, 10 + 40},
        {"a rate that stops after its duration", 30, 0, 0, 0.5f, 2.0f, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* holder;
        ParticleEmitter* e = make(holder);
        e->rate = c.rate;
        e->burst = c.burst;
        e->burstEvery = c.burstEvery;
        e->duration = c.duration;
        e->lifetime = 5;
        // The emitter was added before its fields were set; switching the object off and on starts
        // it afresh with them, which also sets off the burst counted from the start.
        holder->setActive(false);
        holder->setActive(true);
        run(c.seconds);
        // One particle either way allows for rounding to whole steps, yet a missing burst of 10
        // still fails.
        EXPECT_NEAR(double(e->emitted()), double(c.expected), 1.0);
        engine.world().destroy(holder);
        engine.step(kStep);
    }
}

TEST_F(Emitter, ParticlesAreBornAroundTheObjectAndDieOfAge) {
    GameObject* holder;
    ParticleEmitter* e = make(holder);
    e->burst = 50;
    e->ring = 0.5f;
    e->lifetime = 0.5f;
    e->lifetimeSpread = 0;
    // With gravity on, a single step could already move a particle by about 9.8 / 900 = 0.01 m,
    // ten times the tolerance on height below.
    e->gravity = qe::Vec3(0);
    e->drag = 0;
    holder->setActive(false);
    holder->setActive(true);
    engine.step(kStep);
    ASSERT_EQ(e->alive(), 50u);
    for (const auto& p : e->system().particles()) {
        qe::Vec3 d = p.position - holder->position();
        EXPECT_NEAR(std::hypot(d.x, d.z), 0.5f, 1e-3f);
        EXPECT_NEAR(d.y, 0, 1e-3f);
    }
    run(0.6f);
    EXPECT_EQ(e->alive(), 0u);
}

TEST_F(Emitter, ABurstTakesOneColourWhenAskedAndShellsDiffer) {
    GameObject* holder;
    ParticleEmitter* e = make(holder);
    e->colors = {qe::Color::hex(0xff0000), qe::Color::hex(0x00ff00), qe::Color::hex(0x0000ff)};
    e->colorPerBurst = true;
    e->lifetime = 10;
    e->Burst(20);
    std::vector<qe::Color> shells;
    for (int shell = 0; shell < 8; ++shell) {
        // The count before the burst is the index of its first particle, as new ones go to the
        // end: 20 for the first shell, 40 for the second. This holds because the engine is not
        // stepped in between, so no particle ages or dies.
        size_t from = e->alive();
        e->Burst(20);
        const auto& ps = e->system().particles();
        for (size_t i = from + 1; i < ps.size(); ++i) EXPECT_EQ(ps[i].color, ps[from].color);
        shells.push_back(ps[from].color);
    }
    bool differ = false;
    for (const qe::Color& c : shells) differ |= !(c == shells.front());
    EXPECT_TRUE(differ) << "every shell had the same colour";
}

}  // namespace
