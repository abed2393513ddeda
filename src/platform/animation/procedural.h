// Clips made from a few numbers instead of keys: idle life for models and the small motions of widgets.
// Each adds its curves to a clip, so several can share one (breathing and blinking in one idle).
#pragma once

#include <string>

#include "platform/animation/clip.h"

namespace qe::anim {

// Swells along y by `amplitude` (a fraction of `rest`) and back once a `period`, narrowing a little
// across so the volume seems kept. Makes the clip loop.
void addBreathing(Clip& clip, const std::string& path, float amplitude, float period, Vec3 rest = Vec3(1));

// Eyes shut briefly at the end of every `interval` (scale y near 0). Makes the clip loop.
void addBlinking(Clip& clip, const std::string& path, float interval, float shutFor = 0.15f,
                 Vec3 rest = Vec3(1));

// Eases from `from` to `to` (positions) and fades in over `duration`: a panel arriving.
void addEaseIn(Clip& clip, const std::string& path, Vec3 from, Vec3 to, float duration);

// Shrinks to 1 - depth and back over `duration`: a pressed button.
void addDip(Clip& clip, const std::string& path, float depth, float duration);

// Grows from nothing past full size by `overshoot`, then settles: a pop-up.
void addBounce(Clip& clip, const std::string& path, float duration, float overshoot = 0.15f);

}  // namespace qe::anim
