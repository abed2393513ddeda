/*
 * Writes a small model and a controller to a temporary folder, points an engine's assets there and
 * steps it until a trigger has moved the animator from idle to nod. That one clip then drives a
 * bone of the mesh, a child object and a handler on a neighbouring component. The checks read
 * these back at a single moment, 0.75 s after the trigger.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/animation/animator_component.h"
#include "platform/services/engine.h"

namespace {

class Listener : public qe::Component {
  public:
    int calls = 0;
    void Ding() { ++calls; }
    // The controller file calls this handler by the string "Ding", so the name registered here has
    // to match the event's call field.
    static void describe(qe::TypeBuilder<Listener>& t) { t.handler("Ding", &Listener::Ding); }
};
QE_COMPONENT(Listener);

TEST(AnimatorComponent, MovesObjectsAndBonesAndCallsHandlers) {
    auto root = std::filesystem::temp_directory_path() / ("animator-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "models");
    std::filesystem::create_directories(root / "animations");
    std::ofstream(root / "models" / "stick.yaml")
        << "bones:\n  - {name: root}\n  - {name: head, parent: root, position: [0, 1, 0]}\n"
           "parts:\n  - {name: body, shape: box, size: [0.2, 1, 0.2], position: [0, 0.5, 0]}\n"
           "  - {name: nose, shape: ellipsoid, size: [0.2, 0.2, 0.2], position: [0, 1.1, 0], bone: head}\n";
    std::ofstream(root / "animations" / "nod.yaml")
        << "controller: nod\nparameters:\n  go: trigger\nclips:\n  idle: {length: 1, loop: true, curves: "
           "[]}\n"
           "  nod:\n    length: 1\n    curves:\n"
           "      - {path: bones/head, property: rotation, keys: [[0, [0, 0, 0]], [1, [40, 0, 0]]]}\n"
           "      - {path: hat, property: position, keys: [[0, [0, 2, 0]], [1, [0, 3, 0]]]}\n"
           "    events:\n      - {time: 0.5, call: Ding}\n"
           "states:\n  idle: {clip: idle}\n  nod: {clip: nod}\ndefault: idle\n"
           "transitions:\n  - {from: idle, to: nod, when: go}\n";
    qe::EngineOptions o;
    o.assets = root;
    {
        qe::Engine engine(o);
        qe::World& w = engine.world();
        w.createScene("t");
        qe::GameObject* stick = w.create("stick");
        qe::GameObject* hat = w.create("hat", stick);
        stick->add<qe::MeshModel>()->model = "stick";
        auto* l = stick->add<Listener>();
        auto* a = stick->add<qe::Animator>();
        a->controller = "nod";
        a->Awake();
        engine.step(1.0f / 60);
        EXPECT_EQ(a->state(), "idle");
        a->SetTrigger("go");
        // 45 steps of 1/60 s make 0.75 s: past the event at 0.5 s but short of the clip's end at 1
        // s, so Ding has run once and the hat is beyond 2.5 on its way from 2 to 3.
        for (int i = 0; i < 45; ++i) engine.step(1.0f / 60);
        EXPECT_EQ(a->state(), "nod");
        EXPECT_GT(hat->localPosition().y, 2.5f);
        EXPECT_EQ(l->calls, 1);
        auto& pose = stick->get<qe::MeshModel>()->currentPose();
        ASSERT_EQ(pose.size(), 2u);
        // A w of 0 makes this a direction, so the head's translation drops out and only its
        // rotation counts.
        qe::Vec3 noseUp = qe::Vec3(pose[1] * qe::Vec4(0, 0, 1, 0));
        EXPECT_LT(noseUp.y, -0.3f) << "the head bone pitched down";
    }
    std::filesystem::remove_all(root);
}

}  // namespace
