// The trial scenes, each opened on its own as a script opens it and played on the real
// physics: a building goes up where the meadow is tapped, bodies stand upright all round a
// tiny planet, the avatar runs to a right click and the corgi jumps and lands, the fox
// patrols, chases and is defeated, and the cameras turn, drift and follow.
#include <gtest/gtest.h>

#include <string>

#include "driver.h"
#include "field/other_cameras.h"
#include "field/prototypes/avatar.h"
#include "field/prototypes/placement.h"
#include "field/prototypes/planet_walk.h"
#include "field/prototypes/side_view.h"

namespace {

// Builds a command as a JSON array: line("tap", 3, 4) gives ["tap",3,4]. Starting from array()
// keeps a single item an array too, so line("events") gives ["events"].
template <class... T>
qe::Value line(T&&... items) {
    qe::Value v = qe::Value::array();
    (v.push_back(qe::Value(std::forward<T>(items))), ...);
    return v;
}

// GoogleTest makes a new fixture for each TEST_F, so each test has its own driver and engine. A
// test calls open() first, because object() and countNamed() look into the loaded scene. Commands
// go through run(); where the exact frame matters, a test steps the engine itself.
class TrialScenes : public ::testing::Test {
  protected:
    quenlory::Driver d;
    qe::World& world() { return d.engine().world(); }
    // Throws instead of returning null, so a missing object ends the test with its path in the
    // message and callers can use the reference unchecked. The reference does not notice when the
    // object is destroyed; tests that expect this hold a qe::ObjRef instead.
    qe::GameObject& object(const std::string& path) {
        qe::GameObject* o = world().find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    // A refused command is recorded as a failure, but the test goes on with whatever value the
    // answer holds.
    qe::Value run(const qe::Value& cmd) {
        qe::Value answer = d.run(cmd);
        EXPECT_TRUE(answer["ok"].get<bool>()) << cmd.dump() << " -> " << answer.dump();
        return answer["value"];
    }
    std::string scene_;
    // Keeps the name for countNamed(), which searches the roots of this scene.
    void open(const char* scene) {
        scene_ = scene;
        run(line("start", scene));
    }
    // Projects with the camera as it stands at the call and drops the depth. A point has to be
    // projected again once the camera has moved.
    qe::Vec2 screenOf(qe::Vec3 p) {
        qe::Vec3 s = d.engine().worldToScreen(p);
        return {s.x, s.y};
    }
    // Counts active root objects with exactly this name; children are not searched, and an
    // inactive object counts as absent.
    int countNamed(const std::string& name) {
        int n = 0;
        for (qe::GameObject* r : world().roots(world().sceneId(scene_)))
            if (r->name == name && r->activeInHierarchy()) ++n;
        return n;
    }
};

TEST_F(TrialScenes, PlacementPutsTheChosenBuildingWhereTheMeadowIsTappedAndFinishesIt) {
    open("trial_placement");
    auto* manager = world().findComponent<DemoManagerBehaviour>();
    ASSERT_NE(manager, nullptr);
    // A tap before a building is chosen places nothing.
    const qe::Vec2 meadowLeft = screenOf({-4, 0, 0}), meadowRight = screenOf({4, 0, 0});
    run(line("tap", meadowLeft.x, meadowLeft.y));
    EXPECT_EQ(manager->InConstruction.size(), 0u);

    // Two at once, each on its own clock: the cottage takes 4 s, the tipi 3 s.
    EXPECT_TRUE(run(line("press", "DemoManagerBehaviour.On_Click_build_1")).get<bool>());
    // A tap into the sky misses the terrain and keeps the choice for the next tap.
    run(line("tap", 640, 700));
    EXPECT_TRUE(manager->_selectMode);
    run(line("tap", meadowLeft.x, meadowLeft.y));
    EXPECT_FALSE(manager->_selectMode);
    run(line("press", "DemoManagerBehaviour.On_Click_build_3"));
    run(line("tap", meadowRight.x, meadowRight.y));
    ASSERT_EQ(manager->InConstruction.size(), 2u);
    // The cottage was placed first, so it is entry 0. Its x near -4 shows that the tap led back to
    // the same meadow point that screenOf() had projected.
    ConstructionBehaviour* cottage = manager->InConstruction[0].get();
    ASSERT_NE(cottage, nullptr);
    EXPECT_NEAR(cottage->gameObject().position().x, -4, 0.1);

    // 3.2 s is past the tipi's 3 s and short of the cottage's 4 s. The further 1.2 s below bring
    // the total to 4.4 s, when both are done.
    run(line("wait", 3.2));
    EXPECT_EQ(manager->InConstruction.size(), 1u) << "the tipi is up, the cottage is not";
    EXPECT_EQ(countNamed("tipi"), 1);
    EXPECT_EQ(countNamed("house"), 0);
    run(line("wait", 1.2));
    EXPECT_EQ(manager->InConstruction.size(), 0u);
    EXPECT_EQ(countNamed("house"), 1);
    EXPECT_EQ(countNamed("scaffold"), 0);
    for (qe::GameObject* r : world().roots(world().sceneId("trial_placement")))
        if (r->name == "house") {
            EXPECT_NEAR(r->position().x, -4, 0.1);
        }
}

TEST_F(TrialScenes, APlacementButtonBeyondTheListSelectsNothingAndAZeroTimeBuildingFinishesAtOnce) {
    open("trial_placement");
    auto* manager = world().findComponent<DemoManagerBehaviour>();
    ASSERT_NE(manager, nullptr);
    manager->Buildings.resize(4);  // entries 0 to 3: the third button's entry 13 is missing
    run(line("press", "DemoManagerBehaviour.On_Click_build_3"));
    EXPECT_FALSE(manager->_selectMode);
    EXPECT_EQ(manager->selected(), nullptr);

    // Entry 3 belongs to the second button, the barn, and is the last one kept by the resize
    // above.
    manager->Buildings[3].ConstructionTime = 0;
    run(line("press", "DemoManagerBehaviour.On_Click_build_2"));
    const qe::Vec2 p = screenOf({0, 0, 0});
    // The frames are stepped by hand to fix what happens in which: the press is seen in the first,
    // the release places the barn in the second, and the third finishes it. Even with no building
    // time it spends one frame in the list.
    d.engine().input().pointerDown(0, p);
    d.engine().step(quenlory::Driver::kFrame);
    d.engine().input().pointerUp(0, p);
    d.engine().step(quenlory::Driver::kFrame);  // placed in this frame
    ASSERT_EQ(manager->InConstruction.size(), 1u);
    d.engine().step(quenlory::Driver::kFrame);  // and finished in the next
    EXPECT_EQ(manager->InConstruction.size(), 0u);
    EXPECT_EQ(countNamed("barn"), 1);
}

TEST_F(TrialScenes, PlacementSideShowsTheCartSwayingAndTheTowerTrackingIt) {
    open("trial_placement");
    auto* cart = world().findComponent<MoveTarget>();
    ASSERT_NE(cart, nullptr);
    qe::GameObject& head = object("tower/head");
    const qe::Quat before = head.localRotation();
    bool turnedBack = false;
    // Starts above any distance in the scene, so the first sample replaces it.
    float nearest = 1e9f;
    // Waits up to 40 times 0.25 s, ten seconds, and stops at the first turn, so nearest covers the
    // way out only.
    for (int i = 0; i < 40 && !turnedBack; ++i) {
        run(line("wait", 0.25));
        nearest = std::min(nearest, glm::distance(cart->gameObject().position(), cart->To));
        turnedBack = cart->back;
    }
    EXPECT_TRUE(turnedBack);
    EXPECT_GT(nearest, 0.5f) << "it turns back short of its goal";
    // The dot product of two unit quaternions is the cosine of half the angle between them, so
    // below 0.999 means a turn of more than about 5 degrees. The absolute value is needed because
    // q and -q are the same rotation.
    EXPECT_LT(std::fabs(glm::dot(before, head.localRotation())), 0.999f) << "the top turned";
    // A turn about the vertical leaves the head's own up axis on the world's up; any tilt would
    // bring y below 1.
    const qe::Vec3 up = head.rotation() * qe::Vec3(0, 1, 0);
    EXPECT_NEAR(up.y, 1, 1e-3) << "only about the vertical";
}

TEST_F(TrialScenes, EveryBodyStandsUprightOnThePlanetWhereverItIs) {
    open("trial_planet");
    // Gives the bodies time to fall to the ground and right themselves before they are measured.
    run(line("wait", 4));
    const qe::Vec3 centre = object("planet").position();
    for (const char* name : {"wanderer", "underside", "side"}) {
        qe::GameObject& body = object(name);
        // On a sphere, up at any place is the direction from the centre to that place. A dot
        // product above 0.98 allows a lean of about 11 degrees from it.
        const qe::Vec3 out = glm::normalize(body.position() - centre);
        EXPECT_GT(glm::dot(body.up(), out), 0.98f) << name << " stands along the surface's up";
        EXPECT_NEAR(glm::distance(body.position(), centre), 5, 0.35f) << name << " rests on the ground";
    }
    EXPECT_LT(object("underside").up().y, -0.7f) << "head down under the planet";
}

TEST_F(TrialScenes, AFallenWandererComesBackAndABodyWithoutItsPlanetFloats) {
    open("trial_planet");
    qe::GameObject& side = object("side");
    // Cleared before the first wait, so the body has not yet been pulled when its place is noted.
    // Moving less than 0.01 in the two seconds below shows that no other gravity takes over.
    side.get<PlayerGravityBody>()->attractorPlanet = {};
    const qe::Vec3 at = side.position();
    qe::GameObject& wanderer = object("wanderer");
    // Far below the planet. A single frame brings it back to a height of about 10, with its x of 1
    // unchanged.
    wanderer.setPosition({1, -11, 2});
    d.engine().step(quenlory::Driver::kFrame);
    EXPECT_NEAR(wanderer.position().y, 10, 0.1);
    EXPECT_NEAR(wanderer.position().x, 1, 0.1);
    run(line("wait", 2));
    EXPECT_LT(glm::distance(side.position(), at), 0.01f);
}

TEST_F(TrialScenes, TheAvatarRunsToARightClickAndIdlesThere) {
    open("trial_avatar");
    auto* avatar = world().findComponent<playerMoveManager>();
    ASSERT_NE(avatar, nullptr);
    const qe::Vec3 start = avatar->gameObject().position();
    const qe::Vec2 spot = screenOf({2.5f, 0, 1.5f});
    // The main button moves nothing; a rock is tagged as ground and does not count either.
    run(line("tap", spot.x, spot.y));
    // Aims 0.6 above the rock's origin, so that the click meets the rock and not the ground at its
    // foot.
    const qe::Vec2 rock = screenOf(object("rocks/rock_2").position() + qe::Vec3(0, 0.6f, 0));
    run(line("tap", rock.x, rock.y, "right"));
    run(line("wait", 0.5));
    // Checked after both taps and half a second, so a run started by either one would show in the
    // state or in the distance.
    EXPECT_EQ(avatar->animalState, playerMoveManager::AnimalState::IDLE);
    EXPECT_LT(glm::distance(avatar->gameObject().position(), start), 0.05f);

    run(line("tap", spot.x, spot.y, "right"));
    EXPECT_EQ(avatar->animalState, playerMoveManager::AnimalState::RUN);
    EXPECT_NEAR(avatar->tapPoint.x, 2.5f, 0.1f);
    run(line("wait", 4));
    EXPECT_EQ(avatar->animalState, playerMoveManager::AnimalState::IDLE);
    // Measured to tapPoint, the spot the click really hit, and not to the point that was
    // projected.
    EXPECT_LT(glm::distance(avatar->gameObject().position(), avatar->tapPoint), 0.2f);
}

TEST_F(TrialScenes, AnAvatarOffTheMeshGoesBackNearItsHomeSpot) {
    open("trial_avatar");
    auto* avatar = world().findComponent<playerMoveManager>();
    ASSERT_NE(avatar, nullptr);
    qe::NavAgent* agent = avatar->agent.get();
    // With the agent switched off, setPosition moves the object alone. Switched on again at (40,
    // 0, 40), the agent finds no mesh under it, which the ASSERT below makes sure of before the
    // recovery is tested.
    agent->setEnabled(false);
    avatar->gameObject().setPosition({40, 0, 40});
    agent->setEnabled(true);
    ASSERT_FALSE(agent->isOnNavMesh());
    // Takes out the events so far, so the log read after the step belongs to that one frame.
    run(line("events"));
    d.engine().step(quenlory::Driver::kFrame);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_NE(run(line("events"))["log"].dump().find("SetDestination error"), std::string::npos);
    EXPECT_LT(glm::distance(avatar->gameObject().position(), object("Position/basicposition").position()),
              1.0f);
}

TEST_F(TrialScenes, TheCorgiWalksJumpsAndLands) {
    open("trial_avatar");
    // The corgi has to stand on the ground first, because its height is the measure for the jump
    // and the landing.
    run(line("wait", 0.5));
    qe::GameObject& corgi = object("walker");
    auto* controller = corgi.get<qe::CharacterController>();
    ASSERT_TRUE(controller->isGrounded());
    const qe::Vec3 ground = corgi.position();
    run(line("key", "w", true));
    run(line("wait", 0.5));
    run(line("key", "w", false));
    // 7 a second for 0.5 s is 3.5 at most; the limit of 2.5 leaves room for a slower start.
    EXPECT_GT(corgi.position().z - ground.z, 2.5f) << "half a second at 7 a second";

    run(line("key", "space"));
    run(line("wait", 0.2));
    EXPECT_FALSE(controller->isGrounded());
    EXPECT_GT(corgi.position().y, ground.y + 0.5f);
    run(line("wait", 1.5));
    EXPECT_TRUE(controller->isGrounded());
    EXPECT_NEAR(corgi.position().y, ground.y, 0.05f);
    auto* walk = corgi.get<CharacterMovement>();
    // Standing on the ground must not add up falling speed. The lowest value allowed is minus
    // gravity, less the gain of one more frame; a speed that kept growing since the landing would
    // soon be far below it.
    EXPECT_GE(walk->moveDirection.y, -walk->gravity - walk->gravity * quenlory::Driver::kFrame);
}

TEST_F(TrialScenes, TheFoxPatrolsSpotsChasesAndIsDefeatedFromAbove) {
    open("trial_side_view");
    auto* fox = world().findComponent<new_enemy>();
    ASSERT_NE(fox, nullptr);
    qe::GameObject& rabbit = object("rabbit");
    // A negative velocity runs to the left, so the change of sign below is the turn at the wall.
    EXPECT_LT(fox->velocity, 0);
    run(line("wait", 2));
    EXPECT_GT(fox->velocity, 0) << "turned at the wall";
    EXPECT_GT(fox->gameObject().localScale().x, 0) << "and faces the other way";
    EXPECT_FALSE(fox->gotIt);
    // Polls for up to four seconds and stops as soon as the fox has noticed the rabbit, so the
    // chase is watched from its beginning.
    for (int i = 0; i < 40 && !fox->gotIt; ++i) run(line("wait", 0.1));
    ASSERT_TRUE(fox->gotIt);
    // From now on it only chases: it no longer turns at obstacles.
    const float patrol = fox->velocity;
    for (int i = 0; i < 30 && glm::distance(fox->gameObject().position(), rabbit.position()) > 1.1f; ++i)
        run(line("wait", 0.1));
    EXPECT_LT(glm::distance(fox->gameObject().position(), rabbit.position()), 1.1f);
    // A turn at an obstacle would have flipped the sign, so an equal value shows that the patrol
    // logic stayed out of the chase.
    EXPECT_EQ(fox->velocity, patrol);
    EXPECT_TRUE(fox->gameObject().live()) << "a touch from the side does nothing";
    EXPECT_TRUE(object("fox/calm").activeSelf()) << "the rabbit faces it";

    // Throws the rabbit upward, so that it meets the fox from above and not from the side as
    // before.
    run(line("call", "Rigidbody2D.AddImpulse", 0, 5));
    // The reference gives null once the fox is destroyed, where a plain pointer would dangle.
    qe::ObjRef foxRef = &fox->gameObject();
    // -1 stands for not seen yet. Both are frame numbers of the loop below, which steps one frame
    // at a time so that their difference can be checked to within two frames.
    int defeatedAt = -1, goneAt = -1;
    float highest = rabbit.position().y;
    for (int i = 0; i < 120 && goneAt < 0; ++i) {
        d.engine().step(quenlory::Driver::kFrame);
        if (qe::GameObject* f = foxRef.get()) {
            if (defeatedAt < 0 && f->tag == "neutralized") defeatedAt = i;
        } else {
            goneAt = i;
        }
        highest = std::max(highest, rabbit.position().y);
    }
    // Without a defeat on record the difference below would mean nothing, so the test ends here.
    ASSERT_GE(defeatedAt, 0);
    EXPECT_NEAR(goneAt - defeatedAt, 30, 2) << "gone half a second after";
    EXPECT_GT(highest, 1.2f);
    run(line("wait", 1.5));
    EXPECT_NEAR(rabbit.position().y, 0.4f, 0.05f) << "and lands again";
}

TEST_F(TrialScenes, ThePlayerEnteringTheFoxsTriggerEndsItWithoutTheDroppedItem) {
    open("trial_side_view");
    auto* fox = world().findComponent<new_enemy>();
    ASSERT_NE(fox, nullptr);
    fox->gameObject().get<qe::Collider2D>()->isTrigger = true;
    // A trigger is not held up by the ground, so with gravity the fox would fall away before the
    // two meet.
    fox->gameObject().get<qe::Rigidbody2D>()->gravityScale = 0;
    fox->gameObject().setActive(false);  // the body is made again as a floating trigger
    fox->gameObject().setActive(true);
    qe::GameObject& rabbit = object("rabbit");
    // Beside the rabbit at the same height, so they meet from the side and not from above.
    fox->gameObject().setPosition(rabbit.position() + qe::Vec3(1.2f, 0, 0));
    qe::ObjRef foxRef = &fox->gameObject();
    run(line("wait", 1));
    EXPECT_EQ(foxRef.get(), nullptr);
    EXPECT_EQ(countNamed("apple"), 0);
    EXPECT_GE(countNamed("puff"), 1);
}

TEST_F(TrialScenes, TheDragCameraTurnsOnAfterTheDragAndTheDriftCameraFollowsThePointer) {
    open("trial_cameras");
    auto* drag = world().findComponent<CameraMouseDrag>();
    ASSERT_NE(drag, nullptr);
    const float yaw = drag->rotationYAxis;
    run(line("drag", 400, 360, 700, 360));
    const float released = drag->rotationYAxis;
    // The yaw is read right at the end of the drag; the growth after it, checked below, can come
    // only from the speed that is left over.
    EXPECT_GT(released, yaw + 5);
    run(line("wait", 0.5));
    EXPECT_GT(drag->rotationYAxis, released + 5) << "it keeps turning a moment";
    run(line("wait", 3));
    EXPECT_NEAR(drag->velocityX, 0, 0.01f);
    const qe::Vec3 centre = object("centre").position();
    // However far the camera has turned, it stays on a sphere of radius distance around the
    // centre.
    EXPECT_NEAR(glm::distance(drag->gameObject().position(), centre), drag->distance, 1e-3f);
    EXPECT_EQ(CameraMouseDrag::ClampAngle(400, -20, 80), 0);
    EXPECT_EQ(CameraMouseDrag::ClampAngle(-30, -20, 80), -20);

    // Without its target it stays where it is.
    drag->target = {};
    const qe::Vec3 at = drag->gameObject().position();
    run(line("drag", 400, 360, 700, 300));
    EXPECT_EQ(drag->gameObject().position(), at);

    run(line("show", "Camera", false));
    run(line("show", "driftCamera", true));
    auto* drift = world().findComponent<CameraMouseRotate>();
    ASSERT_NE(drift, nullptr);
    qe::GameObject& cam = drift->gameObject();
    const qe::Vec3 p0 = cam.position();
    run(line("wait", 1));
    EXPECT_TRUE(drift->mLeft);
    // The way moved, projected on the camera's own right axis: a negative value is a move to the
    // left as the camera sees it.
    EXPECT_LT(glm::dot(cam.position() - p0, cam.right()), 0) << "drifts left from the first frame";
    // Above 0.999 the centre lies within about 2.6 degrees of the middle of the view, so the
    // camera keeps looking at it while drifting.
    EXPECT_GT(glm::dot(cam.forward(), glm::normalize(centre - cam.position())), 0.999f);
    // The first point gives a known place to start from, wherever the pointer was before. The
    // second is then surely a move of 100 to the left, and that clears mLeft.
    run(line("point", 600, 300));
    run(line("point", 500, 300));
    EXPECT_FALSE(drift->mLeft);
}

TEST_F(TrialScenes, TheFollowCameraKeepsToThePlayerAndWaitsWhileThereIsNone) {
    open("trial_side_view");
    auto* follow = world().findComponent<followCamera>();
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->orthoSize, 3);
    qe::GameObject& cam = follow->gameObject();
    qe::GameObject& rabbit = object("rabbit");
    run(line("wait", 0.2));
    // Only x follows the rabbit; height and depth stay at their fixed values.
    EXPECT_NEAR(cam.position().x, rabbit.position().x + follow->horizontalOffset, 1e-3f);
    EXPECT_EQ(cam.position().y, follow->minimunHeight);
    EXPECT_EQ(cam.position().z, followCamera::kDepth);

    // Three steps leave the camera without a player: the tag changes, the world's index is told of
    // it, and the reference already held is cleared. With any one left out, the camera could still
    // have the rabbit to follow.
    rabbit.tag = "visitor";
    world().indexTag(rabbit);
    follow->player = {};
    const qe::Vec3 at = cam.position();
    // A camera still following would move 3 to the right with it.
    rabbit.setPosition(rabbit.position() + qe::Vec3(3, 0, 0));
    run(line("wait", 0.2));
    EXPECT_EQ(cam.position(), at);
}

}  // namespace
