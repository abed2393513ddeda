// References that survive frames: to an object, or to a component of type T
// on an object. Both read as none once the object is destroyed.
#pragma once

#include "platform/core/handle.h"

namespace qe {

class GameObject;
class Component;
GameObject* resolveObject(ObjectId id);

class ObjRef {
  public:
    ObjRef() = default;
    ObjRef(const GameObject* o);  // NOLINT: a reference is made from an object freely
    ObjectId id;
    GameObject* get() const { return resolveObject(id); }
    GameObject* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjRef& o) const { return get() == o.get(); }
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(T* c);  // NOLINT
    ObjectId id;
    T* get() const;
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
};

}  // namespace qe
