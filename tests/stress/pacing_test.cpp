// The first hour of a new game, played steadily through the controls only: the
// tutorial, the first friend, the first family member and farm 2 come when the
// island's pacing wants them, and the player is never left without something to
// buy for long.
// build/pacing plays on to the last milestone.
#include <gtest/gtest.h>

#include "pacing.h"

namespace {

constexpr double kFirstHour = 3600;
// The island aims at a purchase every three minutes in the first hour; after farm 2
// the building levels still ask for up to six minutes of acorns. This bound keeps
// the tables from sliding back further while they are tuned towards the aim.
constexpr double kMostWaitInTheFirstHour = 360;

TEST(Pacing, TheFirstHourMeetsItsMilestonesAndAlwaysOffersSomethingToBuy) {
    quenlory::pacing::Options o;
    o.seed = 1;
    o.gameSeconds = kFirstHour;
    const quenlory::pacing::Report r = quenlory::pacing::play(o);
    for (const quenlory::pacing::Milestone& m : r.milestones) {
        if (m.reached) {
            EXPECT_GE(*m.reached, m.from) << m.name << " came too early";
            EXPECT_LE(*m.reached, m.to) << m.name << " came too late";
        } else {
            EXPECT_GT(m.to, kFirstHour) << m.name << " never came in the first hour";
        }
    }
    EXPECT_LE(r.longestWait(0, kFirstHour), kMostWaitInTheFirstHour);
}

}  // namespace
