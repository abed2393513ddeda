// The real game on a grown island, every area open and a herd out, shared by
// the benchmarks that drive it. One island is kept at a time, so that what one
// holds never counts in another's memory: asking for another herd ends the one
// before.
#pragma once

#include <cstdlib>

#include "driver.h"
#include "grown_island.h"
#include "state/global_data.h"

namespace quenlory::bench {

inline constexpr float kSettle = 120;  // game seconds, so that the herd has spread and lives its day

inline Driver*& islandDriver() {
    static Driver* island = nullptr;
    return island;
}

inline void endGrownIsland() {
    Driver*& island = islandDriver();
    if (!island) return;
    island->shutdown();
    delete island;
    island = nullptr;
}

inline Driver& grownIsland(int animals) {
    static int herd = 0;
    Driver*& island = islandDriver();
    if (island && herd == animals) return *island;
    // Ends the game in order before the statics it saves through are gone.
    static const bool ends = std::atexit(endGrownIsland) == 0;
    (void)ends;
    endGrownIsland();
    island = new Driver(DriverOptions{});
    herd = animals;
    for (const qe::Value& line : grown::plantLines(animals)) island->run(line);
    island->run(qe::Value::array({"start"}));
    island->wait(kSettle);
    globalData::Instance().isPopMenu = globalData::Instance().isPopMenuForClick = false;
    return *island;
}

}  // namespace quenlory::bench
