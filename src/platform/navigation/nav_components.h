// Navigation agents on scene objects, over the engine's one navigation mesh.
#pragma once

#include <memory>
#include <optional>

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/navigation/agents.h"

namespace qe {

class NavAgent : public Component {
  public:
    float speed = 0.5f;
    float acceleration = 8;
    float angularSpeed = 360;
    float stoppingDistance = 0.1f;
    float radius = 0.3f;
    bool updateRotation = true;

    void OnEnable() override;
    void OnDisable() override;
    bool SetDestination(Vec3 target);
    void Stop();
    bool Warp(Vec3 position);
    void setSpeed(float s);
    bool isOnNavMesh() const;
    float remainingDistance() const;
    bool pathPending() const;
    Vec3 velocity() const;
    Vec3 destination() const;
    static void describe(TypeBuilder<NavAgent>& t);

  private:
    friend class NavigationSystem;
    nav::AgentId id_;
};

// A flat walkable floor of a small scene, baked when it wakes: the navigation mesh of a
// scene that has no island. Solid blocks on it (x, z of two corners) are walked around.
class NavFloor : public Component {
  public:
    Vec2 size{20, 20};
    std::vector<Vec4> blocks;  // min x, min z, max x, max z
    void Awake() override;
    static void describe(TypeBuilder<NavFloor>& t);
};

class NavigationSystem {
  public:
    explicit NavigationSystem(World& world) : world_(world) {}
    ~NavigationSystem() {
        if (current_ == this) current_ = nullptr;
    }
    static NavigationSystem* current() { return current_; }
    void setCurrent() { current_ = this; }
    // Agents already on the field are moved onto the new mesh.
    void setMesh(std::unique_ptr<nav::NavMesh> mesh);
    nav::NavMesh* mesh() { return mesh_.get(); }
    nav::AgentSystem* agents() { return agents_.get(); }
    // Moves the agents and then their objects; called once a frame.
    void step(float dt);
    // The mesh point nearest a position, with no limit on the distance.
    std::optional<Vec3> nearestPoint(Vec3 p) const;

  private:
    World& world_;
    std::unique_ptr<nav::NavMesh> mesh_;
    std::unique_ptr<nav::AgentSystem> agents_;
    static inline NavigationSystem* current_ = nullptr;
};

}  // namespace qe
