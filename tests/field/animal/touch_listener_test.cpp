/*
 * Feeds pointer and wheel input into a small engine scene and checks what touchControllerManager
 * reports and changes. One recorder sits on its begin, move and end lists, so all notices land in
 * a single vector in order of arrival. Input is followed by an engine step before anything is
 * checked, because the listener works in its frame step. The wheel test reads the result from the
 * shared globalData instead of from notices.
 */
#include "field/animal/touch_listener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field/pan_camera.h"
#include "platform/services/engine.h"
#include "state/global_data.h"

namespace {

struct Notice {
    std::string type;
    float x, y, dx, dy;
};

class TouchListener : public ::testing::Test {
  protected:
    TouchListener() : engine(qe::EngineOptions{}) {
        engine.world().createScene("field");
        listener = engine.world().create("touch")->add<touchControllerManager>();
        step();
        for (auto* list : {&listener->begin0, &listener->move0, &listener->end0})
            list->push_back([this](const std::string& type, int, float x, float y, float dx, float dy) {
                heard.push_back({type, x, y, dx, dy});
            });
    }
    void step() { engine.step(1.0f / 60); }
    qe::Engine engine;
    touchControllerManager* listener = nullptr;
    std::vector<Notice> heard;
};

TEST_F(TouchListener, BeginMoveAndEndCarryTheDisplacementFromTouchDown) {
    engine.input().pointerDown(0, {100, 200});
    step();
    step();  // held still: nothing
    engine.input().pointerMove(0, {130, 190});
    step();
    engine.input().pointerMove(0, {150, 180});
    step();
    engine.input().pointerUp(0, {150, 180});
    step();
    // Five steps give four notices: the step with the finger held still adds none.
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[0].type, "begin");
    EXPECT_EQ(heard[0].dx, 0);
    EXPECT_EQ(heard[1].type, "move");
    // 150 - 100 = 50 and 180 - 200 = -20; a frame-to-frame delta would be 20 and -10.
    EXPECT_EQ(heard[2].dx, 50);
    EXPECT_EQ(heard[2].dy, -20);
    EXPECT_EQ(heard[3].type, "end");
    EXPECT_EQ(heard[3].dx, 50) << "measured from touch-down, not from the last frame";
    EXPECT_EQ(heard[3].dy, -20);
}

TEST_F(TouchListener, TheWheelZoomStaysBetweenTwoAndTwentyFive) {
    globalData& g = globalData::Instance();
    struct Case {
        float from, wheel, to;
    };
    // A wheel turn of 1 takes one unit off the distance (10 to 9) and -1 adds one (24 to 25); at
    // 25 and at 2 the value stays put.
    const Case cases[] = {{25, -1, 25}, {24, -1, 25}, {2, 1, 2}, {10, 1, 9}, {10, 0, 10}};
    for (const Case& c : cases) {
        g.camera_distance = c.from;
        engine.input().wheel(c.wheel);
        step();  // the listener follows the wheel's turn in its frame step
        EXPECT_EQ(g.camera_distance, c.to) << c.from << " " << c.wheel;
    }
    // While the pan camera drives, the wheel is its zoom and leaves the orbit distance alone.
    qe::GameObject* camera = engine.world().create("camera");
    camera->add<qe::CameraView>();
    auto* pan = camera->add<CameraManager>();
    step();
    pan->setEnabled(true);
    g.camera_distance = 10;
    engine.input().wheel(1);
    step();
    // The same turn gave 9 in the table above, so 10 shows that the enabled pan camera keeps the
    // wheel from this value.
    EXPECT_EQ(g.camera_distance, 10);
}

}  // namespace
