#include "platform/core/math.h"

#include <algorithm>
#include <cmath>

namespace qe {

Vec3 toEulerDegrees(const Quat& q) {
    // Rotation matrix of yaw * pitch * roll; read the angles back from it.
    Mat4 m = glm::mat4_cast(q);
    float sx = -m[2][1];
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    auto wrap = [](float deg) { return repeat(deg, 360.0f); };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

}  // namespace qe
