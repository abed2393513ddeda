// Colliders, rigid bodies and ray casts for the 3D field.
//
// Every body carries the id of the object it belongs to and a layer (0..31), so a
// tap's ray can be masked by layer and answered with the object it hit. The world
// advances in fixed steps of 1/50 s however long the frames are.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/math.h"

namespace qe::phys {

using UserId = std::uint64_t;
using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xffffffffu;
inline constexpr int kLayerCount = 32;
inline constexpr float kFixedStep = 1.0f / 50.0f;

struct Shape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vec3 halfExtents{0.5f};
    float radius = 0.5f;
    float height = 2.0f;  // capsule, end to end along y, caps included
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle

    static Shape box(Vec3 halfExtents);
    static Shape sphere(float radius);
    static Shape capsule(float radius, float height);
    // Triangle meshes may be static or kinematic, not dynamic.
    static Shape mesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);
};

enum class Motion {
    Static,     // never moves by itself; may be placed with setTransform
    Kinematic,  // moved by the game every frame; pushes dynamic bodies, is not pushed
    Dynamic,    // moved by the simulation
};

struct BodyDesc {
    Shape shape;
    Motion motion = Motion::Static;
    Vec3 position{};
    Quat rotation{1, 0, 0, 0};
    UserId userId = 0;
    int layer = 0;
    float mass = 1.0f;     // dynamic only
    bool trigger = false;  // reports contacts but lets everything pass through
    float friction = 0.5f;
    float restitution = 0.0f;
};

// A slot and its generation: an id of a removed body reads as gone.
struct BodyId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0: no body
    explicit operator bool() const { return generation != 0; }
    bool operator==(const BodyId&) const = default;
};

struct RayHit {
    BodyId body;
    UserId userId = 0;
    int layer = 0;
    Vec3 point{};
    Vec3 normal{};
    float distance = 0;
};

struct ContactEvent {
    enum class Kind { Begin, End };
    Kind kind = Kind::Begin;
    BodyId a, b;  // a has the lower slot
    UserId userA = 0, userB = 0;
};

// A capsule that walks: moved by the game, slides along walls and keeps to the ground.
struct CharacterDesc {
    Vec3 feet{};  // the bottom of the capsule
    float radius = 0.3f;
    float height = 1.0f;
    float maxSlopeDegrees = 45.0f;
    float stepDown = 0.3f;  // how far it follows the ground down slopes and steps
    UserId userId = 0;
    int layer = 0;
    LayerMask collidesWith = kAllLayers;
};

struct CharacterMove {
    bool grounded = false;
    bool hitSides = false;
    bool hitAbove = false;
};

class PhysicsWorld {
  public:
    explicit PhysicsWorld(Vec3 gravity = {0, -9.81f, 0});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Throws std::invalid_argument for a dynamic mesh, a layer outside 0..31 or a non-positive mass.
    BodyId add(const BodyDesc& desc);
    void remove(BodyId id);
    bool contains(BodyId id) const;
    int bodyCount() const;

    // Places a body; a kinematic one carries contacts with it as if it had moved there.
    void setTransform(BodyId id, Vec3 position, Quat rotation);
    Vec3 position(BodyId id) const;
    Quat rotation(BodyId id) const;
    UserId userId(BodyId id) const;

    // Dynamic bodies only. A force acts over the next fixed step; an impulse at once.
    void applyForce(BodyId id, Vec3 force);
    void applyImpulse(BodyId id, Vec3 impulse);
    void setVelocity(BodyId id, Vec3 velocity);
    Vec3 velocity(BodyId id) const;
    void setAngularVelocity(BodyId id, Vec3 radiansPerSecond);
    Vec3 angularVelocity(BodyId id) const;
    // A body without world gravity floats until something pushes it.
    void setGravityEnabled(BodyId id, bool on);
    // A body whose rotation is locked turns only when it is placed.
    void setRotationLocked(BodyId id, bool locked);

    // The nearest body along the ray within maxDistance on the given layers.
    std::optional<RayHit> raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                  LayerMask mask = kAllLayers) const;

    BodyId addCharacter(const CharacterDesc& desc);
    // Moves by `motion` as far as walls let it, sliding along them. Gravity is the caller's:
    // add it to the motion, as the ground stops it.
    CharacterMove moveCharacter(BodyId id, Vec3 motion);
    Vec3 characterFeet(BodyId id) const;
    bool isGrounded(BodyId id) const;

    // Runs as many fixed steps as the accumulated time holds, at most a handful.
    void step(float dt);
    int stepsTaken() const { return steps_; }
    // Contacts that began or ended during the last call to step, in slot order.
    const std::vector<ContactEvent>& contactEvents() const { return events_; }

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<ContactEvent> events_;
    float accumulator_ = 0;
    int steps_ = 0;
};

}  // namespace qe::phys
