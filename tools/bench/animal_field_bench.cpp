/*
 * Builds a flat field with a navigation mesh, animal data, named places and waypoints, puts a
 * hundred animals on it and times whole engine steps. The shared data and places are made before
 * the animals, whose move managers are each given an agent and a request bubble. The steps run
 * before timing let the animals leave their starting state.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "field/animal/move_manager.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/services/engine.h"
#include "state/data_manager.h"
#include "state/global_data.h"

namespace {

constexpr int kFieldAnimals = 100;  // the most the field holds
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 600;  // ten seconds, so that walks, requests and meals are under way

// One frame of the field with every animal living its day: the drivers, their
// state machines and the agents that move them (no drawing).
void BM_FieldFrameWithAHundredAnimals(benchmark::State& state) {
    qe::Engine engine(qe::EngineOptions{});
    qe::World& w = engine.world();
    w.createScene("field");
    qe::nav::TriangleSoup soup;
    soup.addQuad({-40, -40}, {40, 40}, 0);
    engine.navigation().setMesh(std::make_unique<qe::nav::NavMesh>(qe::nav::NavMesh::build(soup)));
    auto* data = w.create("dataManager")->add<DataManager>();
    auto table = std::make_shared<animalData>();
    table->sheets.resize(1);
    // The animals below use ids 0 to 21, so each finds a row among these 33.
    for (int id = 0; id < 33; ++id) {
        animalData::Param p;
        p.maxFaith = 1000;
        p.requestTime = 5;
        p.eatAmount = 5;
        p.maxReward_acorn = 10;
        p.remainTime = 600;
        table->sheets[0].list.push_back(p);
    }
    data->entityAnimal = table;
    globalData::Instance().farmFood_Remain_1 = 1e9;
    qe::GameObject* position = w.create("Position");
    for (const char* name : {"foodposition", "basicposition", "startPosition", "alreadyposition_2",
                             "homeRestPosition", "indianlakeposition"})
        w.create(name, position)->setPosition({10, 0, 10});
    qe::GameObject* ways = w.create("wayPoint");
    // Names count from 1 to kWayPointCount inclusive. The remainders 7 and 5 share no factor, so
    // 35 waypoints pass before a spot repeats; number 8 stands at x -20, z 15.
    for (int k = 1; k <= moveManager::kWayPointCount; ++k)
        w.create("waypoint_" + std::to_string(k), ways)
            ->setPosition({-30.0f + (k % 7) * 10.0f, 0, -30.0f + (k % 5) * 15.0f});
    for (int i = 0; i < kFieldAnimals; ++i) {
        qe::GameObject* o = w.create("animal");
        const int column = i % 10, row = i / 10;  // ten to a row
        // The grid runs from -30 to 24 on both axes, inside the 80 by 80 ground; animal 37 starts
        // at x 12, z -12.
        o->setPosition({-30.0f + float(column) * 6.0f, 0, -30.0f + float(row) * 6.0f});
        auto* agent = o->add<qe::NavAgent>();
        qe::GameObject* bubble = w.create("request", o);
        for (const char* c : {"food1", "food2", "food3", "sick"}) w.create(c, bubble)->setActive(false);
        bubble->setActive(false);
        auto* m = o->add<moveManager>();
        m->agent = agent;
        m->requestObj = bubble;
        // Ids repeat after 22 animals, while animal_Unum stays different for each one.
        m->animal_id = i % 22;
        m->animal_Unum = i + 1;
        m->statusType = i % 3;
        m->remainTime = 600;
    }
    for (int i = 0; i < kWarmUpFrames; ++i) engine.step(kFrame);
    for ([[maybe_unused]] auto _ : state) engine.step(kFrame);
}
BENCHMARK(BM_FieldFrameWithAHundredAnimals)->Unit(benchmark::kMicrosecond);

}  // namespace
