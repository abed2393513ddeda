/*
 * Checks curves and clips on their own, without a player: values are sampled straight from a curve
 * at chosen times and compared with hand-worked numbers. The curve tests cover the interpolation
 * modes and the rules for adding keys; the clip tests cover event order, measured length and the
 * generated breathing, blinking and bounce motions.
 */
#include <gtest/gtest.h>

#include "platform/animation/clip.h"
#include "platform/animation/procedural.h"

namespace qe::anim {
namespace {

TEST(AnimationCurve, InterpolatesByItsMode) {
    struct Case {
        Interp interp;
        float time;
        float expected;
    };
    // Keys 0 at 0, 8 at 1, 8 at 2: the flat second half shows whether smooth curves overshoot.
    const Case cases[] = {
        {Interp::Step, -1, 0},
        {Interp::Step, 0.99f, 0},
        {Interp::Step, 1, 8},
        {Interp::Linear, 0.25f, 2},
        {Interp::Linear, 1.5f, 8},
        {Interp::Linear, 3, 8},
        // A smooth segment between flat ends is the cubic ease 3s^2 - 2s^3.
        {Interp::Smooth, 0.25f, 8 * 0.15625f},
        {Interp::Smooth, 0.5f, 4},
        {Interp::Smooth, 1.5f, 8},
    };
    // For example, Smooth at 0.25 gives 3 * 0.0625 - 2 * 0.015625 = 0.15625 of the rise to 8,
    // which is 1.25. Times before the first key or after the last one hold that key's value.
    for (const Case& c : cases) {
        Curve curve("", "fill", ValueType::Float, c.interp);
        curve.key(0, 0.0f).key(1, 8.0f).key(2, 8.0f);
        EXPECT_NEAR(std::get<float>(curve.valueAt(c.time)), c.expected, 1e-4)
            << "interp " << static_cast<int>(c.interp) << " at " << c.time;
    }
}

TEST(AnimationCurve, SmoothPassesThroughKeysWithoutOvershoot) {
    Curve curve("body", "position", ValueType::Vec3, Interp::Smooth);
    // x is level between the last two keys and y between the middle two, so a tangent that ignored
    // its neighbours would push x above 10 or y above 5. At 0.3 a straight line gives x = 2.125,
    // while an ease starting flat at 0.2 gives only about 1.39; the 1.5 limit below tells the two
    // apart.
    curve.key(0, Vec3(0, 0, 0)).key(0.2f, Vec3(1, 5, 0)).key(1, Vec3(10, 5, 0)).key(1.5f, Vec3(10, 0, 0));
    EXPECT_EQ(std::get<Vec3>(curve.valueAt(0.2f)), Vec3(1, 5, 0));
    EXPECT_EQ(std::get<Vec3>(curve.valueAt(1)), Vec3(10, 5, 0));
    float lastX = 0;
    for (int k = 0; k <= 150; ++k) {
        const float t = k * 0.01f;
        Vec3 v = std::get<Vec3>(curve.valueAt(t));
        EXPECT_GE(v.x, lastX - 1e-5f) << "x must rise monotonically, t " << t;
        EXPECT_LE(v.x, 10 + 1e-4f) << t;
        EXPECT_LE(v.y, 5 + 1e-4f) << t;
        lastX = v.x;
    }
    // Past the middle key the rise goes on, not flat: the key is no turning point.
    EXPECT_GT(std::get<Vec3>(curve.valueAt(0.3f)).x, 1.5f);
}

TEST(AnimationCurve, RejectsKeysOfAnotherTypeOrOutOfOrder) {
    Curve curve("", "active", ValueType::Bool, Interp::Smooth);
    curve.key(0, true).key(1, false);
    // A bool cannot be blended, so the Smooth asked for above becomes Step and true holds right up
    // to the key at 1.
    EXPECT_EQ(curve.interp(), Interp::Step);
    EXPECT_TRUE(std::get<bool>(curve.valueAt(0.9f)));
    // Each of these two calls breaks one rule only: the first has a valid time but a float value,
    // the second a bool but a time before the last key.
    EXPECT_THROW(curve.key(2, 1.0f), std::invalid_argument);
    EXPECT_THROW(curve.key(0.5f, true), std::invalid_argument);
}

TEST(AnimationClip, KeepsEventsInTimeOrderAndMeasuresItsLength) {
    Clip clip("c");
    clip.addCurve("", "x", ValueType::Float).key(0, 0.0f).key(1.5f, 1.0f);
    // With no length set, the clip measures itself by whichever ends later, the last key at 1.5 or
    // the last event at 2. Events with equal times stay in the order they were added.
    clip.addEvent({2.0f, "late", {}});
    clip.addEvent({0.5f, "early", 3});
    clip.addEvent({2.0f, "late2", {}});
    ASSERT_EQ(clip.events().size(), 3u);
    EXPECT_EQ(clip.events()[0].function, "early");
    EXPECT_EQ(clip.events()[1].function, "late");
    EXPECT_EQ(clip.events()[2].function, "late2");
    EXPECT_FLOAT_EQ(clip.length(), 2.0f);
    clip.setLength(4);
    EXPECT_FLOAT_EQ(clip.length(), 4.0f);
}

TEST(AnimationProcedural, MotionsReachTheirShapes) {
    Clip idle("idle");
    addBreathing(idle, "body", 0.1f, 2.0f);
    addBlinking(idle, "body/eyes", 3.0f, 0.2f);
    EXPECT_TRUE(idle.loop());
    // The longer of the two motions, the 3 s blink cycle, sets the length.
    EXPECT_FLOAT_EQ(idle.length(), 3.0f);
    const Curve& breath = idle.curves()[0];
    // Halfway through the 2 s period the body is tallest, 1 + 0.1, and narrower than at rest.
    EXPECT_NEAR(std::get<Vec3>(breath.valueAt(1.0f)).y, 1.1f, 1e-5);
    EXPECT_LT(std::get<Vec3>(breath.valueAt(1.0f)).x, 1.0f);
    EXPECT_EQ(std::get<Vec3>(breath.valueAt(2.0f)), Vec3(1));
    const Curve& eyes = idle.curves()[1];
    EXPECT_EQ(std::get<Vec3>(eyes.valueAt(1.0f)), Vec3(1));
    // The 0.2 s blink ends the 3 s cycle, so 2.9 is its middle.
    EXPECT_LT(std::get<Vec3>(eyes.valueAt(2.9f)).y, 0.2f);

    Clip popup("popup");
    addBounce(popup, "", 0.4f, 0.2f);
    float peak = 0;
    for (int k = 0; k <= 40; ++k)
        peak = std::max(peak, std::get<Vec3>(popup.curves()[0].valueAt(k * 0.01f)).x);
    // The bounce grows from 0, overshoots by 0.2 to 1.2 and settles at exactly 1 when its 0.4 s
    // are over.
    EXPECT_NEAR(peak, 1.2f, 1e-3);
    EXPECT_EQ(std::get<Vec3>(popup.curves()[0].valueAt(0.4f)), Vec3(1));
    EXPECT_EQ(std::get<Vec3>(popup.curves()[0].valueAt(0)), Vec3(0));
}

}  // namespace
}  // namespace qe::anim
