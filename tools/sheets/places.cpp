// Camera-place sheets: the nine places of the building list, pictured by day
// and by night with every area open and the crops growing, from the angles
// and distance the camera glides to. The sheets tool calls placeSheets().
#include <cstdio>
#include <string>
#include <vector>

#include "platform/render/island.h"
#include "platform/render/renderer.h"
#include "platform/services/engine.h"

namespace quenlory::sheets {

namespace {

struct Place {
    const char* tag;
    float yaw, pitch;
};
// Yaw and pitch as the building list sets them from the camera's start angles (0, 28).
constexpr Place kPlaces[] = {{"farm", 0, 28},       {"wood", 60, 23.5f},   {"mine", 0, 23.5f},
                             {"lake", 0, 23.5f},    {"cave", 0, 23.5f},    {"battle", 90, 23.5f},
                             {"green", 170, 23.5f}, {"buildFarm2", 0, 28}, {"buildFarm3", 0, 28}};
constexpr float kPresetDistance = 20, kTargetHeight = 1;
const char* const kMaps[][2] = {{"animal_main_day_new", "day"}, {"animal_main_night_new_0823", "night"}};

// Farm 1 ripe, farm 2 half grown, farm 3 just planted: all the stages in one picture.
void showCrops(qe::World& world) {
    const int shown[] = {4, 3, 1};
    for (int plot = 1; plot <= 3; ++plot) {
        qe::GameObject* steps = world.find("buildings/farm_" + std::to_string(plot) + "/farmStep");
        if (!steps) continue;
        for (int s = 1; s <= 4; ++s)
            if (qe::GameObject* stage = steps->child("stage_" + std::to_string(s)))
                stage->setActive(s <= shown[plot - 1]);
    }
}

}  // namespace

// Writes place-<n>-<tag>-<day|night>.png into `folder` and prints each picture's
// triangles and draw calls. Returns the number of pictures that could not be made.
int placeSheets(const std::string& folder) {
    int failures = 0;
    for (const auto& map : kMaps) {
        qe::Engine engine(qe::EngineOptions{});
        qe::World& world = engine.world();
        world.loadScene("animal_main_ui");
        world.loadScene(map[0]);
        if (qe::GameObject* m = world.find("Map"))
            for (const char* part : {"IndianMap", "MineMap", "GreenMap"})
                if (qe::GameObject* p = m->child(part)) p->setActive(true);
        showCrops(world);
        qe::GameObject* camera = world.find("Camera/RTSCamera");
        if (!camera) return static_cast<int>(std::size(kPlaces)) * 2;
        // The picture is posed by hand: the camera's own controllers stay out of it.
        for (const auto& c : camera->components())
            if (c->typeName() != "CameraView") c->setEnabled(false);
        // Past the field's white fade-in, which lasts a second.
        for (int i = 0; i < 75; ++i) world.step(1.0f / 60);
        // The places are pictured without the screen over them.
        if (qe::GameObject* canvas = world.find("Canvas")) canvas->setActive(false);
        int index = 1;
        for (const Place& place : kPlaces) {
            qe::GameObject* subject = world.findWithTag(place.tag);
            std::string file =
                folder + "/place-" + std::to_string(index++) + "-" + place.tag + "-" + map[1] + ".png";
            if (!subject) {
                std::fprintf(stderr, "%s: no place tagged %s\n", file.c_str(), place.tag);
                ++failures;
                continue;
            }
            qe::gfx::PlaceView view{subject->position(), place.yaw, place.pitch, kPresetDistance};
            camera->setPosition(view.eye(kTargetHeight));
            camera->setEuler({place.pitch, place.yaw, 0});
            if (!engine.screenshot(file)) {
                ++failures;
                continue;
            }
            qe::gfx::FrameStats s = engine.renderer().stats();
            std::printf("%s  %d triangles, %d draw calls\n", file.c_str(), s.triangles, s.drawCalls);
        }
    }
    return failures;
}

}  // namespace quenlory::sheets
