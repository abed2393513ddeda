/*
 * Tests the two ways the menu moves the camera in a small world built by hand. One camera object
 * carries both an orbit and a pan controller, and On_Click_ChangeCamera hands it from one to the
 * other by enabling and disabling them. On_Click_resetView starts a glide that advances with the
 * engine's frames through the orbit's x and y and the shared camera_distance until resetCompleted
 * is set. The tests therefore press a button, step the engine and compare these values.
 */
#include <gtest/gtest.h>

#include "field/camera_controller.h"
#include "field/pan_camera.h"
#include "platform/render/scene_render.h"
#include "platform/services/engine.h"
#include "screen/menu_manager.h"
#include "state/audio_pooling.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace {

// Both controllers, the view and the intro animator sit on the same object, so just one controller
// may place it at a time. The menu's images and markers are bare objects whose active state is all
// that the tests read.
class CameraViews : public ::testing::Test {
  protected:
    CameraViews() : engine(qe::EngineOptions{}) {}
    void SetUp() override {
        qe::World& w = engine.world();
        w.createScene("ui");
        // The run-time record is shared by all tests of the process, so the camera target and
        // distance of an earlier test must be cleared before the components are added.
        g = globalData{};
        w.create("AudioPooling")->add<AudioPooling>();
        w.create("DataManager")->add<DataManager>();
        farm = w.create("farm");
        farm->tag = "farm";
        // The tag was written straight into the field, so the world's index has to be told before
        // a search by tag can find the farm.
        w.indexTag(*farm);
        qe::GameObject* rig = w.create("Camera");
        camera = w.create("RTSCamera", rig);
        camera->setEuler({28, 0, 0});
        view = camera->add<qe::CameraView>();
        intro = camera->add<qe::Animator>();
        orbit = camera->add<cameraControllerManager>();
        pan = camera->add<CameraManager>();
        qe::GameObject* canvas = w.create("Canvas");
        qe::GameObject* script = w.create("script", canvas);
        menu = script->add<MenuManager>();
        auto object = [&](bool active) {
            qe::GameObject* o = w.create("o", canvas);
            o->setActive(active);
            return qe::ObjRef(o);
        };
        menu->MainCamera = camera;
        menu->MainCamImage = object(true);
        menu->PanCamImage = object(false);
        menu->focusCam = object(true);
        menu->panCam = object(false);
        menu->leftMenu = object(true);
        // Only the marker at index 3 starts active, which lets a test see that a switch of camera
        // puts it out.
        for (int i = 0; i < 5; ++i) menu->rightMenuActive.push_back(object(i == 3));
        // The first frame runs only when all the references are in place.
        step();
        orbit->isStartCamera = true;
    }
    void step() { engine.step(1.0f / 60); }
    bool shown(const qe::ObjRef& o) { return o->activeSelf(); }
    // Steps until the glide arrives; the number of steps that changed the camera.
    int glide(int index) {
        // Expects resetCompleted to be false after the press; otherwise the loop is skipped and
        // the result is 0. The limit of 400 frames turns a glide that never arrives into a failed
        // check instead of an endless loop, and leaves room for the longest case below, 120 moves.
        menu->On_Click_resetView(index);
        int moves = 0;
        for (int frame = 0; frame < 400 && !menu->resetCompleted; ++frame) {
            // Exact comparison is meant here: a frame that leaves all three values untouched is
            // not counted as a move.
            float x = orbit->x, y = orbit->y, d = g.camera_distance;
            step();
            if (x != orbit->x || y != orbit->y || d != g.camera_distance) ++moves;
        }
        EXPECT_TRUE(menu->resetCompleted);
        return moves;
    }

    qe::Engine engine;
    qe::GameObject* farm = nullptr;
    qe::GameObject* camera = nullptr;
    qe::CameraView* view = nullptr;
    qe::Animator* intro = nullptr;
    cameraControllerManager* orbit = nullptr;
    CameraManager* pan = nullptr;
    MenuManager* menu = nullptr;
    globalData& g = globalData::Instance();
};

TEST_F(CameraViews, TheSwitchGoesToThePanCameraAndAlwaysBackToTheOrbitCamera) {
    ASSERT_FALSE(pan->enabled()) << "the pan camera starts switched off";
    g.isTutorial = true;
    menu->On_Click_ChangeCamera();
    EXPECT_TRUE(menu->isMainCam) << "not during the tutorial";
    g.isTutorial = false;

    // Kept because the pan camera sets its own field of view, and the return must restore this
    // one.
    float fov = view->fov;
    menu->On_Click_ChangeCamera();
    EXPECT_FALSE(menu->isMainCam);
    EXPECT_TRUE(g.isFirstCameraSound);
    EXPECT_FALSE(shown(menu->MainCamImage) || shown(menu->leftMenu) || shown(menu->focusCam));
    EXPECT_TRUE(shown(menu->PanCamImage) && shown(menu->panCam));
    EXPECT_FALSE(shown(menu->rightMenuActive[3])) << "every marker goes off";
    EXPECT_TRUE(pan->enabled());
    EXPECT_FALSE(orbit->enabled() || intro->enabled());
    EXPECT_FLOAT_EQ(view->fov, 60);
    // The pan camera owns the placement now.
    camera->setPosition({30, 8, 30});
    farm->setPosition({0, 0, 0});
    step();
    // An orbit controller still at work would have pulled the camera back to its circle around the
    // farm, and x would not stay at 30.
    EXPECT_FLOAT_EQ(camera->position().x, 30);

    menu->On_Click_ChangeCamera();
    EXPECT_TRUE(menu->isMainCam);
    EXPECT_TRUE(shown(menu->MainCamImage) && shown(menu->leftMenu) && shown(menu->focusCam));
    EXPECT_FALSE(shown(menu->PanCamImage) || shown(menu->panCam));
    EXPECT_FALSE(pan->enabled());
    EXPECT_TRUE(orbit->enabled());
    EXPECT_FLOAT_EQ(view->fov, fov);
    step();
    // Going forward from the camera by its distance must end at the point it orbits: the farm at
    // the origin, raised by targetHeight.
    qe::Vec3 look = camera->position() + camera->forward() * g.camera_distance;
    EXPECT_NEAR(glm::distance(look, qe::Vec3(0, orbit->targetHeight, 0)), 0, 1e-3)
        << "the orbit camera looks at its target again";
}

TEST_F(CameraViews, AGlideStepsThreeDegreesAndOneMetreUntilItsWholeNumbersArrive) {
    // Distance moves one metre a frame, so 25 to 20 takes 5 moves and 6 to 20 takes 14. Angles are
    // compared as whole numbers: 10.9 already counts as 10 and stays, while 9.9 counts as 9 and
    // takes one move that stops at 10. From 258 to -102 the glide turns the full 360 degrees, 120
    // moves of 3, although both angles face the same way.
    struct Case {
        const char* name;
        float x, y, distance;
        int index;
        int moves;
        float endX, endY;
    } cases[] = {
        {"already there", orbit->ini_x, orbit->ini_y, 20, 1, 0, orbit->ini_x, orbit->ini_y},
        {"from 25", orbit->ini_x, orbit->ini_y, 25, 1, 5, orbit->ini_x, orbit->ini_y},
        {"from 6", orbit->ini_x, orbit->ini_y, 6, 1, 14, orbit->ini_x, orbit->ini_y},
        {"same whole number stays", 10.9f, orbit->ini_y, 20, 99, 0, 10.9f, orbit->ini_y},
        {"clamped onto the target", 9.9f, orbit->ini_y, 20, 99, 1, 10, orbit->ini_y},
        {"the long way round", 258, -2, 20, 2, 120, -102, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.index == 99) {
            // Other indices use the targets last set: aim at (10, start pitch) first.
            menu->resetPos_x = 10;
            menu->resetPos_y = orbit->ini_y;
        }
        orbit->x = c.x;
        orbit->y = c.y;
        g.camera_distance = c.distance;
        EXPECT_EQ(glide(c.index), c.moves);
        EXPECT_FLOAT_EQ(orbit->x, c.endX);
        EXPECT_FLOAT_EQ(orbit->y, c.endY);
        EXPECT_FLOAT_EQ(g.camera_distance, 20);
    }
}

// Follows the camera's target through three situations: home returns it to the farm, two
// overlapping glides must stop as one, and an animal chosen during a glide takes over the target
// and the angles.
TEST_F(CameraViews, HomeAndAnAnimalChooseTheTargetAndTwoGlidesEndTogether) {
    qe::GameObject* animal = engine.world().create("animal");
    animal->setPosition({4, 0, 6});
    g.C_targetObj = animal;
    orbit->x = 40;
    g.camera_distance = 12;
    menu->On_Click_home();
    for (int i = 0; i < 60 && !menu->resetCompleted; ++i) step();
    EXPECT_EQ(g.C_targetObj.get(), farm);
    EXPECT_FLOAT_EQ(orbit->x, orbit->ini_x);
    EXPECT_FLOAT_EQ(g.camera_distance, 20);

    // A second view pressed during a glide: when one arrives both end.
    orbit->x = 100;
    menu->On_Click_resetView(1);
    step();
    menu->On_Click_resetView(1);
    for (int i = 0; i < 60 && !menu->resetCompleted; ++i) step();
    float x = orbit->x;
    // A second glide still running would go on changing x in these two frames.
    step();
    step();
    EXPECT_FLOAT_EQ(orbit->x, x);

    // Choosing an animal keeps the camera's direction; a running glide only brings the distance in.
    orbit->x = 63.7f;
    orbit->y = 22.4f;
    // Brings the camera object to the new angles before the glide starts.
    step();
    // Six metres short of 20, so the glide is still under way when the animal is chosen.
    g.camera_distance = 14;
    menu->On_Click_resetView(1);
    step();
    // Read from the camera object just before the choice, because the glide has had a frame to
    // turn it since 63.7 was set.
    float yawNow = camera->euler().y;
    menu->animalCam(animal);
    EXPECT_EQ(g.C_targetObj.get(), animal);
    EXPECT_FALSE(menu->resetCompleted);
    // The direction is kept as a whole number with the fraction cut off, as 63.7 would become 63.
    EXPECT_FLOAT_EQ(orbit->x, static_cast<float>(static_cast<int>(yawNow)));
    for (int i = 0; i < 60 && !menu->resetCompleted; ++i) step();
    // The rest of the glide must leave the angle alone; without new angle targets it would turn on
    // towards ini_x.
    EXPECT_FLOAT_EQ(orbit->x, static_cast<float>(static_cast<int>(yawNow)));
    EXPECT_FLOAT_EQ(g.camera_distance, 20);
}

}  // namespace
