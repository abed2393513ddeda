// Counting the steps of a stretch of game time.
#pragma once

#include <cmath>

// How many steps of `dt` cover `seconds`; the last may run past the end, as a
// frame would. A loop over this count takes as many steps every time, where
// adding `dt` up in a float drifts and now and then takes one step more.
inline int stepsFor(float seconds, float dt) {
    return static_cast<int>(std::ceil(seconds / dt - 1e-3f));
}
