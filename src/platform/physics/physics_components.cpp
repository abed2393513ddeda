/*
 * Ties scene objects to bodies of the 3D physics world. Collider and CharacterController each own
 * a body id from enable to disable, and Rigidbody acts through the Collider on its object.
 * PhysicsSystem::fixedStep passes moved objects to their bodies, steps the world, writes dynamic
 * bodies back and reports touches to components. Characters stay out of that exchange: they move
 * at once, when Move is called. Both kinds remember the place last agreed with the physics and
 * treat a difference as a move by the game.
 */
#include "platform/physics/physics_components.h"

namespace qe {

PhysicsSystem* PhysicsSystem::current() {
    return current_;
}

// Generation in the high 32 bits, index in the low 32: index 5 at generation 2 becomes 2 * 2^32 +
// 5. With the generation inside, an id kept from an earlier object does not name a later one at
// the same index.
phys::UserId PhysicsSystem::userIdOf(const GameObject& o) {
    return (static_cast<phys::UserId>(o.id().generation) << 32) | o.id().index;
}

GameObject* PhysicsSystem::objectOf(phys::UserId id) const {
    return world_.object({static_cast<uint32_t>(id & 0xffffffffu), static_cast<uint32_t>(id >> 32)});
}

// Needs a current PhysicsSystem; without one the collider stays bodiless, and the Rigidbody calls
// that look for its body do nothing. Size is multiplied by the object's scale here and not
// followed afterwards.
void Collider::OnEnable() {
    PhysicsSystem* ps = PhysicsSystem::current();
    if (!ps || body_) return;
    phys::BodyDesc d;
    Vec3 s = size * gameObject().localScale();
    switch (shape) {
        case ColliderShape::Box:
            d.shape = phys::Shape::box(s * 0.5f);
            break;
        // A sphere has one diameter, so only x of the size counts.
        case ColliderShape::Sphere:
            d.shape = phys::Shape::sphere(s.x * 0.5f);
            break;
        case ColliderShape::Capsule:
            d.shape = phys::Shape::capsule(s.x * 0.5f, s.y);
            break;
    }
    auto* rb = gameObject().get<Rigidbody>();
    // Without a Rigidbody the collider is kinematic and not static, since fixedStep moves it along
    // with its object.
    d.motion = rb && !rb->isKinematic ? phys::Motion::Dynamic : phys::Motion::Kinematic;
    if (rb) d.mass = rb->mass;
    // The centre offset turns with the object: a centre of (0, 1, 0) on an object turned 90
    // degrees about z lies at (-1, 0, 0) from it.
    d.position = gameObject().position() + gameObject().rotation() * center;
    d.rotation = gameObject().rotation();
    d.userId = PhysicsSystem::userIdOf(gameObject());
    d.layer = layer;
    d.trigger = isTrigger;
    body_ = ps->physics().add(d);
    // Gravity and the rotation lock are set through the body's id, so this has to follow add.
    if (rb && !rb->isKinematic) rb->applyTo(body_);
    // The collider's place with the centre offset is stored, not the object's position, because
    // fixedStep compares the same sum.
    placedAt_ = d.position;
    placedTurn_ = d.rotation;
}

// The id is cleared even when no system is current, so that a later OnEnable can create a new
// body.
void Collider::OnDisable() {
    if (PhysicsSystem* ps = PhysicsSystem::current(); ps && body_) ps->physics().remove(body_);
    body_ = {};
}

void Collider::describe(TypeBuilder<Collider>& t) {
    t.field("shape", &Collider::shape)
        .field("size", &Collider::size)
        .field("center", &Collider::center)
        .field("isTrigger", &Collider::isTrigger)
        .field("layer", &Collider::layer);
}
QE_COMPONENT(Collider);

// Dropped silently when the object has no Collider or the Collider has no body yet; AddImpulse
// does the same.
void Rigidbody::AddForce(Vec3 f) {
    auto* c = gameObject().get<Collider>();
    if (PhysicsSystem* ps = PhysicsSystem::current(); ps && c && c->body())
        ps->physics().applyForce(c->body(), f);
}

void Rigidbody::AddImpulse(Vec3 f) {
    auto* c = gameObject().get<Collider>();
    if (PhysicsSystem* ps = PhysicsSystem::current(); ps && c && c->body())
        ps->physics().applyImpulse(c->body(), f);
}

Vec3 Rigidbody::velocity() const {
    auto* c = gameObject().get<Collider>();
    PhysicsSystem* ps = PhysicsSystem::current();
    return ps && c && c->body() ? ps->physics().velocity(c->body()) : Vec3(0);
}

// Sends both flags together, so each setter below also repeats the other flag's present value.
void Rigidbody::applyTo(phys::BodyId body) const {
    if (PhysicsSystem* ps = PhysicsSystem::current()) {
        ps->physics().setGravityEnabled(body, useGravity);
        ps->physics().setRotationLocked(body, freezeRotation);
    }
}

// The field is written first, so the choice survives without a body and OnEnable applies it later.
// Assigning useGravity directly does not reach a body that already exists.
void Rigidbody::setUseGravity(bool on) {
    useGravity = on;
    if (auto* c = gameObject().get<Collider>(); c && c->body()) applyTo(c->body());
}

void Rigidbody::setFreezeRotation(bool on) {
    freezeRotation = on;
    if (auto* c = gameObject().get<Collider>(); c && c->body()) applyTo(c->body());
}

void Rigidbody::MovePosition(Vec3 position) {
    gameObject().setPosition(position);  // the next step hands the move to the body
}

void Rigidbody::describe(TypeBuilder<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("useGravity", &Rigidbody::useGravity)
        .field("freezeRotation", &Rigidbody::freezeRotation);
}
QE_COMPONENT(Rigidbody);

// The object's position is the character's feet, while a Collider's is the reference for its
// centre offset.
void CharacterController::OnEnable() {
    PhysicsSystem* ps = PhysicsSystem::current();
    if (!ps || body_) return;
    phys::CharacterDesc d;
    d.feet = gameObject().position();
    d.radius = radius;
    d.height = height;
    d.maxSlopeDegrees = slopeLimit;
    d.stepDown = stepOffset;
    d.userId = PhysicsSystem::userIdOf(gameObject());
    d.layer = layer;
    body_ = ps->physics().addCharacter(d);
    placedAt_ = d.feet;
}

void CharacterController::OnDisable() {
    if (PhysicsSystem* ps = PhysicsSystem::current(); ps && body_) ps->physics().remove(body_);
    body_ = {};
}

// The motion is a displacement for this call, not a speed. A capsule is placed by its middle, so
// feet at y 0 with height 1.8 put it at y 0.9, and the identity turn keeps it upright.
phys::CharacterMove CharacterController::Move(Vec3 motion) {
    PhysicsSystem* ps = PhysicsSystem::current();
    if (!ps || !body_) return {};
    phys::PhysicsWorld& w = ps->physics();
    GameObject& o = gameObject();
    // An object the game put somewhere else takes its capsule along first.
    if (o.position() != placedAt_)
        w.setTransform(body_, o.position() + Vec3(0, height * 0.5f, 0), Quat(1, 0, 0, 0));
    phys::CharacterMove m = w.moveCharacter(body_, motion);
    // The object takes the place the capsule really reached, which can fall short of the motion
    // asked for.
    o.setPosition(w.characterFeet(body_));
    placedAt_ = o.position();
    grounded_ = m.grounded;
    return m;
}

// Takes a speed, ignores its y and adds its own fall. It advances the fall by a whole deltaTime
// per call, so call it once per frame.
phys::CharacterMove CharacterController::SimpleMove(Vec3 speed) {
    const float dt = world().time().deltaTime;
    // fallSpeed_ counts downwards. On the ground it restarts at one frame of gravity and not at
    // zero, which keeps pressing the character down so that the ground is found again. After
    // stepping off a ledge it grows to one, two, then three times kGravity * dt in successive
    // frames of equal length.
    fallSpeed_ = grounded_ ? kGravity * dt : fallSpeed_ + kGravity * dt;
    phys::CharacterMove m = Move(Vec3(speed.x, 0, speed.z) * dt + Vec3(0, -fallSpeed_ * dt, 0));
    if (m.grounded) fallSpeed_ = 0;
    return m;
}

void CharacterController::describe(TypeBuilder<CharacterController>& t) {
    t.field("radius", &CharacterController::radius)
        .field("height", &CharacterController::height)
        .field("slopeLimit", &CharacterController::slopeLimit)
        .field("stepOffset", &CharacterController::stepOffset)
        .field("layer", &CharacterController::layer)
        .readonly("isGrounded", [](const CharacterController& c) { return Value(c.isGrounded()); });
}
QE_COMPONENT(CharacterController);

// Objects go in, the world steps, dynamic bodies come out and touches are told last, so handlers
// see the positions after the step.
void PhysicsSystem::fixedStep(float dt) {
    std::vector<Collider*> colliders = world_.findComponents<Collider>();
    for (Collider* c : colliders) {
        if (!c->body_) continue;
        // Kinematic colliders follow their objects; a dynamic body takes a place or a turn
        // the game gave its object since the last step, and keeps its velocity.
        GameObject& o = c->gameObject();
        const Quat turn = o.rotation();
        const Vec3 at = o.position() + turn * c->center;
        // An exact comparison: an untouched object gives the same values as last time and its body
        // is left alone. Setting the transform every step would overwrite the simulation's own
        // result.
        if (at == c->placedAt_ && turn == c->placedTurn_) continue;
        physics_.setTransform(c->body_, at, turn);
        c->placedAt_ = at;
        c->placedTurn_ = turn;
    }
    physics_.step(dt);
    for (Collider* c : colliders) {
        auto* rb = c->gameObject().get<Rigidbody>();
        if (!c->body_ || !rb || rb->isKinematic) continue;
        GameObject& o = c->gameObject();
        // The turn is needed first, because the centre offset must be rotated by it before it is
        // taken off the body's position.
        Quat r = physics_.rotation(c->body_);
        o.setRotation(r);
        o.setPosition(physics_.position(c->body_) - r * c->center);
        // Computed again from the object with the same formula as before the step. Subtracting and
        // adding the offset can round differently, so storing the body's position could look like
        // a move by the game next time.
        c->placedAt_ = o.position() + o.rotation() * c->center;
        c->placedTurn_ = o.rotation();
    }
    for (const phys::ContactEvent& e : physics_.contactEvents()) {
        GameObject* a = objectOf(e.userA);
        GameObject* b = objectOf(e.userB);
        // Both objects must still exist; if one is gone, the other is not told either, not even of
        // the end of the touch.
        if (!a || !b) continue;
        bool trigger = false;
        // One trigger among the two makes the whole touch a trigger touch. This reads the
        // isTrigger fields as they are now, and an object without a Collider, such as a bare
        // character, adds nothing.
        for (GameObject* o : {a, b})
            if (auto* c = o->get<Collider>(); c && c->isTrigger) trigger = true;
        auto tell = [&](GameObject& self, GameObject& other) {
            for (auto& comp : self.components()) {
                // Tested just before each call, since an earlier handler may have destroyed or
                // disabled this component.
                if (comp->destroyed() || !comp->isActiveAndEnabled()) continue;
                if (e.kind == phys::ContactEvent::Kind::Begin) {
                    if (trigger)
                        comp->OnTriggerEnter(other);
                    else
                        comp->OnCollisionEnter(other);
                } else {
                    if (trigger)
                        comp->OnTriggerExit(other);
                    else
                        comp->OnCollisionExit(other);
                }
            }
        };
        tell(*a, *b);
        tell(*b, *a);
    }
}

std::optional<PhysicsSystem::Hit> PhysicsSystem::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                         phys::LayerMask mask) {
    auto hit = physics_.raycast(origin, direction, maxDistance, mask);
    if (!hit) return std::nullopt;
    GameObject* o = objectOf(hit->userId);
    // Only the nearest body counts: if its object no longer resolves, the answer is nothing, and
    // bodies farther along the ray are not tried.
    if (!o) return std::nullopt;
    return Hit{o, hit->point, hit->distance};
}

}  // namespace qe
