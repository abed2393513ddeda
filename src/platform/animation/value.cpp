/*
 * Converts animation values to and from flat floats so that blending can work on plain numbers,
 * and answers questions about type names and well-known properties. toFloats and fromFloats share
 * one component order, so a value survives the round trip. The floats do not record their type, so
 * the caller has to pass fromFloats the type it started from.
 */
#include "platform/animation/value.h"

#include <array>
#include <utility>

namespace qe::anim {

// Writes only the components the type has and leaves the rest of `out` untouched. The case comes
// from the variant's own index, so each std::get asks for the alternative that is held.
void toFloats(const Value& value, float* out) {
    switch (typeOf(value)) {
        case ValueType::Float:
            out[0] = std::get<float>(value);
            break;
        case ValueType::Vec2: {
            Vec2 v = std::get<Vec2>(value);
            out[0] = v.x;
            out[1] = v.y;
            break;
        }
        case ValueType::Vec3: {
            Vec3 v = std::get<Vec3>(value);
            out[0] = v.x;
            out[1] = v.y;
            out[2] = v.z;
            break;
        }
        case ValueType::Color: {
            Color c = std::get<Color>(value);
            out[0] = c.r;
            out[1] = c.g;
            out[2] = c.b;
            out[3] = c.a;
            break;
        }
        case ValueType::Bool:
            out[0] = std::get<bool>(value) ? 1.0f : 0.0f;
            break;
    }
}

Value fromFloats(ValueType type, const float* in) {
    switch (type) {
        case ValueType::Float:
            return in[0];
        case ValueType::Vec2:
            return Vec2(in[0], in[1]);
        case ValueType::Vec3:
            return Vec3(in[0], in[1], in[2]);
        case ValueType::Color:
            return Color{in[0], in[1], in[2], in[3]};
        // A blended switch is on while the states that hold it on outweigh the others.
        case ValueType::Bool:
            // A tie counts as on: 0.5 gives true, 0.49 gives false.
            return in[0] >= 0.5f;
    }
    // Reached only by a number outside the enum, which is then read as a single float.
    return in[0];
}

std::string_view typeName(ValueType type) {
    switch (type) {
        case ValueType::Float:
            return "float";
        case ValueType::Vec2:
            return "vec2";
        case ValueType::Vec3:
            return "vec3";
        case ValueType::Color:
            return "color";
        case ValueType::Bool:
            return "bool";
    }
    return "?";
}

// `type` is written only on a match, so a default the caller put there survives a false result.
// Names are compared exactly, including case: "Scale" is not found.
bool knownPropertyType(std::string_view property, ValueType& type) {
    static constexpr std::array<std::pair<std::string_view, ValueType>, 7> kKnown{{
        {"position", ValueType::Vec3},
        {"rotation", ValueType::Vec3},
        {"scale", ValueType::Vec3},
        {"color", ValueType::Color},
        {"alpha", ValueType::Float},
        {"active", ValueType::Bool},
        {"uvOffset", ValueType::Vec2},
    }};
    for (const auto& [name, t] : kKnown) {
        if (name == property) {
            type = t;
            return true;
        }
    }
    return false;
}

}  // namespace qe::anim
