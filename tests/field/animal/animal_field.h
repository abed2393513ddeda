// A small flat island for the animals' tests: a navigation mesh, the named
// spots, the save keeper with a species table, the event feed, and animals
// made the way the field controller makes them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "screen/event_feed.h"
#include "field/animal/move_manager.h"
#include "field/animal/screen_calls.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/services/engine.h"
#include "state/data_manager.h"
#include "state/global_data.h"
#include "state/prefs.h"
#include "steps.h"

namespace animal_test {

// The fixed length of one step. Tests turn seconds into frames by dividing by it, so 20 seconds
// come to about 600 steps whatever the machine's speed.
inline constexpr float kFrame = 1.0f / 30.0f;
inline constexpr int kEatAmount = 5;
inline constexpr int kMaxFaith = 10;
inline constexpr float kRequestTime = 1;
inline constexpr float kStay = 1000;
inline constexpr int kAcornScale = 10;

// Test fixtures inherit from this next to the gtest base, so each test gets a new engine and
// world. The play state and the screen hooks are process-wide, though: g and screen are only
// references to them, which is why they are reset here instead of being trusted to start empty.
class Field {
  public:
    Field() : engine(qe::EngineOptions{}) {
        clearPrefs();
        qe::World& w = engine.world();
        w.createScene("field");
        qe::nav::TriangleSoup soup;
        // The walkable ground is 60 by 60 units at height 0. Spots must lie inside it to be
        // reachable; those placed below keep within 25 units of the centre on both axes.
        soup.addQuad({-30, -30}, {30, 30}, 0);
        engine.navigation().setMesh(std::make_unique<qe::nav::NavMesh>(qe::nav::NavMesh::build(soup)));

        data = w.create("dataManager")->add<DataManager>();
        auto table = std::make_shared<animalData>();
        table->sheets.resize(1);
        // Rows are stored so that the index equals the id, for species 0 to 32. All share the same
        // scale, meal and stay, so a test may pick a species without changing these numbers.
        for (int id = 0; id < 33; ++id) {
            animalData::Param p;
            p.id = id;
            p.maxFaith = kMaxFaith;
            p.requestTime = kRequestTime;
            p.eatAmount = kEatAmount;
            p.maxReward_acorn = kAcornScale;
            p.remainTime = kStay;
            table->sheets[0].list.push_back(p);
        }
        data->entityAnimal = table;
        feed = w.create("eventPop")->add<eventPopManager>();
        // A bare row, enough to read what each row reports.
        qe::GameObject* row = w.create("feedRow");
        // lastFeedCode reads this component from the newest row, so the template must carry it.
        row->add<eventPopUI>();
        row->setActive(false);
        feed->m_template = row;

        qe::GameObject* position = w.create("Position");
        auto place = [&](qe::GameObject* parent, const std::string& name, qe::Vec3 at) {
            qe::GameObject* o = w.create(name, parent);
            o->setPosition(at);
            return o;
        };
        place(position, "foodposition", {10, 0, 10});
        place(position, "basicposition", {0, 0, 0});
        place(position, "startPosition", {-20, 0, -20});
        place(position, "alreadyposition_2", {-25, 0, 25});
        place(position, "homeRestPosition", {15, 0, -15});
        place(position, "indianlakeposition", {-10, 0, 10});
        place(position, "mineposition", {-15, 0, 0});
        qe::GameObject* ways = w.create("wayPoint");
        // Names count from 1 up to and including kWayPointCount. The remainders by 7 and 5 spread
        // the points on a grid: waypoint_1 lies at (-8, 0, -4), waypoint_7 at (-12, 0, 0), and a
        // position repeats only after 35 points.
        for (int k = 1; k <= moveManager::kWayPointCount; ++k)
            place(ways, "waypoint_" + std::to_string(k),
                  {-12.0f + (k % 7) * 4.0f, 0, -8.0f + (k % 5) * 4.0f});

        resetPlayState();
        screen = AnimalScreenCalls{};
    }
    ~Field() {
        // Hooks often capture a test's locals by reference. Emptying them here keeps the next test
        // from calling into one that has ended.
        AnimalScreenCalls::get() = AnimalScreenCalls{};
        clearPrefs();
    }

    // The shared record outlives a test; what the animals read starts plain.
    void resetPlayState() {
        // Only the shared record is reset, not the animals. An animal left alive with an open
        // bubble would no longer agree with this count, so destroy it before the next case.
        g.totalRequestCount = 0;
        g.totalRequestMaxCount = 5;
        g.isTutorial = g.isGacha = g.isBurnningTime = g.isBurnningTime_herb = false;
        g.isRace = g.isTotalRace = g.isHideSeek = g.isBattle = g.isAutoFeed = false;
        g.farmFood_Remain_1 = g.farmFood_Remain_2 = g.farmFood_Remain_3 = g.drugCount = 0;
        g.fruitFieldAmount.assign(10, 0);
        g.dailyRequestClick = g.totalFoodCount = 0;
        g.heartUnitCount_Click = 0;
        g.userLv_TotalExp = g.heartCount = g.acornCount = 0;
    }

    // A field animal as the field controller makes it: its object, agent,
    // bubble with its pictures, reward effect, then its identity.
    moveManager* animal(int species, int status, qe::Vec3 at = {0, 0, 0}, int faith = 0) {
        qe::World& w = engine.world();
        // The number is raised before use, so the first animal is animal1 with animal_Unum 1.
        // resetPlayState leaves it alone, which keeps numbers unique within a test.
        qe::GameObject* o = w.create("animal" + std::to_string(++made));
        o->setPosition(at);
        auto* agent = o->add<qe::NavAgent>();
        qe::GameObject* bubble = w.create("request", o);
        // foodBubble looks up the three food pictures by these names and uses the result
        // unchecked, so they must exist on every animal.
        for (const char* c : {"food1", "food2", "food3", "sick", "sleep", "race", "firstHelp", "seek"})
            w.create(c, bubble)->setActive(false);
        bubble->setActive(false);
        qe::GameObject* reward = w.create("reward", o);
        w.create("Text", reward);
        reward->setActive(false);
        auto* m = o->add<moveManager>();
        m->agent = agent;
        m->requestObj = bubble;
        m->rewardEffect = reward;
        m->animal_id = species;
        m->animal_Unum = made;
        m->statusType = status;
        m->faithExp = faith;
        m->remainTime = kStay;
        return m;
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.step(kFrame);
    }
    // Steps until `done` holds or `seconds` of game time have passed; true when it held.
    template <class Done>
    bool runUntil(float seconds, Done done) {
        // The condition is tested before each step and once after the last, so one that already
        // holds costs no frame.
        for (int i = stepsFor(seconds, kFrame); i > 0; --i) {
            if (done()) return true;
            step();
        }
        return done();
    }

    // What the newest row of the feed reports.
    int lastFeedCode() const {
        // The value -100 covers an empty feed, a newest row that is gone, and a row without its
        // component.
        if (feed->eventAnimalObj.empty()) return -100;
        qe::GameObject* row = feed->eventAnimalObj.back().get();
        auto* ui = row ? row->get<eventPopUI>() : nullptr;
        return ui ? ui->index : -100;
    }

    static bool bubbleShows(const moveManager* m) { return m->requestObj.get()->activeSelf(); }
    static bool foodBubble(const moveManager* m) {
        // A food picture counts only while the bubble around it is open; a bubble with the sick or
        // a play picture alone gives false.
        qe::GameObject* b = m->requestObj.get();
        if (!b->activeSelf()) return false;
        for (const char* c : {"food1", "food2", "food3"})
            if (b->child(c)->activeSelf()) return true;
        return false;
    }

    // Declared first, so it is destroyed last. The raw pointers below refer to components in its
    // world and own nothing.
    qe::Engine engine;
    DataManager* data = nullptr;
    eventPopManager* feed = nullptr;
    globalData& g = globalData::Instance();
    AnimalScreenCalls& screen = AnimalScreenCalls::get();
    int made = 0;
};

}  // namespace animal_test
