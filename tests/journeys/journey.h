// What journeys share: a command that must succeed, and a data folder of its
// own that outlives one run of the game so that the next run finds it.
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
    EXPECT_TRUE(r["ok"].get<bool>()) << cmd.dump() << " -> " << r.dump();
    return r["value"];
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
