// A save of a grown island: every area open, stocks for hours of meals, and
// a herd of every species and relation. The soak test and the field
// benchmarks plant it before the start.
#pragma once

#include <string>

#include "platform/core/value.h"

namespace quenlory::grown {

inline constexpr int kSpecies = 33;
inline constexpr double kStock = 1e7;
inline constexpr const char* kLastLogin = "2026-12-29 09:59:00";
inline constexpr const char* kNow = "2026-12-29 10:00:00";

// `count` animals with serials 1..count, species and relation cycling; no
// saved place, so they come out of the cave and spread over the island.
inline qe::Value herd(int count) {
    qe::Value mine = qe::Value::array();
    for (int i = 0; i < count; ++i)
        mine.push_back({{"id", i % kSpecies},
                        {"unum", i + 1},
                        {"type", i % 3},
                        {"faithExp", i % 3 == 0 ? 1 : 0},
                        {"friendName", "Pal " + std::to_string(i + 1)},
                        {"lastTime", 0},
                        {"fieldInCount", 0}});
    return mine;
}

inline qe::Value save(int animals) {
    qe::Value user = {{"myLevel", 30},
                      {"homeLevel", 10},
                      {"farmLevel_1", 10},
                      {"farmLevel_2", 10},
                      {"farmLevel_3", 10},
                      {"mineLevel", 10},
                      {"indianLevel", 10},
                      {"openFarm_2", 1},
                      {"openFarm_3", 1},
                      {"openMine", 1},
                      {"openIndian", 1},
                      {"openGreen", 1},
                      {"openRace", 1},
                      {"openBattle", 1},
                      {"openTotalRace", 1},
                      {"questID", 25},
                      {"farm_1_Amount", kStock},
                      {"farm_2_Amount", kStock},
                      {"farm_3_Amount", kStock},
                      {"drugAmount", kStock},
                      {"lastLoginTime", kLastLogin},
                      {"myAnimals", herd(animals)}};
    return user;
}

// The playtest lines that plant the save and set the clock, before "start".
inline qe::Value plantLines(int animals) {
    return qe::Value::array({qe::Value::array({"pref", "KEY_FIRST_DATA_QUENLORY", 1}),
                             qe::Value::array({"pref", "KEY_SAVE_DATA_QUENLORY", save(animals)}),
                             qe::Value::array({"clock", kNow})});
}

}  // namespace quenlory::grown
