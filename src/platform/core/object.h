// Scene objects and the component base.
//
// An object has a name, a tag, a transform, children and components. Objects
// live in the World's slot table; everything that must survive a frame holds
// an ObjectId (or a Ref<T>), never a raw pointer.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/value.h"

namespace qe {

class World;
class GameObject;
struct TypeInfo;
class Routine;

class Component {
  public:
    virtual ~Component() = default;

    // Life cycle, in this fixed order for each component.
    virtual void Awake() {}     // its object is first active
    virtual void OnEnable() {}  // active and enabled
    virtual void Start() {}     // once, before its first frame step
    // The frame steps. A component whose type has none of its own is reached once: the
    // default notes that, and the world passes it by from then on.
    virtual void Update() { skipSteps_ |= kNoUpdate; }          // every frame
    virtual void LateUpdate() { skipSteps_ |= kNoLateUpdate; }  // every frame, after animation
    virtual void FixedUpdate() { skipSteps_ |= kNoFixedUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Contacts of this object's colliders with another object's.
    virtual void OnCollisionEnter(GameObject& other) {}
    virtual void OnCollisionExit(GameObject& other) {}
    virtual void OnTriggerEnter(GameObject& other) {}
    virtual void OnTriggerExit(GameObject& other) {}
    // The same in the flat side-view world; a collision tells its first point of contact.
    virtual void OnTriggerEnter2D(GameObject& other) {}
    virtual void OnCollisionEnter2D(GameObject& other, Vec2 contactPoint) {}

    GameObject& gameObject() const { return *object_; }
    World& world() const;
    const TypeInfo& type() const { return *type_; }
    const std::string& typeName() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool destroyed() const { return destroyed_; }

    // Routines stop when the object is deactivated or destroyed.
    void startRoutine(Routine&& routine);
    void stopAllRoutines();
    // Delayed calls by handler name; they still fire while the object is
    // inactive, and die with the object.
    void invoke(std::string_view handler, float delay);
    void invokeRepeating(std::string_view handler, float delay, float rate);
    void cancelInvoke(std::string_view handler = {});
    bool isInvoking(std::string_view handler) const;

    // Name-based access shared by scenes, bindings and the test driver.
    Value call(std::string_view handler, const std::vector<Value>& args = {});
    Value getField(std::string_view field) const;
    void setField(std::string_view field, const Value& value);

    uint64_t order() const { return order_; }

  private:
    friend class World;
    friend class GameObject;
    GameObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    uint64_t order_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    static constexpr uint8_t kNoUpdate = 1, kNoLateUpdate = 2, kNoFixedUpdate = 4;
    uint8_t skipSteps_ = 0;
};

class GameObject {
  public:
    std::string name;
    std::string tag;
    int layer = 0;

    ObjectId id() const { return id_; }
    World& world() const { return *world_; }
    int scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInTree_; }
    // Finished and active: what finding, drawing and touches may see.
    bool live() const { return !building_ && activeInHierarchy(); }
    void setActive(bool on);

    // Transform. Local values are relative to the parent.
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat q);
    void setLocalEuler(Vec3 degrees) { setLocalRotation(eulerDegrees(degrees)); }
    void setLocalScale(Vec3 s);
    Vec3 position() const;
    Quat rotation() const;
    Vec3 euler() const { return toEulerDegrees(rotation()); }
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    void setEuler(Vec3 degrees) { setRotation(eulerDegrees(degrees)); }
    const Mat4& localToWorld() const;
    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    // Hierarchy. Child lookups see inactive children too.
    GameObject* parent() const;
    void setParent(GameObject* parent, bool keepWorld = true);
    const std::vector<ObjectId>& childIds() const { return children_; }
    size_t childCount() const { return children_.size(); }
    GameObject* child(size_t i) const;
    GameObject* child(std::string_view name) const;
    // A slash path of child names below this object ("body/head"); ".." goes up.
    GameObject* findRelative(std::string_view path) const;
    std::string path() const;  // full path from the scene root, for messages

    // Components.
    // Systems ask every object for its components every frame; the answer for a
    // type is kept until the object's components change.
    template <class T>
    T* get() const {
        const std::type_info* key = &typeid(T);
        for (const Lookup& l : lookups_)
            if (l.type == key)
                return l.component && !l.component->destroyed_ ? static_cast<T*>(l.typed) : nullptr;
        Lookup found{key, nullptr, nullptr};
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) {
                found = {key, c.get(), t};
                break;
            }
        lookups_.push_back(found);
        return static_cast<T*>(found.typed);
    }
    template <class T>
    T* getInChildren(bool includeInactive = false) const;
    template <class T>
    void getAllInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* add() {
        return static_cast<T*>(addComponent(typeid(T)));
    }
    Component* addComponent(const std::type_index& type);
    Component* addComponent(std::string_view typeName);
    Component* component(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class World;
    friend class DefinitionBuilder;
    World* world_ = nullptr;
    ObjectId id_;
    int scene_ = 0;
    bool activeSelf_ = true;
    bool activeInTree_ = true;  // active itself and under active parents; kept as they change
    void refreshActive();
    bool destroyQueued_ = false;
    bool building_ = false;  // made by a load or a copy that is not finished yet: nobody finds it
    ObjectId parent_;
    std::vector<ObjectId> children_;
    std::vector<std::unique_ptr<Component>> components_;
    struct Lookup {
        const std::type_info* type;
        Component* component;  // null: the object has none of that type
        void* typed;           // the same component as that type
    };
    mutable std::vector<Lookup> lookups_;

    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
    mutable Mat4 world_matrix_{1};
    mutable bool dirty_ = true;
    void markDirty();
};

template <class T>
T* GameObject::getInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = get<T>()) return t;
    for (size_t i = 0; i < children_.size(); ++i)
        if (GameObject* c = child(i))
            if (T* t = c->getInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::getAllInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    for (size_t i = 0; i < children_.size(); ++i)
        if (GameObject* c = child(i)) c->getAllInChildren<T>(out, includeInactive);
}

}  // namespace qe
