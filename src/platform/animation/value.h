// Values that animation curves produce and a sink receives.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/math.h"

namespace qe::anim {

// The order matches the alternatives of Value.
enum class ValueType : std::uint8_t { Float, Vec2, Vec3, Color, Bool };

using Value = std::variant<float, Vec2, Vec3, Color, bool>;

// Number of floats a value of this type is blended as.
constexpr int componentCount(ValueType type) {
    switch (type) {
        case ValueType::Float:
            return 1;
        case ValueType::Vec2:
            return 2;
        case ValueType::Vec3:
            return 3;
        case ValueType::Color:
            return 4;
        case ValueType::Bool:
            return 1;
    }
    return 1;
}

inline ValueType typeOf(const Value& value) {
    return static_cast<ValueType>(value.index());
}

// Flat float form used for blending; `out` holds componentCount(type) floats.
void toFloats(const Value& value, float* out);
Value fromFloats(ValueType type, const float* in);

std::string_view typeName(ValueType type);

// The type a well-known property must have, or false for free float-like properties ("fill").
bool knownPropertyType(std::string_view property, ValueType& type);

}  // namespace qe::anim
