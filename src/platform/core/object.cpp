/*
 * Keeps the scene tree's cached state in step: world matrices, active flags and component lookups.
 * Objects refer to each other by ids that are resolved through the world, so a lookup can come
 * back null. A changed transform only marks its subtree dirty, and localToWorld recomputes on
 * demand; a changed active state or parent is pushed down at once and then reported to the world.
 * Components hand timing and enabling to the world and reach handlers and fields by name through
 * their registered type.
 */
#include "platform/core/object.h"

#include <algorithm>

#include "platform/core/registry.h"
#include "platform/core/world.h"

namespace qe {

// ---- Component ----

World& Component::world() const {
    return object_->world();
}
const std::string& Component::typeName() const {
    return type_->name;
}

void Component::setEnabled(bool on) {
    object_->world().setComponentEnabled(*this, on);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_->activeInHierarchy();
}

void Component::startRoutine(Routine&& routine) {
    world().startRoutine(*this, std::move(routine));
}
void Component::stopAllRoutines() {
    world().stopRoutines(object_->id());
}
void Component::invoke(std::string_view handler, float delay) {
    world().invoke(*this, handler, delay, -1);
}
void Component::invokeRepeating(std::string_view handler, float delay, float rate) {
    world().invoke(*this, handler, delay, rate);
}
void Component::cancelInvoke(std::string_view handler) {
    world().cancelInvoke(*this, handler);
}
bool Component::isInvoking(std::string_view handler) const {
    return world().isInvoking(*this, handler);
}

Value Component::call(std::string_view handler, const std::vector<Value>& args) {
    const HandlerInfo* h = type_->handler(handler);
    LoadContext ctx{object_->path() + ": " + type_->name + "." + std::string(handler), object_->id(),
                    nullptr};
    if (!h) ctx.fail("no such handler");
    // Only too few arguments are refused; extra ones are passed on to the handler.
    if (static_cast<int>(args.size()) < h->arity)
        ctx.fail("takes " + std::to_string(h->arity) + " arguments, got " + std::to_string(args.size()));
    return h->call(*this, args, ctx);
}

Value Component::getField(std::string_view field) const {
    const FieldInfo* f = type_->field(field);
    if (!f)
        throw DataError(object_->path() + ": " + type_->name + " has no field \"" + std::string(field) +
                        "\"");
    return f->get(*this);
}

void Component::setField(std::string_view field, const Value& value) {
    const FieldInfo* f = type_->field(field);
    LoadContext ctx{object_->path() + ": " + type_->name + "." + std::string(field), object_->id(), nullptr};
    if (!f) ctx.fail("no such field");
    f->set(*this, value, ctx);
}

// ---- GameObject ----

void GameObject::refreshActive() {
    const GameObject* p = parent();
    const bool now = activeSelf_ && (!p || p->activeInTree_);
    // Children depend on this object only through activeInTree_, so when it is unchanged the
    // subtree below needs no visit. A child switched on under an inactive parent stops here.
    if (now == activeInTree_) return;
    activeInTree_ = now;
    for (ObjectId c : children_)
        if (GameObject* k = world_->object(c)) k->refreshActive();
}

void GameObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    // Read before the change, because the world is told the earlier state once the whole subtree
    // is up to date.
    bool was = activeInHierarchy();
    activeSelf_ = on;
    refreshActive();
    world_->onActiveChanged(*this, was);
}

void GameObject::markDirty() {
    // A dirty object's descendants are dirty already: localToWorld cleans the ancestors before it
    // clears a child's flag.
    if (dirty_) return;
    dirty_ = true;
    for (ObjectId c : children_)
        if (GameObject* k = world_->object(c)) k->markDirty();
}

void GameObject::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    // Cleared first, or markDirty would return at once on an object that is already dirty and not
    // walk its children.
    dirty_ = false;
    markDirty();
}
void GameObject::setLocalRotation(Quat q) {
    // mat4_cast expects a unit quaternion; any other length would distort the matrix.
    localRotation_ = glm::normalize(q);
    dirty_ = false;
    markDirty();
}
void GameObject::setLocalScale(Vec3 s) {
    localScale_ = s;
    dirty_ = false;
    markDirty();
}

const Mat4& GameObject::localToWorld() const {
    if (dirty_) {
        // Read from right to left: scale, rotate, then move. With scale 2 and position (1,0,0),
        // the local point (1,0,0) lands on (3,0,0).
        Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1), localScale_);
        GameObject* p = parent();
        world_matrix_ = p ? p->localToWorld() * local : local;
        dirty_ = false;
    }
    return world_matrix_;
}

Vec3 GameObject::position() const {
    return Vec3(localToWorld()[3]);
}

Quat GameObject::rotation() const {
    // Built from the quaternions rather than the matrix, so scale in the chain does not get into
    // the result.
    Quat q = localRotation_;
    for (GameObject* p = parent(); p; p = p->parent()) q = p->localRotation_ * q;
    return q;
}

void GameObject::setPosition(Vec3 p) {
    GameObject* par = parent();
    // Brings the world point into the parent's space, which needs a matrix that can be inverted.
    // Under a parent at (10,0,0) with scale 2, world (14,0,0) becomes local (2,0,0).
    setLocalPosition(par ? Vec3(glm::inverse(par->localToWorld()) * Vec4(p, 1)) : p);
}

void GameObject::setRotation(Quat q) {
    GameObject* par = parent();
    // rotation() is the parent's rotation times the local one, so the parent's inverse goes on the
    // left.
    setLocalRotation(par ? glm::inverse(par->rotation()) * q : q);
}

GameObject* GameObject::parent() const {
    return world_->object(parent_);
}

void GameObject::setParent(GameObject* newParent, bool keepWorld) {
    if (newParent == parent()) return;
    for (GameObject* p = newParent; p; p = p->parent())
        if (p == this) return;  // never under itself
    // These three must be read before the links change; afterwards they would follow the new
    // parent.
    bool was = activeInHierarchy();
    Vec3 wp = position();
    Quat wr = rotation();
    if (GameObject* old = parent()) std::erase(old->children_, id_);
    // The default id has generation 0, which is never live, so a root's parent reads as none.
    parent_ = newParent ? newParent->id_ : ObjectId{};
    ++world_->shapeChanges_;
    if (newParent) {
        newParent->children_.push_back(id_);
        scene_ = newParent->scene_;
    }
    refreshActive();
    dirty_ = false;
    markDirty();
    // Position and rotation are restored, but the local scale stays, so the size in the world
    // follows the new parent.
    if (keepWorld) {
        setPosition(wp);
        setRotation(wr);
    }
    world_->onActiveChanged(*this, was);
}

GameObject* GameObject::child(size_t i) const {
    return i < children_.size() ? world_->object(children_[i]) : nullptr;
}

GameObject* GameObject::child(std::string_view n) const {
    for (ObjectId c : children_)
        if (GameObject* k = world_->object(c); k && k->name == n) return k;
    return nullptr;
}

GameObject* GameObject::findRelative(std::string_view path) const {
    const GameObject* at = this;
    while (at && !path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts and "." stay in place: "../body//head" goes up, to body, then to head. An
        // empty path gives this object, and a missing part ends the walk with null.
        if (part.empty() || part == ".") continue;
        at = part == ".." ? at->parent() : at->child(part);
    }
    return const_cast<GameObject*>(at);
}

std::string GameObject::path() const {
    std::vector<const GameObject*> chain;  // this object up to its root
    for (const GameObject* o = this; o; o = o->parent()) chain.push_back(o);
    std::string p;
    // The chain runs from the object to its root, so it is read backwards: {head, body, root}
    // gives "root/body/head".
    for (size_t i = chain.size(); i-- > 0;) {
        p += chain[i]->name;
        if (i > 0) p += '/';
    }
    return p;
}

Component* GameObject::addComponent(const std::type_index& type) {
    const TypeInfo* info = Registry::get().find(type);
    if (!info) throw std::logic_error(std::string("component type not registered: ") + type.name());
    return addComponent(info->name);
}

Component* GameObject::addComponent(std::string_view typeName) {
    const TypeInfo* info = Registry::get().find(typeName);
    if (!info) throw DataError(path() + ": unknown component \"" + std::string(typeName) + "\"");
    auto c = info->create();
    // Owner and type are set before the world hears of the component, since its accessors
    // dereference both.
    c->object_ = this;
    c->type_ = info;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    // The cache also remembers types that were not found, and such an entry would hide the new
    // component from get().
    lookups_.clear();
    world_->onComponentAdded(*raw);
    return raw;
}

Component* GameObject::component(std::string_view typeName) const {
    // An exact name wins over a derived type, even if the derived component was added earlier.
    for (auto& c : components_)
        if (!c->destroyed_ && c->type_->name == typeName) return c.get();
    // A base type name finds a derived component too.
    const TypeInfo* wanted = Registry::get().find(typeName);
    if (!wanted) return nullptr;
    for (auto& c : components_)
        if (!c->destroyed_ && wanted->is && wanted->is(*c)) return c.get();
    return nullptr;
}

}  // namespace qe

namespace qe {
ObjRef::ObjRef(const GameObject* o) {
    // A null object leaves the id at its default, which reads as none.
    if (o) id = o->id();
}
}  // namespace qe
