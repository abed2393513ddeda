// The first hour of a new game, played steadily through the controls only: the
// tutorial, the first friend, the first family member and farm 2 come when the
// island's pacing wants them, and the player is never left without something to
// buy for long.
// build/pacing plays on to the last milestone.
#include <gtest/gtest.h>

#include "pacing.h"

namespace {

constexpr double kFirstHour = 3600;
// The island offers a purchase at least every three minutes in the first hour.
constexpr double kMostWaitInTheFirstHour = 180;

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
