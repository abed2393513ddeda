// Steps shared by the journeys through the plays: a small island planted
// before the start, waits on the game's own clock, and the check that nothing
// of a play is left once its result is closed.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "driver.h"
#include "field/animal/move_manager.h"
#include "state/global_data.h"

namespace plays {

inline constexpr float kStep = 0.5f;

inline qe::Value ok(quenlory::Driver& d, const qe::Value& cmd) {
    qe::Value r = d.run(cmd);
    EXPECT_TRUE(r["ok"].get<bool>()) << cmd.dump() << " -> " << r.dump();
    return r["value"];
}

// The owned animal of a serial, not one of its race rivals.
inline moveManager* animal(quenlory::Driver& d, int serial) {
    for (moveManager* m : d.engine().world().findComponents<moveManager>())
        if (m->animal_Unum == serial && !m->isClone) return m;
    return nullptr;
}

inline bool shown(quenlory::Driver& d, const char* path) {
    qe::GameObject* o = d.engine().world().find(path);
    return o && o->activeInHierarchy();
}

template <class Done>
bool waitFor(quenlory::Driver& d, float seconds, Done done) {
    for (float t = 0; t < seconds && !done(); t += kStep) ok(d, {"wait", kStep});
    return done();
}

// A picture for the eye when QUENLORY_SHOTS names a folder.
inline void shot(quenlory::Driver& d, const std::string& name) {
    if (const char* dir = std::getenv("QUENLORY_SHOTS"))
        ok(d, {"shot", std::string(dir) + "/" + name + ".png"});
}

inline quenlory::DriverOptions options(uint64_t seed = 1) {
    quenlory::DriverOptions o;
    o.language = std::getenv("QUENLORY_LANG") ? std::getenv("QUENLORY_LANG") : "en";
    o.seed = seed;
    return o;
}

struct Pet {
    int unum, species, type;
    const char* name;
    int faith = 30;
};

struct Island {
    std::vector<Pet> pets = {{1, 2, 1, "Mochi"}, {2, 6, 2, "Biscuit"}};
    bool village = false;
    double notes = 0;
    bool playsOpen = false;  // race, battle and family race unlocked
};

// The pets stand side by side on the meadow, in front of the start view.
inline void startIsland(quenlory::Driver& d, const Island& island = {}) {
    qe::Value mine = qe::Value::array();
    for (const Pet& p : island.pets)
        mine.push_back({{"id", p.species},
                        {"unum", p.unum},
                        {"type", p.type},
                        {"friendName", p.name},
                        {"faithExp", p.faith},
                        {"favorityFood", p.unum % 10},
                        {"lastTime", 0},
                        {"fieldInCount", 0},
                        {"lastPosition", {{"x", 0.5 + p.unum}, {"y", 0.55}, {"z", -1.5}}}});
    const int open = island.playsOpen ? 1 : 0;
    ok(d, {"pref", "KEY_FIRST_DATA_QUENLORY", 1});
    ok(d, {"pref",
           "KEY_SAVE_DATA_QUENLORY",
           {{"myLevel", 6},
            {"questID", 5},
            {"openIndian", island.village ? 1 : 0},
            {"openRace", open},
            {"openBattle", open},
            {"openTotalRace", open},
            {"myLevel_exp", island.notes},
            {"lastLoginTime", "2026-12-29 09:58:00"},
            {"myAnimals", mine}}});
    ok(d, {"clock", "2026-12-29 10:00:00"});
    // Each game of this process starts from a fresh run-time record.
    globalData& g = globalData::Instance();
    const std::string language = g.sysLang;
    g = globalData();
    g.sysLang = language;
    ok(d, {"start"});
    ok(d, {"wait", 5});
}

// Nothing of a play is left once its result is closed.
inline void expectNoPlay(const globalData& g) {
    EXPECT_FALSE(g.isRace || g.isBattle || g.isTotalRace || g.isHideSeek || g.isHideSeekSuccess);
    EXPECT_FALSE(g.isHideFailWait || g.isBattleStart || g.isBattleReady || g.isPopMenuForClick);
    EXPECT_EQ(g.battleAnimal_1.get(), nullptr);
    EXPECT_EQ(g.battleAnimal_2.get(), nullptr);
    EXPECT_EQ(g.hideSeekObj.get(), nullptr);
}

}  // namespace plays
