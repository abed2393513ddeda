/*
 * Runs cameraControllerManager over a scene that holds only a tagged farm and the camera, and
 * checks its angles, target and distance. Yaw and pitch are read from the component, while
 * distance, target, sensitivity and the blocking flags live in the shared globalData. Gestures are
 * played frame by frame through the engine's input. Orbiting is switched on through isStartCamera
 * after the first step.
 */
#include <gtest/gtest.h>

#include "field/camera_controller.h"
#include "platform/services/engine.h"
#include "state/global_data.h"

namespace {

class OrbitCamera : public ::testing::Test {
  protected:
    OrbitCamera() : engine(qe::EngineOptions{}) {}
    void SetUp() override {
        qe::World& w = engine.world();
        w.createScene("field");
        farm = w.create("farm");
        // The tag is a plain field, so it is indexed by hand, and this happens before the first
        // step so that the orbit can find its target.
        farm->tag = "farm";
        w.indexTag(*farm);
        qe::GameObject* cam = w.create("RTSCamera");
        cam->setEuler({20, 30, 0});
        orbit = cam->add<cameraControllerManager>();
        g.isPopMenu = false;
        g.isGacha = false;
        step();
        orbit->isStartCamera = true;
    }
    void step() { engine.step(1.0f / 60); }
    // The path is cut into ten equal moves with a step each, so a 300 pixel swipe travels 30
    // pixels a frame.
    void swipe(qe::Vec2 from, qe::Vec2 to) {
        engine.input().pointerDown(0, from);
        step();
        for (int i = 1; i <= 10; ++i) {
            engine.input().pointerMove(0, glm::mix(from, to, i / 10.0f));
            step();
        }
        engine.input().pointerUp(0, to);
        step();
    }
    qe::Engine engine;
    qe::GameObject* farm = nullptr;
    cameraControllerManager* orbit = nullptr;
    globalData& g = globalData::Instance();
};

TEST_F(OrbitCamera, StartsFromItsOwnAnglesAndFollowsTheTarget) {
    // The camera was turned to {20, 30, 0}: x holds the yaw of 30 and y the pitch of 20.
    EXPECT_NEAR(orbit->ini_x, 30, 1e-3);
    EXPECT_NEAR(orbit->ini_y, 20, 1e-3);
    EXPECT_FLOAT_EQ(g.camera_distance, 15);
    EXPECT_EQ(g.C_targetObj.get(), farm);
    farm->setPosition({5, 0, 5});
    step();
    // Going from the camera along its view by the orbit distance must end at the target, raised by
    // targetHeight.
    qe::Vec3 look = orbit->gameObject().position() + orbit->gameObject().forward() * g.camera_distance;
    EXPECT_NEAR(glm::distance(look, qe::Vec3(5, orbit->targetHeight, 5)), 0, 1e-3);
}

TEST_F(OrbitCamera, SwipesTurnPitchIsClampedAndDeadZonesAndPanelsIgnoreTouches) {
    float x0 = orbit->x;
    swipe({400, 400}, {700, 400});
    EXPECT_GT(orbit->x, x0) << "a swipe to the right turns the yaw";
    swipe({600, 300}, {600, 700});
    EXPECT_FLOAT_EQ(orbit->y, 5) << "the pitch stays within 5..35";
    float x1 = orbit->x;
    swipe({600, 30}, {900, 30});  // the bottom tenth
    EXPECT_FLOAT_EQ(orbit->x, x1);
    g.isPopMenu = true;
    swipe({400, 400}, {700, 400});
    EXPECT_FLOAT_EQ(orbit->x, x1);
    g.isPopMenu = false;
    g.cameraSwipeSen_x = -0.2f;  // reversed in the options
    swipe({400, 400}, {700, 400});
    EXPECT_LT(orbit->x, x1);
    // The sensitivity outlives this test in the shared state, so a positive value is put back.
    g.cameraSwipeSen_x = 0.2f;
}

TEST_F(OrbitCamera, PinchZoomsWithinItsBoundsAndClampsAnOutsideDistance) {
    // 35 lies beyond the upper bound of 25, so the pinch also has to bring it into range.
    g.camera_distance = 35;  // the herb challenge sets this
    qe::Input& in = engine.input();
    in.pointerDown(1, {500, 360});
    in.pointerDown(2, {700, 360});
    step();
    // The fingers go from 200 to 500 pixels apart: 500 - 150 = 350 and 700 + 150 = 850.
    for (int i = 1; i <= 30; ++i) {
        in.pointerMove(1, {500 - i * 5.0f, 360});
        in.pointerMove(2, {700 + i * 5.0f, 360});
        step();
    }
    EXPECT_LE(g.camera_distance, 25);
    EXPECT_GE(g.camera_distance, 5);
    float spread = g.camera_distance;
    // Strictly below 25, since clamping alone would leave exactly 25 and prove nothing about the
    // pinch.
    EXPECT_LT(spread, 25) << "spreading the fingers brings the camera closer";
}

}  // namespace
