// The home view as the game opens on it: the day map, the camera on the
// meadow at the distance the intro ends at, and a herd of every species
// standing, walking and eating on the meadow and around it. Shared by the
// drawing benchmark and the frame budget test.
#pragma once

#include <yaml-cpp/yaml.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/animation/animator_component.h"
#include "platform/render/island.h"
#include "platform/render/scene_render.h"
#include "platform/services/engine.h"
#include "platform/services/paths.h"

namespace quenlory::home {

inline constexpr int kHerd = 100;  // the most the field holds
inline constexpr float kHomeDistance = 15, kHomePitch = 28, kTargetHeight = 1;
inline constexpr float kHerdRadius = 14;  // the meadow and a ring of grass round it
inline constexpr float kGoldenAngle = 137.508f;

// Model and controller of each species, in the order of the species list.
inline std::vector<std::pair<std::string, std::string>> species() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& entry : YAML::LoadFile(qe::assetRoot().string() + "/animations/animals/species.yaml"))
        out.emplace_back("animals/" + entry.first.as<std::string>(),
                         "animals/" + entry.second.as<std::string>());
    return out;
}

// Loads the day map with the camera posed on the meadow and `animals` animals on the grass.
inline void poseHomeView(qe::Engine& engine, int animals) {
    qe::World& world = engine.world();
    world.loadScene("animal_main_ui");
    world.loadScene("animal_main_day_new");
    qe::GameObject* camera = world.find("Camera/RTSCamera");
    if (!camera) return;
    // Posed by hand: the camera's own controllers stay out of it.
    for (const auto& c : camera->components())
        if (c->typeName() != "CameraView") c->setEnabled(false);
    const qe::gfx::Island* island = nullptr;
    if (auto* ground = world.findComponent<qe::IslandGround>()) island = ground->island();
    qe::Vec2 meadow = island ? island->layout().meadow : qe::Vec2(0);
    float groundAt = island ? island->height(meadow.x, meadow.y) : 0;
    qe::gfx::PlaceView view{{meadow.x, groundAt, meadow.y}, 0, kHomePitch, kHomeDistance};
    camera->setPosition(view.eye(kTargetHeight));
    camera->setEuler({kHomePitch, 0, 0});

    const auto kinds = species();
    const char* const states[] = {"stand", "move", "eat"};
    for (int i = 0; i < animals && !kinds.empty(); ++i) {
        // A sunflower spiral spreads them evenly without a grid's rows.
        float radius = kHerdRadius * std::sqrt((float(i) + 0.5f) / float(animals));
        float angle = glm::radians(kGoldenAngle * float(i));
        qe::Vec3 at{meadow.x + radius * std::cos(angle), 0, meadow.y + radius * std::sin(angle)};
        if (island) at.y = island->height(at.x, at.z);
        qe::GameObject* o = world.create("herd_" + std::to_string(i));
        o->setPosition(at);
        o->setEuler({0, float(i * 47 % 360), 0});
        const auto& [model, controller] = kinds[size_t(i) % kinds.size()];
        auto* mesh = o->add<qe::MeshModel>();
        mesh->model = model;
        mesh->contactShadow = 0.5f;
        auto* animator = o->add<qe::Animator>();
        animator->controller = controller;
        animator->Awake();
        animator->Play(states[i % 3]);
    }
}

}  // namespace quenlory::home
