// The day and night maps: the moon button exchanges the two map scenes while
// the screen and the animals stay; the map that leaves is always the one shown,
// whatever the sky toggle did; and a grown island survives many exchanges with
// every animal still on its way and no memory left behind, even with the weather
// skills and the acorn challenge running through the exchanges.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "driver.h"
#include "field_checks.h"
#include "field/animal/move_manager.h"
#include "grown_island.h"
#include "screen/menu_manager.h"
#include "state/global_data.h"

namespace {

using quenlory::heapKb;
using quenlory::residentKb;

constexpr const char* kDay = MenuManager::kDayMap;
constexpr const char* kNight = MenuManager::kNightMap;

std::map<std::string, int> gHalfway;
// Objects by name, those of the animal event feed aside: its rows come with what
// the animals do, not with the maps.
void countNames(qe::GameObject& o, std::map<std::string, int>& out) {
    if (o.name == "eventFeed") return;
    ++out[o.name];
    for (size_t i = 0; i < o.childCount(); ++i)
        if (qe::GameObject* k = o.child(i)) countNames(*k, out);
}

template <class... T>
qe::Value line(T&&... items) {
    qe::Value v = qe::Value::array();
    (v.push_back(qe::Value(std::forward<T>(items))), ...);
    return v;
}

class DayNight : public ::testing::Test {
  protected:
    // What differs from the objects counted halfway, by name: "name:before->now".
    std::string names() {
        std::map<std::string, int> now;
        for (const std::string& scene : world().loadedScenes())
            for (qe::GameObject* r : world().roots(world().sceneId(scene))) countNames(*r, now);
        std::string out;
        for (const auto& [n, c] : now)
            if (c != gHalfway[n])
                out += " " + n + ":" + std::to_string(gHalfway[n]) + "->" + std::to_string(c);
        return out;
    }
    void rememberNames() {
        gHalfway.clear();
        for (const std::string& scene : world().loadedScenes())
            for (qe::GameObject* r : world().roots(world().sceneId(scene))) countNames(*r, gHalfway);
    }
    void start(const qe::Value& save) {
        ASSERT_TRUE(d.run(line("pref", "KEY_FIRST_DATA_QUENLORY", 1))["ok"].get<bool>());
        ASSERT_TRUE(d.run(line("pref", "KEY_SAVE_DATA_QUENLORY", save))["ok"].get<bool>());
        ASSERT_TRUE(d.run(line("clock", quenlory::grown::kNow))["ok"].get<bool>());
        ASSERT_TRUE(d.run(line("start"))["ok"].get<bool>());
        d.wait(2);
        globalData& g = globalData::Instance();
        g.isPopMenu = g.isPopMenuForClick = false;
    }
    qe::World& world() { return d.engine().world(); }
    MenuManager& menu() { return *world().find("Canvas/script")->get<MenuManager>(); }
    bool loaded(const char* scene) { return world().isSceneLoaded(scene); }
    void switchMaps() {
        qe::Value r = d.run(line("press", "MenuManager.On_Click_ChangeDay"));
        ASSERT_TRUE(r["ok"].get<bool>()) << r.dump();
    }
    quenlory::Driver d;
};

TEST_F(DayNight, TheSwitchLeavesTheShownMapEvenAfterTheSkyTurnedToNight) {
    qe::Value save = quenlory::grown::save(4);
    save["openMine"] = 0;
    start(save);
    ASSERT_TRUE(loaded(kDay));
    // The sky alone turns to night: the day map is still the one shown.
    menu().On_Click_NightMode();
    ASSERT_TRUE(menu().isDay);

    switchMaps();
    const globalData& g = globalData::Instance();
    EXPECT_TRUE(g.isDayChange);
    EXPECT_FALSE(g.isLoad) << "the field ignores taps while the maps change";
    menu().On_Click_ChangeDay();
    EXPECT_EQ(menu().sceneName, kNight) << "a second press while switching changes nothing";
    d.wait(1);
    EXPECT_TRUE(loaded(kNight));
    EXPECT_FALSE(loaded(kDay));
    EXPECT_TRUE(g.isLoad);
    EXPECT_FALSE(g.isDayChange);
    EXPECT_TRUE(menu().isDay);
    EXPECT_EQ(d.run(line("get", "MenuManager.nightModeOnOffText"))["value"], "ON");
    // The new map shows exactly the parts of the open areas.
    EXPECT_TRUE(world().find("Map/IndianMap"));
    EXPECT_FALSE(world().find("Map/MineMap"));
    EXPECT_TRUE(world().find("Map/GreenMap"));

    // The sky toggled back to day leaves the night map shown: the switch brings the day.
    menu().On_Click_NightMode();
    ASSERT_FALSE(menu().isDay);
    switchMaps();
    d.wait(1);
    EXPECT_TRUE(loaded(kDay));
    EXPECT_FALSE(loaded(kNight));
    EXPECT_FALSE(menu().isDay);
    EXPECT_FLOAT_EQ(menu().skyfalg, MenuManager::kDaySky);
    EXPECT_EQ(d.run(line("get", "MenuManager.nightModeOnOffText"))["value"], "OFF");
}

TEST_F(DayNight, TwentySwitchesWithAHundredAnimalsLeaveEveryAnimalMovingAndMemoryFlat) {
    constexpr int kAnimals = 100, kSwitches = 20;
    constexpr float kDt = 1.0f / 20;
    constexpr long kSlackKb = 6 * 1024;  // what one frame's passing things may hold
    start(quenlory::grown::save(kAnimals));
    d.wait(60, kDt);  // the herd spreads over the island
    // The maps change under the three weather skills and the acorn challenge's copies.
    for (const char* press :
         {"MenuManager.On_Click_Rain", "MenuManager.On_Click_Sakura", "MenuManager.On_Click_IndianNoteStart",
          "burnningManager.On_Click_StartBurnning"})
        ASSERT_TRUE(d.run(line("call", press))["ok"].get<bool>()) << press;
    ASSERT_TRUE(globalData::Instance().isBurnningTime);
    ASSERT_TRUE(globalData::Instance().isRainSkill);
    // A first round trip settles what is made once (the other map's models, pools).
    for (int i = 0; i < 2; ++i) {
        switchMaps();
        d.wait(2, kDt);
    }
    // Halfway and at the end, after as many exchanges again, the same objects and memory:
    // whatever an exchange leaves behind would show twice as much at the end.
    long halfwayKb = 0, halfwayHeapKb = 0;
    for (int i = 0; i < kSwitches; ++i) {
        switchMaps();
        d.wait(2, kDt);
        ASSERT_FALSE(globalData::Instance().isDayChange) << "switch " << i << " did not end";
        if (i + 1 == kSwitches / 2) {
            halfwayKb = residentKb();
            halfwayHeapKb = heapKb();
            rememberNames();
        }
    }
    EXPECT_TRUE(loaded(kDay));
    EXPECT_FALSE(loaded(kNight));
    EXPECT_EQ(names(), "") << "objects left behind by the switches";
    EXPECT_LT(heapKb() - halfwayHeapKb, kSlackKb) << "the game holds more after the switches";
    EXPECT_LT(residentKb() - halfwayKb, kSlackKb) << "freed pages kept by the switches";
    // The challenge ends and its result is closed: the herd is free to go about again.
    d.wait(60, kDt);
    ASSERT_TRUE(d.run(line("call", "burnningManager.On_Click_EndBurnning"))["ok"].get<bool>());
    ASSERT_FALSE(globalData::Instance().isBurnningTime);

    // Every animal on the field goes on living: each moves somewhere within a quarter of an
    // hour, the sick ones once the player has cured them.
    std::map<int, qe::Vec3> at;
    std::map<int, bool> moved;
    for (moveManager* m : world().findComponents<moveManager>())
        if (!m->isClone) at[m->animal_Unum] = m->gameObject().position();
    ASSERT_EQ(at.size(), static_cast<size_t>(kAnimals));
    for (int t = 0; t < 900; ++t) {
        d.wait(1, kDt);
        if (t % 30 == 0)
            for (moveManager* m : world().findComponents<moveManager>())
                if (m->isRequest && !m->isClone && m->requestType == RequestType::Medicine)
                    m->On_Click_Request();
        for (moveManager* m : world().findComponents<moveManager>())
            if (!m->isClone &&
                (m->isCave || glm::distance(m->gameObject().position(), at[m->animal_Unum]) > 0.5f))
                moved[m->animal_Unum] = true;
    }
    std::string still;
    for (moveManager* m : world().findComponents<moveManager>())
        if (!m->isClone && !moved[m->animal_Unum])
            still += " " + std::to_string(m->animal_Unum) + " (state " +
                     std::to_string(static_cast<int>(m->animalState)) + ", request " +
                     std::to_string(m->requestType) + ")";
    EXPECT_TRUE(still.empty()) << "animals that never moved after the switches:" << still;
}

}  // namespace
