/*
 * Checks Euler angle conversion in degrees both ways, and fixes the signs of yaw and pitch by
 * rotating the +z forward vector.
 */
#include <gtest/gtest.h>

#include "platform/core/math.h"

TEST(Math, EulerRoundTrip) {
    // Yaw 270 must come back as 270, not as the equal turn -90.
    for (qe::Vec3 e : {qe::Vec3(10, 20, 0), qe::Vec3(35, 270, 0), qe::Vec3(5, 0, 30)}) {
        qe::Vec3 back = qe::toEulerDegrees(qe::eulerDegrees(e));
        EXPECT_NEAR(back.x, e.x, 1e-3);
        EXPECT_NEAR(back.y, e.y, 1e-3);
        EXPECT_NEAR(back.z, e.z, 1e-3);
    }
}

TEST(Math, ForwardIsZAndYawTurnsClockwiseSeenFromAbove) {
    // Left-handed: yaw 90 turns +z forward onto +x.
    qe::Vec3 f = qe::eulerDegrees({0, 90, 0}) * qe::Vec3(0, 0, 1);
    EXPECT_NEAR(f.x, 1, 1e-5);
    EXPECT_NEAR(f.z, 0, 1e-5);
    // Positive pitch looks down.
    qe::Vec3 d = qe::eulerDegrees({30, 0, 0}) * qe::Vec3(0, 0, 1);
    EXPECT_LT(d.y, 0);
}
