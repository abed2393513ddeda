/*
 * Ties scene objects to bodies of the flat physics world. Collider2D owns the body id and creates
 * the body when enabled, taking motion, mass and gravity from a Rigidbody2D on the same object;
 * Rigidbody2D reaches the body only through that collider. Physics2DSystem::fixedStep hands moved
 * objects to their bodies, steps the world, writes simulated places back and then tells components
 * about new touches. placedAt_ links these stages: it holds the last position both sides agreed
 * on, so a difference means the game moved the object.
 */
#include "platform/physics/physics2d_components.h"

#include <cmath>

#include "platform/physics/physics_components.h"

namespace qe {

namespace {
float turnAboutZ(const GameObject& o) {
    return o.euler().z;
}
}  // namespace

// The settings are copied into the body once, so a later change to size, friction or mass waits
// until the collider is disabled and enabled again. An existing body_ ends the call, so a second
// enable adds no second body.
void Collider2D::OnEnable() {
    Physics2DSystem* ps = Physics2DSystem::current();
    if (!ps || body_) return;
    GameObject& o = gameObject();
    // Mirrored objects have negative scale, and extents must not be negative. Size (2, 1) at scale
    // (-3, 2) gives half extents (3, 1), or a circle of radius 3.
    const Vec3 scale = glm::abs(o.localScale());
    phys::Body2DDesc d;
    auto* rb = o.get<Rigidbody2D>();
    d.type = !rb                                     ? phys::Body2DType::Kinematic
             : rb->bodyType == Body2DKind::Dynamic   ? phys::Body2DType::Dynamic
             : rb->bodyType == Body2DKind::Kinematic ? phys::Body2DType::Kinematic
                                                     : phys::Body2DType::Static;
    if (rb) {
        d.gravityScale = rb->gravityScale;
        d.fixedRotation = rb->freezeRotation;
    }
    d.circle = shape == Collider2DShape::Circle;
    d.halfExtents = size * Vec2(scale.x, scale.y) * 0.5f;
    d.radius = size.x * scale.x * 0.5f;
    // Box2D derives mass from density times area, so the wanted mass is divided by the area. Mass
    // 3 on a box with half extents (1, 0.5) has area 4 * 1 * 0.5 = 2 and density 1.5. A mass of
    // zero or less leaves the default density.
    if (rb && rb->mass > 0)
        d.density =
            rb->mass / (d.circle ? 3.14159f * d.radius * d.radius : 4 * d.halfExtents.x * d.halfExtents.y);
    d.position = {o.position().x, o.position().y};
    d.angleDegrees = turnAboutZ(o);
    d.userId = PhysicsSystem::userIdOf(o);
    d.trigger = isTrigger;
    d.friction = friction;
    // The layer is the object's own; the 3D Collider has a separate field for it.
    d.layer = o.layer;
    body_ = ps->physics().add(d);
    // Without this the first fixedStep would take the starting place for a move by the game.
    placedAt_ = o.position();
}

void Collider2D::OnDisable() {
    if (Physics2DSystem* ps = Physics2DSystem::current(); ps && body_) ps->physics().remove(body_);
    body_ = {};
}

void Collider2D::describe(TypeBuilder<Collider2D>& t) {
    t.field("shape", &Collider2D::shape)
        .field("size", &Collider2D::size)
        .field("isTrigger", &Collider2D::isTrigger)
        .field("friction", &Collider2D::friction);
}
QE_COMPONENT(Collider2D);

// The velocity lives in the body, not here: without an enabled Collider2D on the object this is
// zero, and the setters below do nothing.
Vec2 Rigidbody2D::velocity() const {
    auto* c = gameObject().get<Collider2D>();
    Physics2DSystem* ps = Physics2DSystem::current();
    return ps && c && c->body() ? ps->physics().velocity(c->body()) : Vec2(0);
}

void Rigidbody2D::setVelocity(Vec2 v) {
    if (auto* c = gameObject().get<Collider2D>(); c && c->body())
        if (Physics2DSystem* ps = Physics2DSystem::current()) ps->physics().setVelocity(c->body(), v);
}

void Rigidbody2D::AddForce(Vec2 f) {
    if (auto* c = gameObject().get<Collider2D>(); c && c->body())
        if (Physics2DSystem* ps = Physics2DSystem::current()) ps->physics().applyForce(c->body(), f);
}

void Rigidbody2D::AddImpulse(float x, float y) {
    if (auto* c = gameObject().get<Collider2D>(); c && c->body())
        if (Physics2DSystem* ps = Physics2DSystem::current()) ps->physics().applyImpulse(c->body(), {x, y});
}

void Rigidbody2D::describe(TypeBuilder<Rigidbody2D>& t) {
    t.field("bodyType", &Rigidbody2D::bodyType)
        .field("gravityScale", &Rigidbody2D::gravityScale)
        .field("freezeRotation", &Rigidbody2D::freezeRotation)
        .field("mass", &Rigidbody2D::mass)
        .readonly("velocity", [](const Rigidbody2D& r) { return Codec<Vec2>::encode(r.velocity()); })
        .handler("AddImpulse", &Rigidbody2D::AddImpulse);
}
QE_COMPONENT(Rigidbody2D);

// Undoes the packing of PhysicsSystem::userIdOf: index in the low 32 bits, generation in the high
// 32. Callers must expect null.
GameObject* Physics2DSystem::objectOf(phys::UserId id) const {
    return world_.object({static_cast<uint32_t>(id & 0xffffffffu), static_cast<uint32_t>(id >> 32)});
}

// The order matters: moves by the game go in before the step, results come out after it, and
// handlers run last, when objects already stand at their new places.
void Physics2DSystem::fixedStep(float dt) {
    std::vector<Collider2D*> colliders = world_.findComponents<Collider2D>();
    if (colliders.empty()) return;
    // A place the game gave an object since the last step goes to its body, velocity kept.
    for (Collider2D* c : colliders) {
        if (!c->body_) continue;
        GameObject& o = c->gameObject();
        if (o.position() == c->placedAt_) continue;
        physics_.setTransform(c->body_, {o.position().x, o.position().y}, turnAboutZ(o));
        c->placedAt_ = o.position();
    }
    physics_.step(dt);
    for (Collider2D* c : colliders) {
        auto* rb = c->gameObject().get<Rigidbody2D>();
        // Only a dynamic or kinematic Rigidbody2D lets the simulation lead. Other colliders are
        // led by their objects, and writing back would reverse that.
        if (!c->body_ || !rb || rb->bodyType == Body2DKind::Static) continue;
        GameObject& o = c->gameObject();
        Vec2 p = physics_.position(c->body_);
        // The flat world knows no depth, so z stays as the object has it.
        o.setPosition({p.x, p.y, o.position().z});
        if (!rb->freezeRotation) {
            Vec3 e = o.euler();
            o.setEuler({e.x, e.y, physics_.angleDegrees(c->body_)});
        }
        // Read back from the object and not taken from p, so that the exact comparison in the next
        // step sees what setPosition really stored.
        c->placedAt_ = o.position();
    }
    for (const phys::ContactEvent2D& e : physics_.contactEvents()) {
        // Ends of touches are recorded by the world but not passed on to components.
        if (e.kind != phys::ContactEvent::Kind::Begin) continue;
        GameObject* a = objectOf(e.userA);
        GameObject* b = objectOf(e.userB);
        if (!a || !b) continue;
        auto tell = [&](GameObject& self, GameObject& other) {
            for (auto& comp : self.components()) {
                // Checked for each component in turn, because a handler called earlier in this
                // loop may have destroyed or disabled a later one.
                if (comp->destroyed() || !comp->isActiveAndEnabled()) continue;
                if (e.trigger)
                    comp->OnTriggerEnter2D(other);
                else
                    comp->OnCollisionEnter2D(other, e.point);
            }
        };
        tell(*a, *b);
        // The first may have destroyed the second's object; the world keeps it to the frame's end.
        tell(*b, *a);
    }
}

// Keeps the slot order of the bodies; a body whose object no longer resolves is left out.
std::vector<GameObject*> Physics2DSystem::overlapCircle(Vec2 center, float radius, phys::LayerMask mask) {
    std::vector<GameObject*> out;
    for (phys::BodyId id : physics_.overlapCircle(center, radius, mask))
        if (GameObject* o = objectOf(physics_.userId(id))) out.push_back(o);
    return out;
}

// The hit carries a user id and no object; objectOf turns one into the other.
std::optional<phys::RayHit2D> Physics2DSystem::linecast(Vec2 from, Vec2 to, phys::LayerMask mask) const {
    return physics_.linecast(from, to, mask);
}

}  // namespace qe
