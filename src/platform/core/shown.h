// Showing and hiding objects through references that may have gone: an empty
// reference is left alone, and showing what is shown changes nothing.
#pragma once

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace qe {

inline void show(const ObjRef& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}
// The object of a component.
template <class T>
void show(const Ref<T>& c, bool on) {
    if (T* t = c.get()) t->gameObject().setActive(on);
}
// Shown by its own switch, whatever its parents are.
inline bool shown(const ObjRef& o) {
    const GameObject* g = o.get();
    return g && g->activeSelf();
}

}  // namespace qe
