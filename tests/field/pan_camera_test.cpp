/*
 * Feeds raw pointer and wheel input into a whole engine, one frame of a sixtieth of a second at a
 * time, and checks where the panning camera and its field of view end up. The tests step after
 * they send input, so that the camera code gets a frame in which to act on it. The popup flag in
 * globalData is shared with the panning code and decides whether a drag counts.
 */
#include <gtest/gtest.h>

#include "field/pan_camera.h"
#include "platform/render/scene_render.h"
#include "platform/services/engine.h"
#include "state/global_data.h"

namespace {

class PanCamera : public ::testing::Test {
  protected:
    PanCamera() : engine(qe::EngineOptions{}) {}
    void SetUp() override {
        qe::World& w = engine.world();
        w.createScene("field");
        camera = w.create("RTSCamera");
        camera->setPosition({0, 8, -13});
        view = camera->add<qe::CameraView>();
        pan = camera->add<CameraManager>();
        step();
        // These come after the first frame, so the tests begin from them whatever the start of the
        // components has set.
        g.isPopMenu = false;
        pan->setEnabled(true);
        view->fov = 60;
    }
    void step() { engine.step(1.0f / 60); }
    void drag(int finger, qe::Vec2 from, qe::Vec2 to, int steps = 10, bool lift = true) {
        engine.input().pointerDown(finger, from);
        step();
        for (int i = 1; i <= steps; ++i) {
            // The cast matters: in whole numbers i / steps would stay 0 until the last move, and
            // the drag would be a single jump.
            engine.input().pointerMove(finger, glm::mix(from, to, static_cast<float>(i) / steps));
            step();
        }
        if (lift) {
            engine.input().pointerUp(finger, to);
            step();
        }
    }
    qe::Engine engine;
    qe::GameObject* camera = nullptr;
    qe::CameraView* view = nullptr;
    CameraManager* pan = nullptr;
    globalData& g = globalData::Instance();
};

TEST_F(PanCamera, ADragSlidesOverTheIslandAtItsHeightAndNeverPastItsShores) {
    // Half a screen to the right and a quarter up: 20 along x and 10 along z.
    drag(0, {320, 360}, {960, 540});
    qe::Vec3 p = camera->position();
    EXPECT_NEAR(p.x, 20, 0.6f);
    EXPECT_NEAR(p.z, -3, 0.6f);
    EXPECT_FLOAT_EQ(p.y, 8);
    // Each drag covers 1100 by 600 pixels, some 34 units along x and 33 along z at the rate above,
    // so six would go far past 40 and 50 if nothing held the camera.
    for (int i = 0; i < 6; ++i) drag(0, {100, 100}, {1200, 700});
    for (int i = 0; i < 120; ++i) step();
    EXPECT_FLOAT_EQ(camera->position().x, 40);
    EXPECT_FLOAT_EQ(camera->position().z, 50);
    for (int i = 0; i < 12; ++i) drag(0, {1200, 700}, {100, 100});
    for (int i = 0; i < 120; ++i) step();
    EXPECT_FLOAT_EQ(camera->position().x, -40);
    EXPECT_FLOAT_EQ(camera->position().z, -50);
}

TEST_F(PanCamera, AFlickGlidesOnAfterTheFingerLiftsAndAHeldFingerStops) {
    drag(0, {400, 360}, {700, 360}, 6);
    float lifted = camera->position().x;
    for (int i = 0; i < 90; ++i) step();
    float coasted = camera->position().x;
    EXPECT_GT(coasted, lifted + 1);
    for (int i = 0; i < 30; ++i) step();
    EXPECT_NEAR(camera->position().x, coasted, 0.1f) << "the glide dies out";

    // Moving, then holding still before lifting: no glide.
    drag(0, {400, 360}, {700, 360}, 6, false);
    for (int i = 0; i < 5; ++i) step();
    engine.input().pointerUp(0, {700, 360});
    step();
    float held = camera->position().x;
    for (int i = 0; i < 60; ++i) step();
    EXPECT_FLOAT_EQ(camera->position().x, held);
}

TEST_F(PanCamera, OnlyTheFingerThatBeganThePanMovesIt) {
    qe::Input& in = engine.input();
    in.pointerDown(1, {400, 360});
    step();
    in.pointerDown(2, {800, 360});
    step();
    in.pointerUp(1, {400, 360});
    step();
    qe::Vec3 before = camera->position();
    // The second finger's 300 pixels would slide the camera about 9 units if the pan passed on to
    // it when the first finger lifted.
    for (int i = 1; i <= 10; ++i) {
        in.pointerMove(2, {800.0f + i * 30, 360});
        step();
    }
    in.pointerUp(2, {1100, 360});
    step();
    EXPECT_EQ(camera->position(), before);
}

TEST_F(PanCamera, PinchAndWheelNarrowTheViewWithinItsBoundsAndTheEaseStopsShort) {
    qe::Input& in = engine.input();
    in.pointerDown(1, {500, 360});
    in.pointerDown(2, {700, 360});
    step();
    for (int i = 1; i <= 10; ++i) {
        in.pointerMove(1, {500.0f - i * 10, 360});
        in.pointerMove(2, {700.0f + i * 10, 360});
        step();
    }
    // Each frame's 20 pixels aim 2 degrees below the present view.
    EXPECT_NEAR(pan->desiredZoomValue, view->fov - 2, 0.2f);
    EXPECT_LT(view->fov, 58);
    // The gap now grows 120 pixels a frame, 12 degrees at the same rate, so the aim soon runs into
    // the lower bound.
    for (int i = 0; i < 10; ++i) {
        in.pointerMove(1, {400.0f - i * 60, 360});
        in.pointerMove(2, {800.0f + i * 60, 360});
        step();
    }
    in.pointerUp(1, {-140, 360});
    in.pointerUp(2, {1340, 360});
    step();
    EXPECT_FLOAT_EQ(pan->desiredZoomValue, 40) << "no narrower than 40";
    for (int i = 0; i < 300; ++i) step();
    // The ease ends once the whole numbers agree, so the view may rest a fraction above 40 and
    // only the whole part is compared.
    EXPECT_EQ(static_cast<int>(view->fov), 40);

    in.wheel(-4);
    step();
    EXPECT_FLOAT_EQ(pan->desiredZoomValue, 75) << "the wheel back widens, to 75 at most";

    view->fov = 59.2f;
    pan->desiredZoomValue = 59.9f;
    // 59.2 and 59.9 both cut down to 59, so the ease has nothing left to do and the view must not
    // creep.
    for (int i = 0; i < 60; ++i) step();
    EXPECT_FLOAT_EQ(view->fov, 59.2f) << "the same whole number counts as there";

    // A finger that lands on a panel does not pan the field.
    g.isPopMenu = true;
    qe::Vec3 before = camera->position();
    drag(0, {300, 300}, {900, 300});
    EXPECT_EQ(camera->position(), before);
    g.isPopMenu = false;
}

}  // namespace
