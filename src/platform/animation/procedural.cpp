/*
 * Turns a few numbers into scale, position and alpha curves on the clip that is passed in. Each
 * builder appends its curves for one object path, then stretches the clip to cover them through
 * growLength, which is what lets several builders fill the same clip. The two idle builders also
 * switch looping on; the others leave that setting as it was.
 */
#include "platform/animation/procedural.h"

#include <algorithm>

namespace qe::anim {

namespace {

constexpr float kHalf = 0.5f;

// Only ever lengthens: a 3 s and a 4 s motion give a 4 s clip in either order.
void growLength(Clip& clip, float seconds) {
    clip.setLength(std::max(clip.length(), seconds));
}

}  // namespace

void addBreathing(Clip& clip, const std::string& path, float amplitude, float period, Vec3 rest) {
    // Narrowing by half the swell keeps the body from looking inflated.
    Vec3 full = rest * Vec3(1 - amplitude * kHalf, 1 + amplitude, 1 - amplitude * kHalf);
    // An amplitude of 0.1 on a rest of 1 peaks at (0.95, 1.1, 0.95). The first and last keys are
    // equal, so the loop has no jump.
    clip.addCurve(path, "scale", ValueType::Vec3, Interp::Smooth)
        .key(0, rest)
        .key(period * kHalf, full)
        .key(period, rest);
    growLength(clip, period);
    clip.setLoop(true);
}

void addBlinking(Clip& clip, const std::string& path, float interval, float shutFor, Vec3 rest) {
    constexpr float kShutScale = 0.1f;
    Vec3 shut = rest * Vec3(1, kShutScale, 1);
    // The second key holds the eyes open; without it they would sink through the whole interval.
    // With interval 4 and shutFor 0.2 they start closing at 3.8, are shut at 3.9 and open at 4.
    // Keys stay in time order only while shutFor is between 0 and interval.
    clip.addCurve(path, "scale", ValueType::Vec3, Interp::Linear)
        .key(0, rest)
        .key(interval - shutFor, rest)
        .key(interval - shutFor * kHalf, shut)
        .key(interval, rest);
    growLength(clip, interval);
    clip.setLoop(true);
}

void addEaseIn(Clip& clip, const std::string& path, Vec3 from, Vec3 to, float duration) {
    clip.addCurve(path, "position", ValueType::Vec3, Interp::Smooth).key(0, from).key(duration, to);
    clip.addCurve(path, "alpha", ValueType::Float, Interp::Smooth).key(0, 0.0f).key(duration, 1.0f);
    growLength(clip, duration);
}

void addDip(Clip& clip, const std::string& path, float depth, float duration) {
    // Going down is quicker than coming back, so the press feels immediate.
    constexpr float kDownShare = 0.35f;
    clip.addCurve(path, "scale", ValueType::Vec3, Interp::Smooth)
        .key(0, Vec3(1))
        .key(duration * kDownShare, Vec3(1 - depth))
        .key(duration, Vec3(1));
    growLength(clip, duration);
}

void addBounce(Clip& clip, const std::string& path, float duration, float overshoot) {
    constexpr float kPeakAt = 0.55f, kDipAt = 0.8f, kDipShare = 0.3f;
    // An overshoot of 0.15 takes the scale through 0, 1.15, 0.955 and 1.
    clip.addCurve(path, "scale", ValueType::Vec3, Interp::Smooth)
        .key(0, Vec3(0))
        .key(duration * kPeakAt, Vec3(1 + overshoot))
        .key(duration * kDipAt, Vec3(1 - overshoot * kDipShare))
        .key(duration, Vec3(1));
    growLength(clip, duration);
}

}  // namespace qe::anim
