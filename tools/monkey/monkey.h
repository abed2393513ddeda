// A seeded monkey: plays the real game through the screen as a careless
// player would (taps whatever is shown, drags, pinches, types, waits, turns
// the clock and quits) and checks the game after every step. It runs from a
// new, a middle or a late save; the same seed and options do the same steps.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quenlory::monkey {

enum class SaveKind { New, Middle, Late };

struct Options {
    uint64_t seed = 1;
    SaveKind save = SaveKind::New;
    std::string language = "en";
    double gameSeconds = 600;    // how much game time to play
    int checkWayBackEvery = 40;  // steps between walks back to the open field
    std::string dataFolder;      // empty: a fresh temporary folder, removed at the end
    // Called once a game hour with the hour and the process's resident memory.
    std::function<void(int hour, long residentKb)> onHour;
    // Called with every step taken, when set.
    std::function<void(const std::string&)> onStep;
    // Called with every fault as it is found.
    std::function<void(const std::string&)> onFault;
};

struct Report {
    int steps = 0;
    int presses = 0;
    int restarts = 0;
    int clockJumps = 0;
    int wayBacks = 0;
    double gameSeconds = 0;
    std::vector<std::string> faults;
    std::vector<long> residentKbByHour;  // at each whole game hour, from hour 0
};

Report run(const Options& options);

SaveKind saveKindFromName(const std::string& name);  // "new", "middle" or "late"
const char* saveKindName(SaveKind kind);

}  // namespace quenlory::monkey
