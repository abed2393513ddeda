// What journeys share: a command that must succeed, a data folder of its own
// that outlives one run of the game so that the next run finds it, and the
// start of a run on a given day.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "driver.h"
#include "state/global_data.h"

namespace journey {

inline qe::Value ok(quenlory::Driver& d, const qe::Value& cmd) {
    qe::Value r = d.run(cmd);
    EXPECT_TRUE(r["ok"].get<bool>()) << cmd.dump(-1, ' ', false, qe::Value::error_handler_t::replace)
                                     << " -> " << r.dump();
    return r["value"];
}

// A control with this handler is on the screen, where a tap would reach it.
inline bool onScreen(quenlory::Driver& d, const std::string& handler) {
    const qe::Value screen = ok(d, {"screen"});
    for (const qe::Value& c : screen["controls"])
        if (c["handler"] == handler) return true;
    return false;
}

// Opens the saved game at the given time and takes what was earned while away.
inline void startGame(quenlory::Driver& d, const char* now) {
    ok(d, {"clock", now});
    ok(d, {"start"});
    ok(d, {"wait", 2});
    if (onScreen(d, "MenuManager.OnRewardRestTimePop_Close"))
        ok(d, {"press", "MenuManager.OnRewardRestTimePop_Close"});
}

struct Folder {
    Folder() {
        char pattern[] = "/tmp/quenlory-journey-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~Folder() { std::filesystem::remove_all(path); }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    quenlory::DriverOptions options(const char* language = "en") const {
        quenlory::DriverOptions o;
        o.dataFolder = path;
        o.language = language;
        return o;
    }
    std::string path;
};

// One run of the game from the title, on the morning of a fixed day, with the
// run-time record fresh as a new process would have it.
inline void startRun(quenlory::Driver& d, double settle) {
    globalData::Instance() = globalData{};  // the run-time record outlives a driver
    ok(d, {"clock", "2026-12-29 10:00:00"});
    ok(d, {"start"});
    ok(d, {"wait", settle});
}

}  // namespace journey
