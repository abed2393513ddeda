// A control's binding to a handler, written in data as
//   {on: ../../script, call: buildCollectManager.On_Click_Upgrade_Home, arg: 3}
#pragma once

#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/registry.h"

namespace qe {

// Made and moved without throwing: an empty Value allocates nothing (the check
// reads the throwing paths of the value's other kinds into its constructor).
// NOLINTNEXTLINE(bugprone-exception-escape)
struct Binding {
    ObjRef on;
    std::string component;
    std::string handler;
    Value arg;  // null: the handler takes no argument
    Component* target() const;
    Value invoke() const;
};

template <>
struct Codec<Binding> {
    static void decode(const Value& v, Binding& out, const LoadContext& c);
    static Value encode(const Binding& b);
};

// A copied control calls into the copy, not into the object it was copied from.
template <>
struct RefWalk<Binding> {
    static constexpr bool has = true;
    static void walk(Binding& b, const IdMap& f) { b.on.id = f(b.on.id); }
};

}  // namespace qe
