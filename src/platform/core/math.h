// Shared maths conventions of the engine.
//
// The world is left-handed: x right, y up, z forward. Angles at every public
// interface are degrees. Rotations are quaternions; Euler angles (pitch x,
// yaw y, roll z) compose as yaw * pitch * roll. Screen points count from the
// bottom left corner of the window, in pixels.
#pragma once

#define GLM_FORCE_LEFT_HANDED
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace qe {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    static Color hex(unsigned rgb, float alpha = 1.0f) {
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
    }
    Vec4 vec() const { return {r, g, b, a}; }
    bool operator==(const Color&) const = default;
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // x, y: bottom left corner
    bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + w && p.y <= y + h; }
    Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    bool operator==(const Rect&) const = default;
};

// Pitch about x, then yaw about y: the left-handed, degrees-based convention.
inline Quat eulerDegrees(Vec3 e) {
    Vec3 r = glm::radians(e);
    return glm::angleAxis(r.y, Vec3(0, 1, 0)) * glm::angleAxis(r.x, Vec3(1, 0, 0)) *
           glm::angleAxis(r.z, Vec3(0, 0, 1));
}

// Inverse of eulerDegrees, each angle in 0..360.
Vec3 toEulerDegrees(const Quat& q);

inline float repeat(float t, float length) {
    return t - std::floor(t / length) * length;
}
inline float pingPong(float t, float length) {
    t = repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

}  // namespace qe
