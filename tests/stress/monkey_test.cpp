// A short stretch of the careless player from a new, a middle and a late
// save: no balance goes negative or stops being a number, none is lower after
// a restart than it was shown, the bubble and field counts stay true, and the
// open field with its menus can always be reached again. Longer stretches run
// with build/monkey.
#include <gtest/gtest.h>

#include <cmath>

#include "monkey.h"
#include "state/global_data.h"

namespace {

struct Stretch {
    quenlory::monkey::SaveKind save;
    uint64_t seed;
    const char* language;
    double gameSeconds;
};

TEST(Monkey, ACarelessPlayerFindsNoFaultFromANewAMiddleOrALateSave) {
    const Stretch stretches[] = {
        {quenlory::monkey::SaveKind::New, 11, "en", 900},
        {quenlory::monkey::SaveKind::Middle, 12, "ko", 900},
        {quenlory::monkey::SaveKind::Late, 13, "ja", 600},
    };
    for (const Stretch& s : stretches) {
        quenlory::monkey::Options o;
        o.save = s.save;
        o.seed = s.seed;
        o.language = s.language;
        o.gameSeconds = s.gameSeconds;
        quenlory::monkey::Report r = quenlory::monkey::run(o);
        EXPECT_GT(r.presses, 50) << saveKindName(s.save) << ": the monkey hardly pressed anything";
        for (const std::string& f : r.faults) ADD_FAILURE() << f;
    }
}

}  // namespace

// The checks themselves: a count or a balance put wrong behind the game's back is found.
TEST(Monkey, FindsAWrongCountAndABrokenBalance) {
    quenlory::monkey::Options o;
    o.save = quenlory::monkey::SaveKind::Middle;
    o.gameSeconds = 120;
    int steps = 0;
    o.onStep = [&](const std::string&) {
        if (++steps == 20) {
            globalData::Instance().totalRequestCount += 1;
            globalData::Instance().acornCount = std::nan("");
        }
    };
    quenlory::monkey::Report r = quenlory::monkey::run(o);
    auto found = [&](const std::string& kind) {
        for (const std::string& f : r.faults)
            if (f.rfind("[" + kind + "]", 0) == 0) return true;
        return false;
    };
    EXPECT_TRUE(found("bubbles"));
    EXPECT_TRUE(found("balance"));
}
