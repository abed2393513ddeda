/*
 * Wraps a Box2D world behind body ids made of a slot index and a generation. add fills a slot and
 * stores its index in the Box2D body, which is how contact callbacks and ray hits find their way
 * back to ids and user ids. step turns elapsed time into fixed steps, and the touches reported
 * meanwhile gather in events_, which the next call clears. An id whose body is gone fails the
 * generation check, so reads through it give zero values and changes through it do nothing.
 */
#include "platform/physics/physics2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace qe::phys {

namespace {

// Solver passes per fixed step: more of them make contacts stiffer and cost more time.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// With steps of 1/50 s, one call to step simulates at most 5 * 0.02 = 0.1 s.
constexpr int kMaxStepsPerCall = 5;

b2Vec2 b2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 qeVec(const b2Vec2& v) {
    return {v.x, v.y};
}

// A null body marks a free slot. The generation outlives the body, so that the next one to use the
// index gets a different id.
struct Slot {
    std::uint32_t generation = 1;
    b2Body* body = nullptr;
    UserId userId = 0;
    int layer = 0;
};

}  // namespace

// World and contact listener in one object. The world keeps a plain pointer to the listener, so an
// Impl must stay at its address for life, which holding it by unique_ptr ensures.
struct PhysicsWorld2D::Impl : b2ContactListener {
    b2World world;
    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;
    // Borrowed from the owning PhysicsWorld2D; while it is null, report drops touches.
    std::vector<ContactEvent2D>* events = nullptr;

    explicit Impl(Vec2 gravity) : world(b2(gravity)) { world.SetContactListener(this); }

    // Null for an empty, out-of-range or outdated id. If slot 2 is removed at generation 1 and
    // filled again, the old id {2, 1} no longer matches generation 2. The result points into a
    // vector that add can grow, so do not keep it across an add.
    Slot* get(BodyId id) {
        if (!id || id.index >= slots.size()) return nullptr;
        Slot& s = slots[id.index];
        return s.body && s.generation == id.generation ? &s : nullptr;
    }
    const Slot* get(BodyId id) const { return const_cast<Impl*>(this)->get(id); }
    b2Body* body(BodyId id) const {
        const Slot* s = get(id);
        return s ? s->body : nullptr;
    }
    // The user data holds the slot index itself, not an address, so 0 is a real slot.
    static std::uint32_t slotOf(b2Body* b) { return static_cast<std::uint32_t>(b->GetUserData().pointer); }

    // Box2D calls this in the middle of a step, when the world is locked and bodies cannot be
    // added or destroyed, so it only records. Both user ids are copied into the event and stay
    // readable after a body is removed.
    void report(ContactEvent::Kind kind, b2Contact* c) {
        if (events == nullptr) return;
        auto ia = slotOf(c->GetFixtureA()->GetBody()), ib = slotOf(c->GetFixtureB()->GetBody());
        // Box2D picks the order of the two fixtures; sorting by slot makes the order in the event
        // independent of it.
        if (ia > ib) std::swap(ia, ib);
        const bool trigger = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
        Vec2 point = qeVec(c->GetFixtureB()->GetBody()->GetPosition());
        // Sensors produce no manifold points, so only a solid touch that begins can supply a real
        // contact point.
        if (!trigger && kind == ContactEvent::Kind::Begin && c->GetManifold()->pointCount > 0) {
            b2WorldManifold m;
            c->GetWorldManifold(&m);
            point = qeVec(m.points[0]);
        }
        events->push_back({kind,
                           {ia, slots[ia].generation},
                           {ib, slots[ib].generation},
                           slots[ia].userId,
                           slots[ib].userId,
                           trigger,
                           point});
    }
    void BeginContact(b2Contact* c) override { report(ContactEvent::Kind::Begin, c); }
    void EndContact(b2Contact* c) override { report(ContactEvent::Kind::End, c); }
};

PhysicsWorld2D::PhysicsWorld2D(Vec2 gravity) : impl_(std::make_unique<Impl>(gravity)) {
    impl_->events = &events_;
}
// Members are destroyed in reverse order of declaration, so events_ is gone before impl_ takes
// down the world. The null pointer keeps report from writing to it.
PhysicsWorld2D::~PhysicsWorld2D() {
    impl_->events = nullptr;  // bodies torn down with the world end no touches worth telling
}

BodyId PhysicsWorld2D::add(const Body2DDesc& d) {
    auto& s = *impl_;
    std::uint32_t index;
    // The lowest free index is taken, not the latest: with 4, 1 and 3 free, the new body gets 1.
    // This keeps the slot order that overlapCircle reports independent of the order of removals.
    // The scan is linear in the number of free slots.
    if (!s.freeSlots.empty()) {
        auto it = std::min_element(s.freeSlots.begin(), s.freeSlots.end());
        index = *it;
        s.freeSlots.erase(it);
    } else {
        index = static_cast<std::uint32_t>(s.slots.size());
        s.slots.emplace_back();
    }
    b2BodyDef def;
    def.type = d.type == Body2DType::Dynamic     ? b2_dynamicBody
               : d.type == Body2DType::Kinematic ? b2_kinematicBody
                                                 : b2_staticBody;
    def.position = b2(d.position);
    def.angle = glm::radians(d.angleDegrees);
    def.fixedRotation = d.fixedRotation;
    def.gravityScale = d.gravityScale;
    def.userData.pointer = index;
    b2Body* body = s.world.CreateBody(&def);

    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef fix;
    if (d.circle) {
        circle.m_radius = d.radius;
        fix.shape = &circle;
    } else {
        box.SetAsBox(d.halfExtents.x, d.halfExtents.y);
        fix.shape = &box;
    }
    fix.density = d.density;
    fix.friction = d.friction;
    fix.restitution = d.restitution;
    fix.isSensor = d.trigger;
    // CreateFixture clones the shape, so the local box and circle may go out of scope afterwards.
    body->CreateFixture(&fix);

    s.slots[index].body = body;
    s.slots[index].userId = d.userId;
    s.slots[index].layer = d.layer;
    return {index, s.slots[index].generation};
}

void PhysicsWorld2D::remove(BodyId id) {
    Slot* s = impl_->get(id);
    if (s == nullptr) return;
    impl_->world.DestroyBody(s->body);  // tells the end of its touches while the slot still names it
    s->body = nullptr;
    // The bump outdates every id handed out for this body. On overflow 0 is skipped, so a slot's
    // generation is at least 1.
    if (++s->generation == 0) s->generation = 1;
    impl_->freeSlots.push_back(id.index);
}

bool PhysicsWorld2D::contains(BodyId id) const {
    return impl_->get(id) != nullptr;
}

void PhysicsWorld2D::setTransform(BodyId id, Vec2 position, float angleDegrees) {
    if (b2Body* b = impl_->body(id)) b->SetTransform(b2(position), glm::radians(angleDegrees));
}
// An unknown id gives (0, 0), which a body at the origin gives too; contains tells the two apart.
Vec2 PhysicsWorld2D::position(BodyId id) const {
    b2Body* b = impl_->body(id);
    return b ? qeVec(b->GetPosition()) : Vec2(0);
}
float PhysicsWorld2D::angleDegrees(BodyId id) const {
    b2Body* b = impl_->body(id);
    return b ? glm::degrees(b->GetAngle()) : 0.0f;
}
// Box2D adds up forces until a step uses and then clears them. When one call to step runs several
// fixed steps, the force acts in the first only; when it runs none, the force waits. The true
// wakes a sleeping body.
void PhysicsWorld2D::applyForce(BodyId id, Vec2 force) {
    if (b2Body* b = impl_->body(id)) b->ApplyForceToCenter(b2(force), true);
}
void PhysicsWorld2D::applyImpulse(BodyId id, Vec2 impulse) {
    if (b2Body* b = impl_->body(id)) b->ApplyLinearImpulseToCenter(b2(impulse), true);
}
void PhysicsWorld2D::setVelocity(BodyId id, Vec2 v) {
    if (b2Body* b = impl_->body(id)) b->SetLinearVelocity(b2(v));
}
Vec2 PhysicsWorld2D::velocity(BodyId id) const {
    b2Body* b = impl_->body(id);
    return b ? qeVec(b->GetLinearVelocity()) : Vec2(0);
}

// The direction may have any length above zero. For direction (0, 2) and maxDistance 10 the ray
// ends 10 units up, and a hit at fraction 0.3 is reported at distance 3. Box2D reports no hit for
// a shape that contains the origin.
std::optional<RayHit2D> PhysicsWorld2D::raycast(Vec2 origin, Vec2 direction, float maxDistance) const {
    float len = glm::length(direction);
    // Written as negated comparisons so that NaN is turned away along with zero and negative
    // values.
    if (!(len > 0) || !(maxDistance > 0)) return std::nullopt;
    struct Closest : b2RayCastCallback {
        b2Fixture* fixture = nullptr;
        b2Vec2 point{}, normal{};
        float fraction = 1;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float t) override {
            if (f->IsSensor()) return -1;  // ignore and go on
            fixture = f;
            point = p;
            normal = n;
            fraction = t;
            return t;  // only nearer hits from now on
        }
    } cb;
    Vec2 to = origin + direction * (maxDistance / len);
    impl_->world.RayCast(&cb, b2(origin), b2(to));
    if (cb.fixture == nullptr) return std::nullopt;
    auto index = Impl::slotOf(cb.fixture->GetBody());
    const Slot& s = impl_->slots[index];
    return RayHit2D{
        {index, s.generation}, s.userId, qeVec(cb.point), qeVec(cb.normal), cb.fraction * maxDistance};
}

UserId PhysicsWorld2D::userId(BodyId id) const {
    const Slot* s = impl_->get(id);
    return s ? s->userId : 0;
}

// A Box2D ray misses shapes it starts inside, so those are tested point by point first when the
// setting asks for it. If several contain the start, the lowest slot wins, with a zero normal
// because no surface was crossed.
std::optional<RayHit2D> PhysicsWorld2D::linecast(Vec2 from, Vec2 to, LayerMask mask) const {
    const auto& slots = impl_->slots;
    // Bit n of the mask stands for layer n: a body on layer 3 passes mask 8, since 8 >> 3 is 1.
    auto wanted = [&](b2Fixture* f) { return (mask >> slots[Impl::slotOf(f->GetBody())].layer) & 1u; };
    if (queriesStartInColliders_)
        for (std::uint32_t i = 0; i < slots.size(); ++i)
            if (b2Body* b = slots[i].body)
                for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
                    if (!f->IsSensor() && wanted(f) && f->TestPoint(b2(from)))
                        return RayHit2D{{i, slots[i].generation}, slots[i].userId, from, Vec2(0), 0};
    // Box2D asserts on a ray of zero length. The check comes after the containment test, so a
    // single point can still find the body around it.
    if (from == to) return std::nullopt;
    struct Closest : b2RayCastCallback {
        // A local struct cannot use the function's local variables, so the filter is handed in as
        // a member.
        std::function<bool(b2Fixture*)> wanted;
        b2Fixture* fixture = nullptr;
        b2Vec2 point{}, normal{};
        float fraction = 1;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float t) override {
            if (f->IsSensor() || !wanted(f)) return -1;
            fixture = f;
            point = p;
            normal = n;
            fraction = t;
            return t;
        }
    } cb;
    cb.wanted = wanted;
    impl_->world.RayCast(&cb, b2(from), b2(to));
    if (cb.fixture == nullptr) return std::nullopt;
    auto index = Impl::slotOf(cb.fixture->GetBody());
    return RayHit2D{{index, slots[index].generation},
                    slots[index].userId,
                    qeVec(cb.point),
                    qeVec(cb.normal),
                    cb.fraction * glm::distance(from, to)};
}

// Tests the exact shapes of all live bodies instead of asking the broad phase, so the cost grows
// with the number of slots.
std::vector<BodyId> PhysicsWorld2D::overlapCircle(Vec2 center, float radius, LayerMask mask) const {
    b2CircleShape circle;
    circle.m_radius = radius;
    circle.m_p = b2(center);
    // The circle already carries its centre in world coordinates, so its own transform must add
    // nothing.
    b2Transform identity;
    identity.SetIdentity();
    std::vector<BodyId> out;
    const auto& slots = impl_->slots;
    for (std::uint32_t i = 0; i < slots.size(); ++i) {
        b2Body* b = slots[i].body;
        if (!b || !((mask >> slots[i].layer) & 1u)) continue;
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            if (b2TestOverlap(f->GetShape(), 0, &circle, 0, b->GetTransform(), identity)) {
                out.push_back({i, slots[i].generation});
                // One overlapping fixture is enough; going on could list the body twice.
                break;
            }
    }
    return out;
}

// Time short of a full step is carried over: at 1/50 s, a call with 0.05 runs two steps and keeps
// about 0.01.
void PhysicsWorld2D::step(float dt) {
    // Cleared once per call and not per fixed step, so the touches of all steps in this call are
    // kept together.
    events_.clear();
    accumulator_ += dt;
    int n = 0;
    while (accumulator_ >= kFixedStep && n < kMaxStepsPerCall) {
        impl_->world.Step(kFixedStep, kVelocityIterations, kPositionIterations);
        accumulator_ -= kFixedStep;
        ++n;
        ++steps_;
    }
    // At the cap, time still owed is cut to one step so that a long stall is not caught up over
    // many calls. A call with 0.5 s runs 5 steps, and the remaining 0.4 s shrinks to 0.02.
    if (n == kMaxStepsPerCall) accumulator_ = std::min(accumulator_, kFixedStep);
}

}  // namespace qe::phys
