// Bodies of the flat side-view world on scene objects: x and y of their objects, a turn
// about z. The engine steps them with the 3D physics and tells contacts to components.
#pragma once

#include <optional>
#include <vector>

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/physics/physics2d.h"

namespace qe {

enum class Collider2DShape { Box, Circle };

// A shape in the flat world; without a Rigidbody2D it follows its object and is not pushed.
class Collider2D : public Component {
  public:
    Collider2DShape shape = Collider2DShape::Box;
    Vec2 size{1, 1};  // box: full extents; circle: x is the diameter
    bool isTrigger = false;
    float friction = 0.3f;
    void OnEnable() override;
    void OnDisable() override;
    phys::BodyId body() const { return body_; }
    static void describe(TypeBuilder<Collider2D>& t);

  private:
    friend class Physics2DSystem;
    phys::BodyId body_;
    Vec3 placedAt_{0};
};

enum class Body2DKind { Dynamic, Kinematic, Static };

// Moves its object's Collider2D by the flat simulation.
class Rigidbody2D : public Component {
  public:
    Body2DKind bodyType = Body2DKind::Dynamic;
    float gravityScale = 1;
    bool freezeRotation = true;
    float mass = 1;
    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    void AddForce(Vec2 force);
    void AddImpulse(float x, float y);
    static void describe(TypeBuilder<Rigidbody2D>& t);
};

class Physics2DSystem {
  public:
    explicit Physics2DSystem(World& world) : world_(world) {}
    ~Physics2DSystem() {
        if (current_ == this) current_ = nullptr;
    }
    static Physics2DSystem* current() { return current_; }
    void setCurrent() { current_ = this; }
    phys::PhysicsWorld2D& physics() { return physics_; }
    void fixedStep(float dt);
    // Objects whose colliders overlap a circle, triggers too; layers are their objects' layers.
    std::vector<GameObject*> overlapCircle(Vec2 center, float radius,
                                           phys::LayerMask mask = phys::kAllLayers);
    std::optional<phys::RayHit2D> linecast(Vec2 from, Vec2 to, phys::LayerMask mask = phys::kAllLayers) const;
    GameObject* objectOf(phys::UserId id) const;

  private:
    World& world_;
    phys::PhysicsWorld2D physics_;
    static inline Physics2DSystem* current_ = nullptr;
};

}  // namespace qe
