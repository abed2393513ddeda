// Generation-checked handles: a handle to a destroyed object reads as none.
#pragma once

#include <cstdint>
#include <functional>

namespace qe {

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 is never a live generation
    explicit operator bool() const { return generation != 0; }
    bool operator==(const ObjectId&) const = default;
};

}  // namespace qe

template <>
struct std::hash<qe::ObjectId> {
    size_t operator()(const qe::ObjectId& id) const noexcept {
        return (static_cast<size_t>(id.index) << 32) ^ id.generation;
    }
};
