// Colliders and rigid bodies on scene objects, over the engine's physics world.
#pragma once

#include <limits>
#include <optional>

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/physics/physics_world.h"

namespace qe {

enum class ColliderShape { Box, Sphere, Capsule };

// A shape that ray casts hit and contacts report; follows its object.
class Collider : public Component {
  public:
    ColliderShape shape = ColliderShape::Box;
    Vec3 size{1, 1, 1};  // box: full extents; sphere: x is the diameter; capsule: x diameter, y height
    Vec3 center{0};
    bool isTrigger = false;
    int layer = 0;
    void OnEnable() override;
    void OnDisable() override;
    phys::BodyId body() const { return body_; }
    static void describe(TypeBuilder<Collider>& t);

  private:
    friend class Rigidbody;
    friend class PhysicsSystem;
    phys::BodyId body_;
    // Where the body was last put, so that a still object costs the physics world nothing.
    Vec3 placedAt_{std::numeric_limits<float>::quiet_NaN()};
    Quat placedTurn_{1, 0, 0, 0};
};

// Makes its object's collider move by the simulation: gravity, forces, contacts.
class Rigidbody : public Component {
  public:
    float mass = 1;
    bool isKinematic = false;
    bool useGravity = true;
    bool freezeRotation = false;  // contacts and forces never turn it; the game still may
    void AddForce(Vec3 force);
    void AddImpulse(Vec3 impulse);
    Vec3 velocity() const;
    void setUseGravity(bool on);
    void setFreezeRotation(bool on);
    // Puts the body at a point before the next step, keeping its velocity.
    void MovePosition(Vec3 position);
    // Settings the body takes when it is made.
    void applyTo(phys::BodyId body) const;
    static void describe(TypeBuilder<Rigidbody>& t);
};

// A capsule the game walks with Move: it slides along walls and keeps to the ground. Its
// object stands at the capsule's feet.
class CharacterController : public Component {
  public:
    float radius = 0.3f;
    float height = 1.0f;
    float slopeLimit = 45;
    float stepOffset = 0.3f;
    int layer = 0;
    static constexpr float kGravity = 9.81f;
    void OnEnable() override;
    void OnDisable() override;
    // Moves by a distance; the answer says whether it touched the ground.
    phys::CharacterMove Move(Vec3 motion);
    // Walks at a speed in units per second on the ground plane, falling under the engine's gravity.
    phys::CharacterMove SimpleMove(Vec3 speed);
    bool isGrounded() const { return grounded_; }
    static void describe(TypeBuilder<CharacterController>& t);

  private:
    phys::BodyId body_;
    Vec3 placedAt_{0};
    bool grounded_ = false;
    float fallSpeed_ = 0;
};

// The engine's physics: steps the world, moves objects and reports contacts.
class PhysicsSystem {
  public:
    explicit PhysicsSystem(World& world) : world_(world) {}
    ~PhysicsSystem() {
        if (current_ == this) current_ = nullptr;
    }
    phys::PhysicsWorld& physics() { return physics_; }
    // The character controllers move through here.
    World& world() { return world_; }
    static PhysicsSystem* current();
    void setCurrent() { current_ = this; }
    void fixedStep(float dt);
    struct Hit {
        GameObject* object;
        Vec3 point;
        float distance;
    };
    std::optional<Hit> raycast(Vec3 origin, Vec3 direction, float maxDistance,
                               phys::LayerMask mask = phys::kAllLayers);
    static phys::UserId userIdOf(const GameObject& o);
    GameObject* objectOf(phys::UserId id) const;

  private:
    World& world_;
    phys::PhysicsWorld physics_;
    static inline PhysicsSystem* current_ = nullptr;
};

}  // namespace qe
