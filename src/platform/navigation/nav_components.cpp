/*
 * Ties scene objects to the agent simulation: a NavAgent holds an id into the AgentSystem, and
 * NavigationSystem owns that system together with the mesh it walks on. Component calls go through
 * NavigationSystem::current() and do nothing, or return a plain default, while there is no system,
 * mesh or id. Each step() first moves the agents and then writes their positions and headings back
 * to the objects. A new mesh means a new AgentSystem, so setMesh() voids the ids and enables the
 * agents again.
 */
#include "platform/navigation/nav_components.h"

namespace qe {

namespace {
// Looked up on each call and not to be stored: setMesh() destroys the AgentSystem, and a kept
// pointer would dangle.
nav::AgentSystem* agentsNow() {
    NavigationSystem* n = NavigationSystem::current();
    return n ? n->agents() : nullptr;
}
nav::AgentParams paramsOf(const NavAgent& a) {
    nav::AgentParams p;
    p.radius = a.radius;
    p.speed = a.speed;
    p.acceleration = a.acceleration;
    p.angularSpeed = a.angularSpeed;
    p.stoppingDistance = a.stoppingDistance;
    return p;
}
}  // namespace

// The id test keeps a second enable from adding a second agent. With no mesh yet nothing happens
// here; setMesh() calls this again once there is one.
void NavAgent::OnEnable() {
    if (nav::AgentSystem* s = agentsNow(); s && !id_) id_ = s->add(gameObject().position(), paramsOf(*this));
}

void NavAgent::OnDisable() {
    if (nav::AgentSystem* s = agentsNow(); s && id_) s->remove(id_);
    id_ = {};
}

bool NavAgent::SetDestination(Vec3 target) {
    nav::AgentSystem* s = agentsNow();
    return s && id_ && s->setDestination(id_, target);
}

void NavAgent::Stop() {
    if (nav::AgentSystem* s = agentsNow(); s && id_) s->stop(id_);
}

bool NavAgent::Warp(Vec3 p) {
    nav::AgentSystem* s = agentsNow();
    if (!s || !id_) return false;
    bool ok = s->warp(id_, p);
    // Read back from the system, as the agent may stand elsewhere than at the p asked for.
    if (ok) gameObject().setPosition(s->position(id_));
    return ok;
}

// The field is set even without an agent, so that the next OnEnable() hands it on.
void NavAgent::setSpeed(float v) {
    speed = v;
    if (nav::AgentSystem* s = agentsNow(); s && id_) s->setSpeed(id_, v);
}

bool NavAgent::isOnNavMesh() const {
    nav::AgentSystem* s = agentsNow();
    return s && id_ && s->isOnMesh(id_);
}
// Zero also means there is no agent, so it does not prove arrival by itself.
float NavAgent::remainingDistance() const {
    nav::AgentSystem* s = agentsNow();
    return s && id_ ? s->remainingDistance(id_) : 0;
}
bool NavAgent::pathPending() const {
    nav::AgentSystem* s = agentsNow();
    return s && id_ && s->pathPending(id_);
}
Vec3 NavAgent::velocity() const {
    nav::AgentSystem* s = agentsNow();
    return s && id_ ? s->velocity(id_) : Vec3(0);
}
Vec3 NavAgent::destination() const {
    nav::AgentSystem* s = agentsNow();
    return s && id_ ? s->destination(id_) : gameObject().position();
}

void NavAgent::describe(TypeBuilder<NavAgent>& t) {
    t.field("speed", &NavAgent::speed)
        .field("acceleration", &NavAgent::acceleration)
        .field("angularSpeed", &NavAgent::angularSpeed)
        .field("stoppingDistance", &NavAgent::stoppingDistance)
        .field("radius", &NavAgent::radius)
        .field("updateRotation", &NavAgent::updateRotation);
}
QE_COMPONENT(NavAgent);

void NavFloor::Awake() {
    NavigationSystem* navigation = NavigationSystem::current();
    if (!navigation || navigation->mesh()) return;
    const Vec3 c = gameObject().position();
    nav::TriangleSoup soup;
    soup.addQuad({c.x - size.x * 0.5f, c.z - size.y * 0.5f}, {c.x + size.x * 0.5f, c.z + size.y * 0.5f}, c.y);
    // Blocks are relative to the object: with c at (10, 0, 5), a block {-1, -2, 1, 2} covers x 9
    // to 11 and z 3 to 7, up to y 1.5.
    for (Vec4 b : blocks) soup.addBox({c.x + b.x, c.y, c.z + b.y}, {c.x + b.z, c.y + 1.5f, c.z + b.w});
    navigation->setMesh(std::make_unique<nav::NavMesh>(nav::NavMesh::build(soup)));
}

void NavFloor::describe(TypeBuilder<NavFloor>& t) {
    t.field("size", &NavFloor::size).field("blocks", &NavFloor::blocks);
}
QE_COMPONENT(NavFloor);

void NavigationSystem::setMesh(std::unique_ptr<nav::NavMesh> mesh) {
    std::vector<NavAgent*> live = world_.findComponents<NavAgent>();
    // Ids belong to the old system, and OnEnable() adds an agent only when its id is empty. The
    // old system goes before the mesh it was built on.
    for (NavAgent* a : live) a->id_ = {};
    agents_.reset();
    mesh_ = std::move(mesh);
    if (!mesh_) return;
    agents_ = std::make_unique<nav::AgentSystem>(*mesh_);
    // OnEnable() adds through current(), so this system must be the current one. It passes
    // position and parameters only: a destination has to be set again.
    for (NavAgent* a : live)
        if (a->isActiveAndEnabled()) a->OnEnable();
}

void NavigationSystem::step(float dt) {
    if (!agents_) return;
    agents_->step(dt);
    // A herd stands under one parent: its inverse is taken once rather than for every animal,
    // and an animal that did not move is not written again (which would make everything
    // below it work out its place anew).
    const GameObject* lastParent = nullptr;
    Mat4 parentAt(0), parentInverse(1);
    Quat parentTurnInverse(1, 0, 0, 0);
    for (NavAgent* a : world_.findComponents<NavAgent>()) {
        if (!a->id_ || !a->enabled()) continue;
        GameObject& o = a->gameObject();
        const GameObject* parent = o.parent();
        // Comparing the parent alone is not enough: it may itself be an agent that this loop has
        // just moved.
        if (parent && (parent != lastParent || parent->localToWorld() != parentAt)) {
            lastParent = parent;
            parentAt = parent->localToWorld();
            parentInverse = glm::inverse(parentAt);
            parentTurnInverse = glm::inverse(parent->rotation());
        }
        Vec3 local = agents_->position(a->id_);
        // From world to parent space; under an unturned parent at (10, 0, 0), world (12, 0, 3)
        // becomes (2, 0, 3).
        if (parent) local = Vec3(parentInverse * Vec4(local, 1));
        if (local != o.localPosition()) o.setLocalPosition(local);
        // An agent at or below this speed keeps the heading it had.
        if (a->updateRotation && glm::length(agents_->velocity(a->id_)) > 0.05f) {
            // The turn eulerDegrees gives for a heading alone, without working out the sine
            // and cosine of the two zero angles.
            const Quat none(1, 0, 0, 0);
            const Quat turn =
                glm::angleAxis(glm::radians(agents_->yawDegrees(a->id_)), Vec3(0, 1, 0)) * none * none;
            o.setLocalRotation(parent ? parentTurnInverse * turn : turn);
        }
    }
}

std::optional<Vec3> NavigationSystem::nearestPoint(Vec3 p) const {
    return mesh_ ? mesh_->nearestPointAnywhere(p) : std::nullopt;
}

}  // namespace qe
