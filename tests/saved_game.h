// Steps shared by the tests that play a saved game through the driver.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver.h"
#include "state/global_data.h"

namespace quenlory {

// The options of a driver that speaks `lang`, otherwise as they come.
inline DriverOptions inLanguage(const char* lang) {
    DriverOptions o;
    o.language = lang;
    return o;
}

// Runs one command, expects it to succeed and gives its value.
inline qe::Value ok(Driver& d, const qe::Value& cmd) {
    qe::Value r = d.run(cmd);
    EXPECT_TRUE(r["ok"].get<bool>()) << cmd.dump() << " -> " << r.dump();
    return r["value"];
}

// Starts a saved game of level 3 with one friend, the chicken Pip, on the
// morning of 2026-12-29; `extra` adds or replaces fields of the save.
inline void startSavedGame(Driver& d, const qe::Value& extra = qe::Value::object(), float settle = 2) {
    // The run-time record outlives a driver; the driver's language stays.
    const std::string language = globalData::Instance().sysLang;
    globalData::Instance() = globalData{};
    globalData::Instance().sysLang = language;
    qe::Value save = {
        {"myLevel", 3},
        {"questID", 5},
        {"lastLoginTime", "2026-12-29 09:58:00"},
        {"myAnimals", qe::Value::array({{{"id", 0}, {"unum", 1}, {"type", 1}, {"friendName", "Pip"}}})}};
    save.update(extra);
    ok(d, {"pref", "KEY_FIRST_DATA_QUENLORY", 1});
    ok(d, {"pref", "KEY_SAVE_DATA_QUENLORY", save});
    ok(d, {"clock", "2026-12-29 10:00:00"});
    ok(d, {"start"});
    ok(d, {"wait", settle});
}

// The effects played since the last look, without the notes of the taps themselves.
inline std::vector<int> effectsPlayed(Driver& d) {
    std::vector<int> out;
    const qe::Value events = ok(d, {"events"});
    for (const auto& e : events["effects"])
        if (int n = e.get<int>(); n < 103 || n > 115) out.push_back(n);
    return out;
}

}  // namespace quenlory
