/*
 * Wraps a Bullet dynamics world behind generation-checked ids, so that callers never hold a Bullet
 * pointer. Bodies live in numbered slots, and the slot number is also stored in the Bullet object,
 * which is how ray hits and contacts find their way back to an id and user id. The fixed steps
 * move dynamic bodies and then compare touching pairs with the previous step's to make events.
 * Characters are kinematic capsules moved between steps by sweeps of their own; the next step only
 * sees where they ended up.
 */
#include "platform/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace qe::phys {

namespace {

constexpr int kMaxStepsPerCall = 5;  // a slow frame drops simulated time rather than snowballing
constexpr int kMaxSlides = 4;        // wall contacts one character move may slide along
constexpr float kSkin = 0.01f;       // gap a character keeps from what it touches
// Used twice: as the shortest remaining motion worth another sweep, and as how squarely a surface
// must face the motion to count as a hit.
constexpr float kMinMove = 1e-5f;
constexpr float kCeilingNormal = -0.7f;  // hit normals pointing down further than this are ceilings

btVector3 bt(Vec3 v) {
    return {v.x, v.y, v.z};
}
// Bullet's constructor takes x, y, z, w while Quat takes w first: the identity Quat(1, 0, 0, 0)
// must become (0, 0, 0, 1).
btQuaternion bt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
Vec3 qeVec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
Quat qeQuat(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

// Layer 3 gives group 8. The shift needs a layer in 0..31, which add checks; it is unsigned so
// that layer 31 reaches the top bit without signed overflow.
int groupOf(int layer) {
    return static_cast<int>(1u << layer);
}

// Walking state kept beside the body. minGroundUp is the smallest upward part of a normal that
// still counts as ground, and grounded is the result of the last move, which the next move reads
// before replacing it.
struct Character {
    float radius = 0, height = 0;
    float minGroundUp = 0;
    float stepDown = 0;
    LayerMask collidesWith = kAllLayers;
    bool grounded = false;
};

// One slot. The rigid body points at the shape and motion state, and a mesh shape reads
// meshArrays, which points into the two vectors. All of these sit on the heap, so the pointers
// hold when the slot vector grows and moves its bodies.
struct Body {
    std::uint32_t generation = 1;
    bool alive = false;
    Motion motion = Motion::Static;
    UserId userId = 0;
    int layer = 0;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArrays;
    std::vector<Vec3> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btDefaultMotionState> motionState;
    std::unique_ptr<btRigidBody> rigid;
    std::optional<Character> character;
};

bool fixedInPlace(const btCollisionObject* o) {
    return o->isStaticObject() && !o->isKinematicObject();  // Bullet marks kinematic bodies static too
}

// Bodies the simulation does not move (static, or kinematic ones that follow their
// objects) meet only bodies it does move, or a trigger. A herd of kinematic
// animal colliders standing together would otherwise make contacts nobody reads.
bool unmoved(const btCollisionObject* o) {
    return o->isStaticOrKinematicObject() &&
           !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

// Installing a filter replaces Bullet's own group and mask test, so the test is repeated here. Two
// fixed bodies never pair, even if one is a trigger; a kinematic trigger against a wall does pair.
struct SkipStaticPairs : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        const auto* oa = static_cast<btCollisionObject*>(a->m_clientObject);
        const auto* ob = static_cast<btCollisionObject*>(b->m_clientObject);
        if ((fixedInPlace(oa) && fixedInPlace(ob)) || (unmoved(oa) && unmoved(ob))) return false;
        return (a->m_collisionFilterGroup & b->m_collisionFilterMask) != 0 &&
               (b->m_collisionFilterGroup & a->m_collisionFilterMask) != 0;
    }
};

// A character's sweep: ignores itself, triggers, and surfaces it is already leaving.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    const btCollisionObject* self;
    btVector3 dir;
    // The two ends must differ, as a zero-length direction cannot be normalized. The slide loop
    // stops at tiny motions, and the ground probe includes the skin gap.
    SweepCallback(const btCollisionObject* me, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), self(me), dir((to - from).normalized()) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self || (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
        return ClosestConvexResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        btVector3 n = normalInWorld
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Returning 1 leaves the closest hit as it was, so the sweep goes on past this surface.
        // Without it a capsule resting against a wall could be stopped while moving along or away
        // from it.
        if (n.dot(dir) > -kMinMove) return 1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
};

// A touching pair by slot, lower slot first. Ids and user ids are copied in because an End event
// may be sent after one of the bodies was removed. Order looks only at slots, while samePair also
// compares generations.
struct Touch {
    std::uint32_t a, b;
    BodyId idA, idB;
    UserId userA, userB;
    bool operator<(const Touch& o) const { return a < o.a || (a == o.a && b < o.b); }
    bool samePair(const Touch& o) const { return a == o.a && b == o.b && idA == o.idA && idB == o.idB; }
};

}  // namespace

Shape Shape::box(Vec3 halfExtents) {
    Shape s;
    s.kind = Kind::Box;
    s.halfExtents = halfExtents;
    return s;
}
Shape Shape::sphere(float radius) {
    Shape s;
    s.kind = Kind::Sphere;
    s.radius = radius;
    return s;
}
Shape Shape::capsule(float radius, float height) {
    Shape s;
    s.kind = Kind::Capsule;
    s.radius = radius;
    s.height = height;
    return s;
}
Shape Shape::mesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices) {
    Shape s;
    s.kind = Kind::Mesh;
    s.vertices = std::move(vertices);
    s.indices = std::move(indices);
    return s;
}

namespace {
// Bullet readies pools for 4,096 touching pairs at once, four megabytes kept from the start; an
// island has far fewer, and pairs past the pool are allocated one by one as before.
btDefaultCollisionConstructionInfo smallPools() {
    constexpr int kPooledPairs = 512;
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kPooledPairs;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kPooledPairs;
    return info;
}
}  // namespace

// The dispatcher, broadphase, solver and config are declared before the world, which keeps
// pointers to them and so must be destroyed first.
struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config{smallPools()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    SkipStaticPairs pairFilter;
    std::vector<Body> bodies;
    std::vector<std::uint32_t> freeSlots;
    std::vector<Touch> touching;
    int live = 0;

    explicit Impl(Vec3 gravity) {
        world.setGravity(bt(gravity));
        // The world keeps only this pointer, so the filter has to live as long as the world and
        // stay at its address.
        world.getPairCache()->setOverlapFilterCallback(&pairFilter);
    }
    ~Impl() {
        // The slots are destroyed before the world, so the bodies leave it first; otherwise the
        // world's destructor would reach deleted bodies.
        for (auto& b : bodies)
            if (b.alive) world.removeRigidBody(b.rigid.get());
    }

    // Gives null for an empty, out-of-range or outdated id. The pointer is good only until the
    // next add, which may grow the vector.
    Body* get(BodyId id) {
        if (!id || id.index >= bodies.size()) return nullptr;
        Body& b = bodies[id.index];
        return b.alive && b.generation == id.generation ? &b : nullptr;
    }
    const Body* get(BodyId id) const { return const_cast<Impl*>(this)->get(id); }
    // Also null for static and kinematic bodies, which is why forces, impulses and velocity
    // settings do nothing on them.
    btRigidBody* dynamic(BodyId id) {
        Body* b = get(id);
        return b && b->motion == Motion::Dynamic ? b->rigid.get() : nullptr;
    }
    // Takes the slot's present generation, so it is meant for slots whose body is still in the
    // world.
    BodyId idOf(std::uint32_t index) const { return {index, bodies[index].generation}; }

    std::unique_ptr<btCollisionShape> makeShape(const Shape& s, Body& b) {
        switch (s.kind) {
            case Shape::Kind::Box:
                return std::make_unique<btBoxShape>(bt(s.halfExtents));
            case Shape::Kind::Sphere:
                return std::make_unique<btSphereShape>(s.radius);
            case Shape::Kind::Capsule:
                // Bullet measures a capsule between the centers of its caps: height 2 with radius
                // 0.5 becomes 1. A height below the diameter gives 0, a plain sphere.
                return std::make_unique<btCapsuleShape>(s.radius, std::max(0.0f, s.height - 2 * s.radius));
            case Shape::Kind::Mesh: {
                if (s.indices.size() < 3 || s.indices.size() % 3 != 0)
                    throw std::invalid_argument("mesh collider needs whole triangles");
                // Bullet reads the triangles in place, so the slot keeps its own copy for as long
                // as the shape exists.
                b.meshVertices = s.vertices;
                b.meshIndices.assign(s.indices.begin(), s.indices.end());
                b.meshArrays = std::make_unique<btTriangleIndexVertexArray>(
                    static_cast<int>(b.meshIndices.size() / 3), b.meshIndices.data(), 3 * sizeof(int),
                    static_cast<int>(b.meshVertices.size()), &b.meshVertices[0].x, sizeof(Vec3));
                return std::make_unique<btBvhTriangleMeshShape>(b.meshArrays.get(), true);
            }
        }
        throw std::invalid_argument("unknown collider shape");
    }

    BodyId add(const BodyDesc& d) {
        if (d.layer < 0 || d.layer >= kLayerCount)
            throw std::invalid_argument("collider layer outside 0..31");
        if (d.motion == Motion::Dynamic && d.shape.kind == Shape::Kind::Mesh)
            throw std::invalid_argument("a triangle mesh cannot be a dynamic body");
        // Written as a negation so that a NaN mass is refused as well.
        if (d.motion == Motion::Dynamic && !(d.mass > 0))
            throw std::invalid_argument("a dynamic body needs a positive mass");
        std::uint32_t index;
        if (!freeSlots.empty()) {
            // The lowest free slot is taken first: after slots 5 and 2 are freed, the next body
            // gets 2. remove has already raised its generation, so old ids do not match the new
            // body.
            auto it = std::min_element(freeSlots.begin(), freeSlots.end());
            index = *it;
            freeSlots.erase(it);
        } else {
            index = static_cast<std::uint32_t>(bodies.size());
            bodies.emplace_back();
        }
        Body& b = bodies[index];
        b.motion = d.motion;
        b.userId = d.userId;
        b.layer = d.layer;
        b.character.reset();
        b.shape = makeShape(d.shape, b);

        const float mass = d.motion == Motion::Dynamic ? d.mass : 0.0f;
        btVector3 inertia(0, 0, 0);
        // Only dynamic bodies have mass here, so a triangle mesh never reaches the inertia
        // calculation.
        if (mass > 0) b.shape->calculateLocalInertia(mass, inertia);
        b.motionState = std::make_unique<btDefaultMotionState>(btTransform(bt(d.rotation), bt(d.position)));
        btRigidBody::btRigidBodyConstructionInfo info(mass, b.motionState.get(), b.shape.get(), inertia);
        info.m_friction = d.friction;
        info.m_restitution = d.restitution;
        b.rigid = std::make_unique<btRigidBody>(info);
        int flags = b.rigid->getCollisionFlags();
        if (d.motion == Motion::Kinematic) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            // Must come before the body joins the world: Bullet puts bodies flagged static to
            // sleep on adding unless deactivation is disabled, and a sleeping kinematic body's
            // motion state is not read by the step.
            b.rigid->setActivationState(DISABLE_DEACTIVATION);
        }
        if (d.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        // The flags are set before adding because the pair filter reads them as soon as the
        // broadphase looks for overlaps.
        b.rigid->setCollisionFlags(flags);
        b.rigid->setUserIndex(static_cast<int>(index));
        // The mask of all bits lets every layer meet every other in the simulation; layers only
        // narrow rays and character sweeps.
        world.addRigidBody(b.rigid.get(), groupOf(d.layer), -1);
        b.alive = true;
        ++live;
        return {index, b.generation};
    }

    void remove(BodyId id) {
        Body* b = get(id);
        if (b == nullptr) return;
        // Taken out of the world while still whole; then the rigid body goes before the motion
        // state and shape it points to, and the shape before its mesh arrays.
        world.removeRigidBody(b->rigid.get());
        b->rigid.reset();
        b->motionState.reset();
        b->shape.reset();
        b->meshArrays.reset();
        b->alive = false;
        // Outdates every id handed out for this slot. Zero is skipped on wraparound because it
        // means no body.
        if (++b->generation == 0) b->generation = 1;
        freeSlots.push_back(id.index);
        --live;
    }

    // Pairs touching now, compared with the last step's, give the begin and end events.
    void collectContacts(std::vector<ContactEvent>& events) {
        std::vector<Touch> now;
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            // A manifold can exist while only the bounding boxes overlap; without contact points
            // the bodies are not touching.
            if (m->getNumContacts() == 0) continue;
            auto ia = static_cast<std::uint32_t>(m->getBody0()->getUserIndex());
            auto ib = static_cast<std::uint32_t>(m->getBody1()->getUserIndex());
            // Bullet may report a pair in either order. Putting the lower slot first makes the
            // same pair compare equal from step to step.
            if (ia > ib) std::swap(ia, ib);
            now.push_back({ia, ib, idOf(ia), idOf(ib), bodies[ia].userId, bodies[ib].userId});
        }
        std::sort(now.begin(), now.end());
        now.erase(std::unique(now.begin(), now.end(), [](auto& l, auto& r) { return l.samePair(r); }),
                  now.end());
        auto emit = [&](ContactEvent::Kind kind, const Touch& t) {
            events.push_back({kind, t.idA, t.idB, t.userA, t.userB});
        };
        // Both lists are sorted: one merge pass finds what ended and what began.
        std::size_t i = 0, j = 0;
        // With (0,1) and (2,3) touching before and (0,1) and (1,4) now, the first pair gives no
        // event, (1,4) begins and (2,3) ends.
        while (i < touching.size() || j < now.size()) {
            if (j == now.size() || (i < touching.size() && touching[i] < now[j])) {
                emit(ContactEvent::Kind::End, touching[i++]);
            } else if (i == touching.size() || now[j] < touching[i]) {
                emit(ContactEvent::Kind::Begin, now[j++]);
            } else {
                if (!touching[i].samePair(now[j])) {  // a slot reused by a new body
                    emit(ContactEvent::Kind::End, touching[i]);
                    emit(ContactEvent::Kind::Begin, now[j]);
                }
                ++i, ++j;
            }
        }
        touching = std::move(now);
    }

    // Sweeps the character's capsule; the fraction of the way it got and the normal it met.
    bool sweep(const Body& b, Vec3 from, Vec3 to, float& fraction, Vec3& normal) {
        const Character& c = *b.character;
        btVector3 offset(0, c.height * 0.5f, 0);
        btTransform start(btQuaternion::getIdentity(), bt(from) + offset);
        btTransform end(btQuaternion::getIdentity(), bt(to) + offset);
        SweepCallback cb(b.rigid.get(), start.getOrigin(), end.getOrigin());
        cb.m_collisionFilterGroup = groupOf(b.layer);
        // The layers that can block this character. Bodies accept every group, so this mask alone
        // decides.
        cb.m_collisionFilterMask = static_cast<int>(c.collidesWith);
        world.convexSweepTest(static_cast<const btConvexShape*>(b.shape.get()), start, end, cb);
        if (!cb.hasHit()) return false;
        fraction = cb.m_closestHitFraction;
        normal = qeVec(cb.m_hitNormalWorld.normalized());
        return true;
    }

    // Sweeps, advances to the hit, removes the blocked part of the motion and sweeps again with
    // the rest, then looks for ground below. What is left after the last slide is dropped.
    CharacterMove moveCharacter(Body& b, Vec3 motion) {
        Character& c = *b.character;
        CharacterMove result;
        Vec3 feet = qeVec(b.rigid->getWorldTransform().getOrigin()) - Vec3(0, c.height * 0.5f, 0);
        Vec3 left = motion;
        for (int i = 0; i < kMaxSlides && glm::length(left) > kMinMove; ++i) {
            float fraction = 1;
            Vec3 n{};
            if (!sweep(b, feet, feet + left, fraction, n)) {
                feet += left;
                break;
            }
            float length = glm::length(left);
            Vec3 dir = left / length;
            // Stops a skin's width short: a motion of 1 stopped at fraction 0.5 travels 0.49 and
            // leaves 0.51. When already nearer than the gap it stays put instead of backing off.
            float travel = std::max(0.0f, fraction * length - kSkin);
            feet += dir * travel;
            left -= dir * travel;
            if (n.y >= c.minGroundUp) {
                result.grounded = true;
            } else if (n.y <= kCeilingNormal) {
                result.hitAbove = true;
            } else {
                result.hitSides = true;
                // Too steep to stand on: treat as a wall so sliding does not climb it.
                n.y = std::min(n.y, 0.0f);
                n = glm::normalize(n);
            }
            // Keeps only the part along the surface: (0.6, 0, 0.8) left against a wall with normal
            // (-1, 0, 0) becomes (0, 0, 0.8).
            left -= n * glm::dot(left, n);
        }
        // Keep to the ground going down slopes and steps, unless jumping.
        if (!result.grounded && motion.y <= 0) {
            float fraction = 1;
            Vec3 n{};
            Vec3 probe{0, -(c.stepDown + kSkin), 0};
            // c.grounded is still the previous move's answer here. A character that was on the
            // ground follows it down by the full stepDown; one in the air lands only within two
            // skins, 0.02, so a fall is not cut short.
            if (sweep(b, feet, feet + probe, fraction, n) && n.y >= c.minGroundUp &&
                (c.grounded || fraction * glm::length(probe) <= 2 * kSkin)) {
                // Goes down to the contact and back up by the skin. With a probe of 0.31 stopped
                // at fraction 0.5 that is 0.155 down and 0.01 up.
                feet += probe * fraction + Vec3(0, kSkin, 0);
                result.grounded = true;
            }
        }
        c.grounded = result.grounded;
        btTransform t(btQuaternion::getIdentity(), bt(feet) + btVector3(0, c.height * 0.5f, 0));
        b.rigid->setWorldTransform(t);
        // The next step reads a kinematic body's place from its motion state, so without this the
        // capsule would return to where it was. Bullet also derives from it the velocity that
        // pushes dynamic bodies.
        b.motionState->setWorldTransform(t);
        world.updateSingleAabb(b.rigid.get());
        return result;
    }
};

PhysicsWorld::PhysicsWorld(Vec3 gravity) : impl_(std::make_unique<Impl>(gravity)) {}
PhysicsWorld::~PhysicsWorld() = default;

BodyId PhysicsWorld::add(const BodyDesc& desc) {
    return impl_->add(desc);
}
void PhysicsWorld::remove(BodyId id) {
    impl_->remove(id);
}
bool PhysicsWorld::contains(BodyId id) const {
    return impl_->get(id) != nullptr;
}
int PhysicsWorld::bodyCount() const {
    return impl_->live;
}

void PhysicsWorld::setTransform(BodyId id, Vec3 position, Quat rotation) {
    Body* b = impl_->get(id);
    if (b == nullptr) return;
    btTransform t(bt(rotation), bt(position));
    if (b->motion == Motion::Kinematic) {
        // Through the motion state, so the step sees the move and gives the body its velocity.
        b->motionState->setWorldTransform(t);
    } else {
        // Setting the interpolation transform too makes this a jump, with no trace of the old
        // place. Velocity is left alone, and a sleeping dynamic body is woken.
        b->rigid->setWorldTransform(t);
        b->motionState->setWorldTransform(t);
        b->rigid->setInterpolationWorldTransform(t);
        if (b->motion == Motion::Dynamic) b->rigid->activate(true);
    }
    // Applies to kinematic bodies as well, so rays, sweeps and position() see the new place before
    // the next step. Their interpolation transform stays behind, and Bullet takes the velocity
    // from that difference.
    b->rigid->setWorldTransform(t);
    impl_->world.updateSingleAabb(b->rigid.get());
}

Vec3 PhysicsWorld::position(BodyId id) const {
    const Body* b = impl_->get(id);
    return b ? qeVec(b->rigid->getWorldTransform().getOrigin()) : Vec3(0);
}
Quat PhysicsWorld::rotation(BodyId id) const {
    const Body* b = impl_->get(id);
    return b ? qeQuat(b->rigid->getWorldTransform().getRotation()) : Quat(1, 0, 0, 0);
}
UserId PhysicsWorld::userId(BodyId id) const {
    const Body* b = impl_->get(id);
    return b ? b->userId : 0;
}

void PhysicsWorld::applyForce(BodyId id, Vec3 force) {
    if (auto* r = impl_->dynamic(id)) {
        // The simulation passes over sleeping bodies, so without waking it the body would not
        // respond to the force.
        r->activate(true);
        r->applyCentralForce(bt(force));
    }
}
void PhysicsWorld::applyImpulse(BodyId id, Vec3 impulse) {
    if (auto* r = impl_->dynamic(id)) {
        r->activate(true);
        r->applyCentralImpulse(bt(impulse));
    }
}
void PhysicsWorld::setVelocity(BodyId id, Vec3 v) {
    if (auto* r = impl_->dynamic(id)) {
        r->activate(true);
        r->setLinearVelocity(bt(v));
    }
}
// Unlike the setter this answers for any body; a kinematic one reports the velocity Bullet derived
// from its placing.
Vec3 PhysicsWorld::velocity(BodyId id) const {
    const Body* b = impl_->get(id);
    return b ? qeVec(b->rigid->getLinearVelocity()) : Vec3(0);
}
void PhysicsWorld::setAngularVelocity(BodyId id, Vec3 w) {
    if (auto* r = impl_->dynamic(id)) {
        r->activate(true);
        r->setAngularVelocity(bt(w));
    }
}
Vec3 PhysicsWorld::angularVelocity(BodyId id) const {
    const Body* b = impl_->get(id);
    return b ? qeVec(b->rigid->getAngularVelocity()) : Vec3(0);
}

void PhysicsWorld::setGravityEnabled(BodyId id, bool on) {
    if (auto* r = impl_->dynamic(id)) {
        int flags = r->getFlags();
        // Both calls are needed: the flag keeps the world from handing its gravity to the body
        // again, while the body's own stored gravity is what each step applies.
        r->setFlags(on ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY);
        r->setGravity(on ? impl_->world.getGravity() : btVector3(0, 0, 0));
        r->activate(true);
    }
}
void PhysicsWorld::setRotationLocked(BodyId id, bool locked) {
    if (auto* r = impl_->dynamic(id)) {
        r->setAngularFactor(locked ? 0.0f : 1.0f);
        // The zero factor only stops new turning from contacts and torques; spin the body already
        // has must be cleared.
        if (locked) r->setAngularVelocity(btVector3(0, 0, 0));
    }
}

std::optional<RayHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                            LayerMask mask) const {
    float len = glm::length(direction);
    if (!(len > 0) || !(maxDistance > 0)) return std::nullopt;
    // The direction need not be unit length: (0, 0, 2) with maxDistance 10 is scaled by 5 and ends
    // 10 away. The hit fraction times maxDistance is then the true distance, 2.5 for a fraction of
    // 0.25.
    Vec3 to = origin + direction * (maxDistance / len);
    btCollisionWorld::ClosestRayResultCallback cb(bt(origin), bt(to));
    // All group bits are set so that the mask alone picks the layers. Triggers are not filtered
    // out, so a ray can hit them.
    cb.m_collisionFilterGroup = -1;
    cb.m_collisionFilterMask = static_cast<int>(mask);
    impl_->world.rayTest(bt(origin), bt(to), cb);
    if (!cb.hasHit()) return std::nullopt;
    auto index = static_cast<std::uint32_t>(cb.m_collisionObject->getUserIndex());
    const Body& b = impl_->bodies[index];
    RayHit hit;
    hit.body = impl_->idOf(index);
    hit.userId = b.userId;
    hit.layer = b.layer;
    hit.point = qeVec(cb.m_hitPointWorld);
    hit.normal = qeVec(cb.m_hitNormalWorld.normalized());
    hit.distance = cb.m_closestHitFraction * maxDistance;
    return hit;
}

BodyId PhysicsWorld::addCharacter(const CharacterDesc& d) {
    BodyDesc body;
    body.shape = Shape::capsule(d.radius, d.height);
    body.motion = Motion::Kinematic;
    // The body's origin is the capsule's center, half a height above the feet.
    body.position = d.feet + Vec3(0, d.height * 0.5f, 0);
    body.userId = d.userId;
    body.layer = d.layer;
    BodyId id = impl_->add(body);
    Body& b = *impl_->get(id);
    b.rigid->setAngularFactor(0);
    // A limit of 45 degrees gives a minGroundUp of about 0.707: a level floor, with normal y 1, is
    // ground, while a 60 degree slope, with 0.5, is a wall.
    b.character = Character{d.radius,   d.height,       std::cos(glm::radians(d.maxSlopeDegrees)),
                            d.stepDown, d.collidesWith, false};
    return id;
}

CharacterMove PhysicsWorld::moveCharacter(BodyId id, Vec3 motion) {
    Body* b = impl_->get(id);
    // An outdated id or an ordinary body answers with nothing touched and does not move.
    if (b == nullptr || !b->character) return {};
    return impl_->moveCharacter(*b, motion);
}

Vec3 PhysicsWorld::characterFeet(BodyId id) const {
    const Body* b = impl_->get(id);
    if (b == nullptr || !b->character) return Vec3(0);
    return qeVec(b->rigid->getWorldTransform().getOrigin()) - Vec3(0, b->character->height * 0.5f, 0);
}

// Answers from the last move, not from a fresh probe, so it is false until the character has first
// been moved.
bool PhysicsWorld::isGrounded(BodyId id) const {
    const Body* b = impl_->get(id);
    return b && b->character && b->character->grounded;
}

void PhysicsWorld::step(float dt) {
    // Cleared even when no step runs, so a short frame leaves the list empty. Several steps in one
    // call append in turn, and a pair may then both begin and end in it.
    events_.clear();
    accumulator_ += dt;
    int n = 0;
    while (accumulator_ >= kFixedStep && n < kMaxStepsPerCall) {
        // With zero substeps Bullet advances exactly once by the time given, leaving the
        // accumulation to this loop. A dt of 0.05 on an empty accumulator runs two steps and keeps
        // about 0.01.
        impl_->world.stepSimulation(kFixedStep, 0, kFixedStep);
        impl_->collectContacts(events_);
        accumulator_ -= kFixedStep;
        ++n;
        ++steps_;
    }
    // After a 0.5 second frame five steps run and about 0.4 remains; it is cut to one step, 0.02,
    // so the backlog does not carry into later frames.
    if (n == kMaxStepsPerCall) accumulator_ = std::min(accumulator_, kFixedStep);
}

}  // namespace qe::phys
