// The screen's menus by real taps: the camera switch hands the view to the pan
// camera, a drag slides it over the island and never past its shores, and the
// switch brings the orbit camera back; the home button glides it to the start
// view; the menu button folds the menus away and brings them back; a hungry
// animal without food in stock says so on the notice card.
#include <gtest/gtest.h>

#include "driver.h"
#include "journey.h"
#include "field/camera_controller.h"
#include "field/pan_camera.h"
#include "platform/render/scene_render.h"
#include "state/global_data.h"

namespace {

using journey::ok;

// Takes events already read instead of asking the driver, because a reading empties them and a
// test may need several checks on the same one.
bool effectPlayed(const qe::Value& events, int effect) {
    for (const auto& e : events["effects"])
        if (e.get<int>() == effect) return true;
    return false;
}

// Both controllers sit on the one camera object and the switch enables one while disabling the
// other. The steps build on each other: each press starts from the camera state the previous one
// left.
TEST(Menus, TheSwitchPansOverTheIslandAndAlwaysReturnsToTheOrbitCamera) {
    quenlory::Driver d;
    ok(d, {"pref", "KEY_FIRST_DATA_QUENLORY", 1});
    ok(d, {"pref",
           "KEY_SAVE_DATA_QUENLORY",
           {{"myLevel", 3}, {"questID", 2}, {"lastLoginTime", "2026-12-29 09:58:00"}}});
    // Two minutes after the saved login and on the same date, so no login calendar opens over the
    // buttons pressed here.
    ok(d, {"clock", "2026-12-29 10:00:00"});
    ok(d, {"start"});
    ok(d, {"wait", 6});
    qe::GameObject* camera = d.engine().world().find("Camera/RTSCamera");
    ASSERT_NE(camera, nullptr);
    auto* orbit = camera->get<cameraControllerManager>();
    auto* pan = camera->get<CameraManager>();
    ASSERT_TRUE(orbit && pan);
    ASSERT_TRUE(orbit->isStartCamera) << "the intro flight is over";
    EXPECT_FALSE(pan->enabled());

    EXPECT_EQ(ok(d, {"press", "MenuManager.On_Click_ChangeCamera"}), true);
    EXPECT_TRUE(pan->enabled());
    EXPECT_FALSE(orbit->enabled());
    EXPECT_EQ(ok(d, {"get", "MenuManager.panCam"}), true);
    EXPECT_EQ(ok(d, {"get", "MenuManager.focusCam"}), false);
    // Kept to show that panning slides the camera level: x and z may change, the height may not.
    float height = camera->position().y;
    qe::Vec3 before = camera->position();
    ok(d, {"drag", 300, 300, 900, 400});
    ok(d, {"wait", 2});
    EXPECT_GT(camera->position().x, before.x + 10) << "a drag to the right moves the camera along x";
    EXPECT_FLOAT_EQ(camera->position().y, height);
    // Six drags of 900 by 500 pixels ask for far more travel than the island allows. The camera
    // must stop exactly on the limits, x = 40 and z = 50, which is why the checks compare for
    // equality and not for a range.
    for (int i = 0; i < 6; ++i) ok(d, {"drag", 200, 150, 1100, 650});
    ok(d, {"wait", 3});
    EXPECT_FLOAT_EQ(camera->position().x, 40);
    EXPECT_FLOAT_EQ(camera->position().z, 50);
    // The field's own controls stay pressable while the pan camera drives.
    EXPECT_EQ(ok(d, {"press", "MenuManager.On_Click_RightBtn"}), true);
    EXPECT_EQ(ok(d, {"get", "MenuManager.rightMenu"}), false);
    EXPECT_EQ(ok(d, {"press", "MenuManager.On_Click_RightBtn"}), true);
    EXPECT_EQ(ok(d, {"get", "MenuManager.leftMenu"}), false) << "no camera column while panning";

    EXPECT_EQ(ok(d, {"press", "MenuManager.On_Click_ChangeCamera"}), true);
    EXPECT_FALSE(pan->enabled());
    EXPECT_TRUE(orbit->enabled());
    EXPECT_EQ(ok(d, {"get", "MenuManager.leftMenu"}), true);
    // Gives the orbit camera a few frames to place itself before its aim is measured.
    ok(d, {"wait", 0.1});
    qe::GameObject* target = globalData::Instance().C_targetObj.get();
    ASSERT_NE(target, nullptr);
    // Walking from the camera along its view by the orbit distance must end at the target, raised
    // by targetHeight. The small tolerance allows for float rounding.
    qe::Vec3 look = camera->position() + camera->forward() * globalData::Instance().camera_distance;
    EXPECT_NEAR(glm::distance(look, target->position() + qe::Vec3(0, orbit->targetHeight, 0)), 0, 0.01f)
        << "the orbit camera looks at its target again";

    // The herd button centres on the meadow where the animals gather.
    EXPECT_EQ(ok(d, {"press", "MenuManager.On_Click_Attention"}), true);
    // Moving the target to the meadow also gives the home button something to undo: the last check
    // expects the farm as target again.
    EXPECT_EQ(globalData::Instance().C_targetObj.get(), d.engine().world().find("Position/basicposition"));
    ok(d, {"events"});
    EXPECT_EQ(ok(d, {"press", "MenuManager.On_Click_home"}), true);
    // The way home is a glide, so distance, angle and target are compared after it has had time to
    // end.
    ok(d, {"wait", 3});
    EXPECT_TRUE(effectPlayed(ok(d, {"events"}), 2));
    EXPECT_EQ(ok(d, {"get", "MenuManager.resetCompleted"}), true);
    EXPECT_FLOAT_EQ(globalData::Instance().camera_distance, 20);
    EXPECT_FLOAT_EQ(orbit->x, orbit->ini_x);
    EXPECT_EQ(globalData::Instance().C_targetObj.get(), d.engine().world().findWithTag("farm"));
}

TEST(Menus, AnAnimalThatCannotBeFedSaysWhatIsMissingOnTheNoticeCard) {
    quenlory::Driver d;
    ok(d, {"pref", "KEY_FIRST_DATA_QUENLORY", 1});
    ok(d, {"pref",
           "KEY_SAVE_DATA_QUENLORY",
           {{"myLevel", 3},
            {"questID", 2},
            {"lastLoginTime", "2026-12-29 09:58:00"},
            {"myAnimals",
             {{{"unum", 1}, {"id", 0}, {"type", 1}, {"friendName", "Pip"}, {"fieldInCount", 0}}}}}});
    ok(d, {"clock", "2026-12-29 10:00:00"});
    ok(d, {"start"});
    bool asking = false;
    // The test does not rely on the moment the animal asks. It looks once a second at the controls
    // on screen, for up to 240 seconds of game time, and stops as soon as the request button is
    // there.
    for (int i = 0; i < 240 && !asking; ++i) {
        ok(d, {"wait", 1});
        qe::Value screen = ok(d, {"screen"});
        for (const auto& c : screen["controls"])
            if (c["handler"].get<std::string>() == "moveManager.On_Click_Request") asking = true;
    }
    ASSERT_TRUE(asking) << "the chicken asks for food";
    // The notice depends on an empty stock, so this is asserted before the press.
    ASSERT_EQ(globalData::Instance().farmFood_Remain_1, 0);
    // Drops the sounds played while waiting, so that the closing sound counted at the end belongs
    // to this card.
    ok(d, {"events"});
    EXPECT_EQ(ok(d, {"press", "moveManager.On_Click_Request"}), true);
    ok(d, {"wait", 0.5});
    EXPECT_EQ(ok(d, {"get", "MenuManager.noticePop"}), true);
    EXPECT_EQ(ok(d, {"get", "MenuManager.noticePopText"}), "Not enough carrots! Harvest the carrot farm.");
    // The overflow check covers every text on the screen while the card is open, not the card's
    // alone.
    qe::Value screen = ok(d, {"screen"});
    for (const auto& t : screen["texts"]) EXPECT_FALSE(t["overflows"].get<bool>()) << t.dump();
    EXPECT_EQ(ok(d, {"press", "MenuManager.On_Click_NoticePop_Close"}), true);
    EXPECT_EQ(ok(d, {"get", "MenuManager.noticePop"}), false);
    // One reading serves both checks below; a second one would come back without the closing
    // sound.
    qe::Value events = ok(d, {"events"});
    EXPECT_TRUE(effectPlayed(events, 56)) << "closing plays the closing sound";
    int closes = 0;
    // Each comparison adds 1 when it holds, so other sounds since the last reading do not disturb
    // the count.
    for (const auto& e : events["effects"]) closes += e.get<int>() == 56;
    EXPECT_EQ(closes, 1) << "and only once";
}

}  // namespace
