// Showing and hiding scene objects held by reference; an unset reference is
// left alone and reads as hidden.
#pragma once

#include "platform/core/world.h"

inline void showObject(const qe::ObjRef& o, bool on) {
    if (qe::GameObject* g = o.get()) g->setActive(on);
}

inline bool objectShown(const qe::ObjRef& o) {
    const qe::GameObject* g = o.get();
    return g && g->activeSelf();
}
