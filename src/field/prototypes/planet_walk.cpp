/*
 * Lets bodies stand and walk on a round planet. In each fixed step PlayerGravityBody hands its
 * object to its planet's Attract, which pushes it along the line from the centre and turns it
 * upright. PlayerMovementScript moves its object separately: Update turns and advances it, and
 * FixedUpdate adds a drift through the rigid body.
 */
#include "field/prototypes/planet_walk.h"

#include <algorithm>

#include "platform/physics/physics_components.h"

namespace {
// The shortest turn that brings one direction onto another.
qe::Quat fromToRotation(qe::Vec3 from, qe::Vec3 to) {
    from = glm::normalize(from);
    to = glm::normalize(to);
    const float d = glm::dot(from, to);
    if (d > 0.99999f) return {1, 0, 0, 0};
    // For opposite directions the formula below collapses to zero, so a half turn is made about an
    // axis square to from. The z axis steps in when from lies along x.
    if (d < -0.99999f) {
        qe::Vec3 axis = glm::cross(qe::Vec3(1, 0, 0), from);
        if (glm::length(axis) < 1e-4f) axis = glm::cross(qe::Vec3(0, 0, 1), from);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    // Normalising halves the angle: for a right angle d is 0 and the cross product has length 1,
    // so w becomes 0.707, the cosine of 45 degrees.
    return glm::normalize(qe::Quat(1 + d, glm::cross(from, to)));
}

qe::Quat lookAlong(qe::Vec3 dir) {
    return glm::quatLookAtLH(dir, qe::Vec3(0, 1, 0));
}
}  // namespace

void PlanetScript::Attract(qe::GameObject& body) {
    const qe::Vec3 offset = body.position() - gameObject().position();
    // At the centre itself there is no outward direction to normalise.
    if (glm::length(offset) < 1e-6f) return;
    const qe::Vec3 d = glm::normalize(offset);
    if (auto* rb = body.get<qe::Rigidbody>()) rb->AddForce(d * gravity);
    const qe::Quat target = fromToRotation(body.up(), d) * body.rotation();
    // A fixed step of 0.02 s gives 1, the whole turn at once; 0.01 s gives half of it.
    const float f = std::clamp(world().time().fixedDeltaTime * 50, 0.0f, 1.0f);
    body.setRotation(glm::normalize(glm::slerp(body.rotation(), target, f)));
}

void PlanetScript::describe(qe::TypeBuilder<PlanetScript>& t) {
    t.field("gravity", &PlanetScript::gravity);
}
QE_COMPONENT(PlanetScript);

// World gravity would add to the planet's pull, and physics rotation would work against the turn
// Attract sets. A playerTransform set earlier is replaced by this object.
void PlayerGravityBody::Start() {
    if (auto* rb = gameObject().get<qe::Rigidbody>()) {
        rb->setUseGravity(false);
        rb->setFreezeRotation(true);
    }
    playerTransform = &gameObject();
}

void PlayerGravityBody::FixedUpdate() {
    PlanetScript* planet = attractorPlanet.get();
    qe::GameObject* self = playerTransform.get();
    if (planet && self) planet->Attract(*self);
}

void PlayerGravityBody::describe(qe::TypeBuilder<PlayerGravityBody>& t) {
    t.field("attractorPlanet", &PlayerGravityBody::attractorPlanet)
        .field("playerTransform", &PlayerGravityBody::playerTransform);
}
QE_COMPONENT(PlayerGravityBody);

void PlayerMovementScript::Update() {
    qe::GameObject& o = gameObject();
    const float dt = world().time().deltaTime;
    if (o.position().y < kFallLimit) o.setPosition({o.position().x, kRespawnHeight, o.position().z});
    fTime += dt;
    if (fTime > kHeadingSeconds) {
        fTime = 0;
        moveFlag = world().random().range(0, 4);
        static constexpr qe::Vec3 kHeadings[4] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
        q = lookAlong(kHeadings[moveFlag]);
        headed_ = true;
    }
    // Until the first draw q is the identity, and turning towards it would undo the rotation the
    // object started with.
    if (headed_) o.setRotation(glm::normalize(glm::slerp(o.rotation(), q, std::clamp(dt, 0.0f, 1.0f))));
    o.setPosition(o.position() + o.forward() * (moveSpeed * dt));
}

// moveDirection is in the body's own axes; at its default of zero the body is sent to where it
// already is.
void PlayerMovementScript::FixedUpdate() {
    qe::GameObject& o = gameObject();
    if (auto* rb = o.get<qe::Rigidbody>())
        rb->MovePosition(o.position() +
                         o.rotation() * moveDirection * (moveSpeed * world().time().fixedDeltaTime));
}

void PlayerMovementScript::describe(qe::TypeBuilder<PlayerMovementScript>& t) {
    t.field("moveSpeed", &PlayerMovementScript::moveSpeed)
        .field("moveDirection", &PlayerMovementScript::moveDirection)
        .field("moveFlag", &PlayerMovementScript::moveFlag)
        .field("fTime", &PlayerMovementScript::fTime);
}
QE_COMPONENT(PlayerMovementScript);
