// Reaching components of other parts of the field by name: the animals'
// behaviour and a few screen operations are addressed through the type
// table, so a part that is absent from a scene reads as "nothing to do"
// instead of stopping the frame.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/registry.h"
#include "platform/core/world.h"

namespace named {

inline qe::Component* component(const qe::GameObject* o, std::string_view type) {
    return o ? o->component(type) : nullptr;
}

inline bool hasField(const qe::Component* c, std::string_view field) {
    return c && c->type().field(field);
}

template <class T>
T get(const qe::Component* c, std::string_view field, T fallback) {
    if (!hasField(c, field)) return fallback;
    qe::Value v = c->getField(field);
    if constexpr (std::is_same_v<T, bool>) {
        if (v.is_boolean()) return v.get<bool>();
        if (v.is_number()) return v.get<int>() != 0;
        return fallback;
    } else {
        return v.is_number() ? v.get<T>() : fallback;
    }
}

inline void set(qe::Component* c, std::string_view field, const qe::Value& value) {
    if (hasField(c, field)) c->setField(field, value);
}

inline bool call(qe::Component* c, std::string_view handler, const std::vector<qe::Value>& args = {}) {
    if (!c || !c->type().handler(handler)) return false;
    c->call(handler, args);
    return true;
}

// The moveManager of an animal object, or null.
inline qe::Component* moveManagerOf(const qe::GameObject* o) {
    return component(o, "moveManager");
}

}  // namespace named
