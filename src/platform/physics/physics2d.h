// A flat world for side-view play: y up, metres, angles in degrees, fixed 1/50 s steps.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/physics_world.h"

namespace qe::phys {

enum class Body2DType { Static, Kinematic, Dynamic };

struct Body2DDesc {
    Body2DType type = Body2DType::Static;
    bool circle = false;
    Vec2 halfExtents{0.5f};  // boxes
    float radius = 0.5f;     // circles
    Vec2 position{};
    float angleDegrees = 0;
    UserId userId = 0;
    bool trigger = false;  // reports touches, stops nothing
    float density = 1.0f;
    float friction = 0.3f;
    float restitution = 0.0f;
    bool fixedRotation = false;
    float gravityScale = 1.0f;
    int layer = 0;  // 0..31, for masked queries
};

struct RayHit2D {
    BodyId body;
    UserId userId = 0;
    Vec2 point{};
    Vec2 normal{};
    float distance = 0;
};

struct ContactEvent2D {
    ContactEvent::Kind kind = ContactEvent::Kind::Begin;
    BodyId a, b;  // a has the lower slot
    UserId userA = 0, userB = 0;
    bool trigger = false;  // one of the two is a trigger
    Vec2 point{};          // a Begin's first point of contact (a trigger's: the middle of b)
};

class PhysicsWorld2D {
  public:
    explicit PhysicsWorld2D(Vec2 gravity = {0, -9.81f});
    ~PhysicsWorld2D();
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    BodyId add(const Body2DDesc& desc);
    void remove(BodyId id);
    bool contains(BodyId id) const;

    void setTransform(BodyId id, Vec2 position, float angleDegrees);
    Vec2 position(BodyId id) const;
    float angleDegrees(BodyId id) const;
    // Forces act over the next fixed step; impulses at once. Dynamic bodies only.
    void applyForce(BodyId id, Vec2 force);
    void applyImpulse(BodyId id, Vec2 impulse);
    void setVelocity(BodyId id, Vec2 velocity);  // kinematic bodies too
    Vec2 velocity(BodyId id) const;

    // The nearest body along the ray within maxDistance; triggers are not hit.
    std::optional<RayHit2D> raycast(Vec2 origin, Vec2 direction, float maxDistance) const;

    // A line from one point to another: the nearest body on the masked layers. While queries
    // start in colliders, a body the line starts inside counts, at distance 0.
    std::optional<RayHit2D> linecast(Vec2 from, Vec2 to, LayerMask mask = kAllLayers) const;
    // Bodies that overlap a circle, triggers too, in slot order.
    std::vector<BodyId> overlapCircle(Vec2 center, float radius, LayerMask mask = kAllLayers) const;
    UserId userId(BodyId id) const;
    void setQueriesStartInColliders(bool on) { queriesStartInColliders_ = on; }
    bool queriesStartInColliders() const { return queriesStartInColliders_; }

    void step(float dt);
    int stepsTaken() const { return steps_; }
    // Touches that began or ended during the last call to step, in the order they happened.
    const std::vector<ContactEvent2D>& contactEvents() const { return events_; }

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<ContactEvent2D> events_;
    float accumulator_ = 0;
    int steps_ = 0;
    bool queriesStartInColliders_ = false;
};

}  // namespace qe::phys
