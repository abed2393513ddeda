// The home view with a full field of animals stays within the frame's drawing
// budget: triangles and draw calls, counted, not timed.
#include <gtest/gtest.h>

#include <filesystem>

#include "../../tools/bench/render_home.h"

namespace {

constexpr int kTriangleBudget = 60000;
constexpr int kDrawCallBudget = 200;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrames = 3;
constexpr int kFadeFrames = 75;  // the first frame draws the still shadows; later ones reuse them

TEST(FrameBudget, HomeViewWithAFullFieldDrawsWithinBudget) {
    qe::Engine engine(qe::EngineOptions{});
    quenlory::home::poseHomeView(engine, quenlory::home::kHerd);
    for (int i = 0; i < kFadeFrames; ++i) engine.step(kFrame);  // past the field's white fade
    for (int i = 0; i < kFrames; ++i) {
        engine.step(kFrame);
        engine.draw();
    }
    qe::gfx::FrameStats s = engine.renderer().stats();
    // The picture, to look at what the budget costs the eye.
    std::filesystem::path shot(QUENLORY_BAKED_DIR);
    shot /= "home-view.png";
    engine.renderer().capture().writePng(shot.string());
    EXPECT_LE(s.triangles, kTriangleBudget);
    EXPECT_LE(s.drawCalls, kDrawCallBudget);
    // The herd is on screen: an empty picture would pass the budget as well.
    int herdOnScreen = 0;
    qe::SceneRenderer scene(engine.world(), engine.renderer(), engine.models());
    for (qe::MeshModel* m : engine.world().findComponents<qe::MeshModel>())
        if (m->model.rfind("animals/", 0) == 0) {
            qe::Vec3 p = scene.worldToScreen(m->gameObject().position(), {1280, 720});
            herdOnScreen += p.z > 0 && p.x >= 0 && p.x < 1280 && p.y >= 0 && p.y < 720;
        }
    EXPECT_GE(herdOnScreen, quenlory::home::kHerd / 2);
}

}  // namespace
