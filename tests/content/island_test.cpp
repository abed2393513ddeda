// The island as the field uses it: every spot, place, tag and map part the
// animals and the camera look up exists on both maps; animals can walk from
// the home meadow to every spot they are sent to; the races have the lengths
// they are meant to; the camera places see their subjects; hiding spots hide.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "field/camera_controller.h"
#include "platform/navigation/nav_components.h"
#include "platform/physics/physics_components.h"
#include "platform/render/island.h"
#include "platform/render/scene_render.h"
#include "platform/scene/scene_files.h"
#include "platform/services/engine.h"

namespace {

using namespace qe;

constexpr float kRunSpeed = 2;
constexpr float kTargetHeight = 1;  // the orbit camera looks this far above its target
const char* const kMaps[] = {"animal_main_day_new", "animal_main_night_new_0823"};

// The screen scene with one map, as the game runs them.
struct Field {
    Engine engine{EngineOptions{}};
    explicit Field(const std::string& map) {
        engine.world().loadScene("animal_main_ui");
        engine.world().loadScene(map);
        // The tests look things up only after this first step. mesh() and island() dereference
        // what they find unchecked, so a map has to bring both a navigation mesh and an island
        // ground.
        engine.world().step(1.0f / 60);
    }
    World& world() { return engine.world(); }
    GameObject* spot(const std::string& path) { return world().find(path); }
    const nav::NavMesh& mesh() { return *NavigationSystem::current()->mesh(); }
    const gfx::Island& island() { return *world().findComponent<IslandGround>()->island(); }
};

std::string numbered(const std::string& stem, int n) {
    return stem + std::to_string(n);
}

// What the field sends animals to, with how near counts as arrived.
struct Goal {
    std::string path;
    float arrival;
};
std::vector<Goal> goals() {
    std::vector<Goal> g = {
        {"Position/foodposition", 3},
        {"Position/homeRestPosition", 3},
        {"Position/lakeRestPosition", 3},
        {"Position/indianRestPosition", 3},
        {"Position/ranchRestPosition", 3},
        {"Position/indianlakeposition", 3},
        {"Position/indianflowerposition", 3},
        {"Position/mineposition", 3},
        {"Position/ranchLakePosition", 3},
        {"Position/basicposition", 1.5f},
        {"Position/startPosition", 1},
        {"Position/battlePosition", 0.5f},
        {"Position/battleStartPosition_1", 0.3f},
        {"Position/battleStartPosition_2", 0.3f},
        {"Position/F_battlePosition", 0.5f},
        {"Position/F_battleStartPosition_1", 0.3f},
        {"Position/F_battleStartPosition_2", 0.3f},
        {"fruitObject/eatPosition", 2},
        {"racepoint/racePoint_1", 1},
        {"racepoint/racePoint_1_2", 1},
        {"racepoint/racePoint_1_3", 1},
        {"racepoint/racePoint_2", 2},
        {"racepoint/racePoint_9", 1},
    };
    for (int k = 1; k <= 29; ++k) g.push_back({numbered("wayPoint/waypoint_", k), 1.5f});
    for (int k = 1; k <= 20; ++k) g.push_back({numbered("shadowpoint/shadowPoint_", k), 0.5f});
    // Points 3 to 8 come in three variants each, 18 goals in all, such as racePoint_3,
    // racePoint_3_2 and racePoint_3_3; points 1, 2 and 9 stand in the list above with their own
    // arrival distances.
    for (int k = 3; k <= 8; ++k)
        for (const char* variant : {"", "_2", "_3"})
            g.push_back({numbered("racepoint/racePoint_", k) + variant, 2});
    return g;
}

TEST(IslandSpots, EverySpotTagAndMapPartIsThereOnBothMaps) {
    const std::vector<std::string> elsewhere = {"Position/alreadyposition_2",
                                                "Position/disableposition",
                                                "animalArea",
                                                "fruitObject/startPoint",
                                                "Boat_1",
                                                "lakeProduct",
                                                "lakeProduct/box"};
    const std::vector<std::string> tags = {
        "farm",      "wood",       "mine",       "lake",       "cave",       "battle",
        "green",     "buildHome",  "buildFarm1", "buildFarm2", "buildFarm3", "buildIndian",
        "buildMine", "buildRanch", "ground",     "box",        "boat"};
    for (const char* map : kMaps) {
        SCOPED_TRACE(map);
        Field f(map);
        for (const Goal& g : goals()) EXPECT_NE(f.spot(g.path), nullptr) << g.path;
        for (const std::string& p : elsewhere) {
            // A path with a slash is looked up in two parts, the first from the world and the rest
            // as a child of it: fruitObject/startPoint becomes fruitObject and then startPoint. A
            // missing parent leaves o null and fails below like a missing child.
            size_t slash = p.find('/');
            GameObject* o = slash == std::string::npos ? f.spot(p) : f.spot(p.substr(0, slash));
            if (o && slash != std::string::npos) o = o->child(p.substr(slash + 1));  // may be hidden
            EXPECT_NE(o, nullptr) << p;
        }
        for (const std::string& t : tags) EXPECT_NE(f.world().findWithTag(t), nullptr) << "tag " << t;
        GameObject* mapObject = f.spot("Map");
        ASSERT_NE(mapObject, nullptr);
        for (const char* part : {"IndianMap", "MineMap", "GreenMap"})
            EXPECT_NE(mapObject->child(part), nullptr) << part;
        // A controlled animal refuses taps on "ground": only the fruit's landing patch may carry it.
        for (GameObject* g : f.world().findAllWithTag("ground"))
            EXPECT_EQ(g->parent(), f.spot("fruitObject")) << g->name;
        // Every building a tap opens has something to hit.
        for (const char* b : {"buildHome", "buildFarm1", "buildFarm2", "buildFarm3", "buildIndian",
                              "buildMine", "buildRanch"})
            EXPECT_NE(f.world().findWithTag(b)->get<Collider>(), nullptr) << b;
    }
}

TEST(IslandSpots, AnimalsReachEverySpotFromTheMeadowOnBothMaps) {
    for (const char* map : kMaps) {
        SCOPED_TRACE(map);
        Field f(map);
        Vec3 home = f.spot("Position/basicposition")->position();
        for (const Goal& g : goals()) {
            GameObject* o = f.spot(g.path);
            ASSERT_NE(o, nullptr) << g.path;
            nav::Path p = f.mesh().findPath(home, o->position());
            ASSERT_EQ(p.status, nav::PathStatus::Complete) << g.path;
            // A complete path is not enough: its last corner is where the walk ends, and that may
            // lie beside the spot when the spot is not on the mesh. A battle start post allows
            // less than 0.3 m, a rest position less than 3.
            EXPECT_LT(glm::distance(p.corners.back(), o->position()), g.arrival) << g.path;
        }
        // Warped, not walked: a mesh point must lie close by, out of the way.
        for (const char* hidden : {"Position/alreadyposition_2", "Position/disableposition"}) {
            auto near = f.mesh().nearestPointAnywhere(f.spot(hidden)->position());
            ASSERT_TRUE(near.has_value()) << hidden;
            EXPECT_LT(glm::distance(*near, f.spot(hidden)->position()), 1.5f) << hidden;
        }
    }
}

TEST(IslandSpots, BattlePostsStandAboutTwoAndAHalfFromTheRing) {
    Field f(kMaps[0]);
    for (const char* prefix : {"Position/", "Position/F_"}) {
        Vec3 centre = f.spot(std::string(prefix) + "battlePosition")->position();
        for (const char* post : {"battleStartPosition_1", "battleStartPosition_2"}) {
            float d = glm::distance(f.spot(std::string(prefix) + post)->position(), centre);
            EXPECT_NEAR(d, 2.5f, 0.3f) << prefix << post;
        }
    }
}

// Running time of a course along the mesh, as a runner at the usual speed takes it.
float courseSeconds(Field& f, const std::vector<int>& points) {
    float metres = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        Vec3 a = f.spot(numbered("racepoint/racePoint_", points[i]))->position();
        Vec3 b = f.spot(numbered("racepoint/racePoint_", points[i + 1]))->position();
        nav::Path p = f.mesh().findPath(a, b);
        // GoogleTest's ASSERT macros cannot be used in a function that returns a value, so a
        // broken leg is reported here and the sum goes on.
        EXPECT_EQ(p.status, nav::PathStatus::Complete) << points[i] << " to " << points[i + 1];
        metres += p.length();
    }
    return metres / kRunSpeed;
}

TEST(IslandSpots, ShortRaceTakesAboutTwentySecondsAndLongOneAboutFifty) {
    Field f(kMaps[0]);
    // The short course goes straight from point 3 to point 8, the long one through 4 to 7. At 2
    // m/s, 17 to 23 s means 34 to 46 m, and 44 to 56 s means 88 to 112 m.
    EXPECT_NEAR(courseSeconds(f, {1, 2, 3, 8, 9}), 20, 3);
    EXPECT_NEAR(courseSeconds(f, {1, 2, 3, 4, 5, 6, 7, 8, 9}), 50, 6);
}

// The things drawn on the field, as the boxes round their models, for lines of sight.
struct Prop {
    gfx::Bounds box;  // in the model's own space
    // Takes a world point into the model's own space, where the box is aligned with the axes, so a
    // turned prop is tested against its real box and not a larger one round it.
    Mat4 toLocal;
    Vec3 centre;
    GameObject* object;
};
// The list is a snapshot: boxes and matrices are copied, so map parts have to be switched on
// before the call, and an object moved later is still tested at its old place. The library can go
// at the end, since nothing in the list points into it.
std::vector<Prop> props(Field& f) {
    ModelLibrary models(QUENLORY_ASSET_DIR "/models");
    std::vector<Prop> out;
    for (MeshModel* m : f.world().findComponents<MeshModel>()) {
        gfx::Bounds b = models.get(m->model, nullptr).asset.bounds();
        const Mat4& to = m->gameObject().localToWorld();
        out.push_back({b, glm::inverse(to), Vec3(to * Vec4(b.center(), 1)), &m->gameObject()});
    }
    return out;
}
bool segmentHitsBox(const Prop& p, Vec3 from, Vec3 to) {
    Vec3 a = Vec3(p.toLocal * Vec4(from, 1)), b = Vec3(p.toLocal * Vec4(to, 1));
    // enter and leave are fractions of the way from a to b, narrowed axis by axis to the stretch
    // inside the box. Going from x 0 to 10 past a box from 2 to 4 gives 0.2 to 0.4; if z is inside
    // from 0.5 to 0.7, enter ends at 0.5 and leave at 0.4, a miss. Starting at 0 and 1 leaves out
    // boxes beyond either end, while a segment wholly inside counts as a hit.
    float enter = 0, leave = 1;
    for (int axis = 0; axis < 3; ++axis) {
        float d = b[axis] - a[axis];
        // Along this axis the segment hardly moves: it is between the two faces all the way or not
        // at all, and the division below would be by almost zero.
        if (std::fabs(d) < 1e-6f) {
            if (a[axis] < p.box.min[axis] || a[axis] > p.box.max[axis]) return false;
            continue;
        }
        float t0 = (p.box.min[axis] - a[axis]) / d, t1 = (p.box.max[axis] - a[axis]) / d;
        // When d is negative, t0 belongs to the face reached last and t1 to the one reached first,
        // so min and max sort them.
        enter = std::max(enter, std::min(t0, t1));
        leave = std::min(leave, std::max(t0, t1));
    }
    return enter <= leave;
}
// The first prop in the way, leaving out those within ignoreRadius of a point on the ground plan.
const Prop* propInTheWay(const std::vector<Prop>& all, Vec3 from, Vec3 to, Vec3 ignoreNear,
                         float ignoreRadius) {
    for (const Prop& p : all) {
        // Height plays no part here, and a radius of 0 leaves nothing out, because no distance is
        // below 0.
        if (glm::distance(Vec2(p.centre.x, p.centre.z), Vec2(ignoreNear.x, ignoreNear.z)) < ignoreRadius)
            continue;
        if (segmentHitsBox(p, from, to)) return &p;
    }
    return nullptr;
}

TEST(IslandSpots, CameraPlacesSeeTheirSubjectUnobstructed) {
    // The building list's places: tag, yaw and pitch from the camera's start angles (0, 28).
    struct Place {
        const char* tag;
        float yaw, pitch;
    };
    const Place places[] = {{"farm", 0, 28},       {"wood", 60, 23.5f},   {"mine", 0, 23.5f},
                            {"lake", 0, 23.5f},    {"cave", 0, 23.5f},    {"battle", 90, 23.5f},
                            {"green", 170, 23.5f}, {"buildFarm2", 0, 28}, {"buildFarm3", 0, 28}};
    constexpr float kPresetDistance = 20, kSubjectSize = 3;
    for (const char* map : kMaps) {
        SCOPED_TRACE(map);
        Field f(map);
        for (GameObject* part : {f.spot("Map")->child("IndianMap"), f.spot("Map")->child("MineMap"),
                                 f.spot("Map")->child("GreenMap")})
            part->setActive(true);  // the busiest island: every area open
        std::vector<Prop> drawn = props(f);
        for (const Place& p : places) {
            GameObject* subject = f.world().findWithTag(p.tag);
            ASSERT_NE(subject, nullptr) << p.tag;
            Vec3 target = subject->position() + Vec3(0, kTargetHeight, 0);
            Vec3 eye =
                gfx::PlaceView{subject->position(), p.yaw, p.pitch, kPresetDistance}.eye(kTargetHeight);
            EXPECT_TRUE(f.island().lineOfSight(eye, target)) << p.tag;
            // The subject's own model, and anything else centred within 3 m of it, is left out, as
            // it would otherwise block the line to itself.
            const Prop* inTheWay = propInTheWay(drawn, eye, target, subject->position(), kSubjectSize);
            EXPECT_EQ(inTheWay, nullptr) << p.tag << " is hidden by " << inTheWay->object->name;
            Vec3 dir = glm::normalize(target - eye);
            auto hit = PhysicsSystem::current()->raycast(eye, dir, glm::distance(eye, target));
            // No hit is fine, as the target lies above the subject's position and may be clear of
            // its collider. The ray stops at the target, so what stands beyond does not count.
            if (hit) {
                EXPECT_EQ(hit->object, subject) << p.tag << " sees " << hit->object->name;
            }
        }
    }
}

// The race's camera, close behind the player's runner at the start, sees all three
// lanes between the start arch's two posts, not past a post standing before it.
TEST(IslandSpots, TheRaceCameraSeesTheStartBetweenTheArchPosts) {
    constexpr float kRaceDistance = 9, kPostAcross = 2.4f, kClearance = 0.5f;
    for (const char* map : kMaps) {
        SCOPED_TRACE(map);
        Field f(map);
        auto* camera = f.world().findComponent<cameraControllerManager>();
        GameObject* arch = f.spot("Map/home/race_start");
        ASSERT_TRUE(camera && arch);
        // The camera's x and y are read below as the yaw and pitch of the race start view, so this
        // call has to come first.
        camera->faceRaceStart();
        const Vec3 start = f.spot("racepoint/racePoint_1")->position();
        const Mat4 toArch = glm::inverse(arch->localToWorld());
        auto across = [&](Vec3 p) {
            // In the arch's own space the posts stand at x = -2.4 and 2.4 with z = 0, however the
            // arch is turned on the map; height is dropped.
            const Vec3 local = Vec3(toArch * Vec4(p, 1));
            return Vec2(local.x, local.z);
        };
        const Vec2 eye =
            across(gfx::PlaceView{start, camera->x, camera->y, kRaceDistance}.eye(kTargetHeight));
        for (const char* lane :
             {"racepoint/racePoint_1", "racepoint/racePoint_1_2", "racepoint/racePoint_1_3"}) {
            const Vec2 runner = across(f.spot(lane)->position());
            for (float side : {-1.0f, 1.0f}) {
                const Vec2 post{side * kPostAcross, 0};
                const Vec2 line = runner - eye;
                // t marks the point of the line of sight nearest the post, held between the eye at
                // 0 and the runner at 1. With the eye at (0, -9), a runner at (1, 3) and the post
                // at (2.4, 0), t is 110.4 / 145 = 0.76, the nearest point is (0.76, 0.14) and the
                // distance about 1.64, well above 0.5.
                const float t = std::clamp(glm::dot(post - eye, line) / glm::dot(line, line), 0.0f, 1.0f);
                EXPECT_GT(glm::distance(post, eye + t * line), kClearance) << lane << " behind a post";
            }
        }
    }
}

TEST(IslandSpots, HidingAnimalsArePartlyCoveredAndVisibleFromSomeAngle) {
    constexpr float kAnimalMiddle = 0.35f, kViewDistance = 15, kPitch = 23.5f, kCoverReach = 1.5f;
    Field f(kMaps[0]);
    for (GameObject* part : {f.spot("Map")->child("IndianMap"), f.spot("Map")->child("MineMap")})
        part->setActive(true);
    std::vector<Prop> drawn = props(f);
    // Other props do not count as cover, so a building in the way still leaves the spot seen from
    // that side.
    std::vector<Prop> covers;
    for (const Prop& p : drawn)
        if (p.object->name.starts_with("hideaway")) covers.push_back(p);
    for (int k = 1; k <= 20; ++k) {
        Vec3 at = f.spot(numbered("shadowpoint/shadowPoint_", k))->position() + Vec3(0, kAnimalMiddle, 0);
        bool covered = false, seen = false;
        for (int yaw = 0; yaw < 360; yaw += 30) {
            Vec3 eye = gfx::PlaceView{at, static_cast<float>(yaw), kPitch, kViewDistance}.eye(0);
            // The radius of 0 keeps the cover right beside the spot in the test. Each of the 12
            // directions sets covered or seen, and both must be set by the end, so anything from 1
            // to 11 hidden directions passes.
            bool hidden = propInTheWay(covers, eye, at, at, 0) || !f.island().lineOfSight(eye, at);
            (hidden ? covered : seen) = true;
            // Only the cover beside the spot may do the hiding, not something across the field.
            if (hidden) {
                bool near = false;
                // The distance goes from the centre of the cover's box to the animal's middle,
                // height included. A spot hidden by the ground alone, with no cover within 1.5 m,
                // fails here too.
                for (const Prop& c : covers) near |= glm::distance(c.centre, at) < kCoverReach;
                EXPECT_TRUE(near) << "hiding spot " << k;
            }
        }
        EXPECT_TRUE(covered) << "hiding spot " << k << " has no cover";
        EXPECT_TRUE(seen) << "hiding spot " << k << " cannot be seen from anywhere";
    }
}

}  // namespace
