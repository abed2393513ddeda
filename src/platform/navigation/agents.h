// Animals walking over the navigation mesh.
//
// Agents follow their path corridor and push each other apart softly instead
// of avoiding each other: a push can slow an agent but never stop it, fades as
// the agent nears its goal, and is full strength for agents with nowhere to go,
// so a herd sent to one trough all gets there and a resting herd spreads out.
// Agents are updated in the order they were added; the same calls give the
// same result.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/math.h"
#include "platform/navigation/nav_mesh.h"

namespace qe::nav {

struct AgentParams {
    float radius = 0.3f;
    float speed = 0.5f;           // metres per second
    float acceleration = 8.0f;    // metres per second squared
    float angularSpeed = 360.0f;  // degrees per second the heading turns
    float stoppingDistance = 0.1f;
    AreaMask areaMask = kWalkable;
};

// A slot and its generation: an id of a removed agent reads as gone.
struct AgentId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0: no agent
    explicit operator bool() const { return generation != 0; }
    bool operator==(const AgentId&) const = default;
};

struct AgentSettings {
    int pathsPerStep = 16;           // path searches done in one step; the rest wait and read as pending
    float separationRate = 4.0f;     // push speed per metre of overlap, 1/s
    float separationMargin = 0.05f;  // resting agents keep this gap beyond their radii
    float movingPushShare = 0.6f;    // a walking agent's push never exceeds this share of its own speed
    float yieldDistance = 2.0f;      // pushes on a walking agent fade over its last metres to the goal
    float arrivalSpread = 0.75f;     // arrived agents may be shoved this far from their goal, no further
    float resumeDistance = 0.9f;     // an arrived agent pushed farther than this walks back
};

class AgentSystem {
  public:
    explicit AgentSystem(const NavMesh& mesh, const AgentSettings& settings = {});
    ~AgentSystem();
    AgentSystem(const AgentSystem&) = delete;
    AgentSystem& operator=(const AgentSystem&) = delete;

    // The agent snaps to the mesh within a couple of metres; farther off it stays off the mesh
    // (isOnMesh false) and still until warped.
    AgentId add(Vec3 position, const AgentParams& params = {});
    void remove(AgentId id);
    bool contains(AgentId id) const;
    int count() const;

    // The goal snaps to the nearest point of the mesh however far it is. False for a gone or
    // off-mesh agent.
    bool setDestination(AgentId id, Vec3 target);
    // Drops the path; the agent slows to a halt and rests.
    void stop(AgentId id);
    // Moves the agent at once to the mesh point nearest to `position`, dropping its path.
    bool warp(AgentId id, Vec3 position);
    void setSpeed(AgentId id, float speed);
    void setParams(AgentId id, const AgentParams& params);

    Vec3 position(AgentId id) const;
    Vec3 velocity(AgentId id) const;
    Vec3 desiredVelocity(AgentId id) const;  // what the path asks for, without pushes
    float yawDegrees(AgentId id) const;      // heading; 0 faces +z, 90 faces +x
    Vec3 destination(AgentId id) const;
    // Along the path to the goal; 0 with no path.
    float remainingDistance(AgentId id) const;
    bool pathPending(AgentId id) const;
    bool hasPath(AgentId id) const;
    bool isOnMesh(AgentId id) const;
    const AgentParams& params(AgentId id) const;

    // Long steps are cut into short ones so a slow frame moves agents as a fast one would.
    void step(float dt);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qe::nav
