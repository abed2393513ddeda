/*
 * Moves a crowd of agents over a Detour navigation mesh in short substeps. A substep plans some of
 * the queued paths, steers the agents that are awake towards their next corner, sums the pushes
 * between neighbours and then moves everyone. The order matters: steer() leaves the wanted
 * velocity and the push limits, separate() the push itself, and move() combines them. The public
 * calls find their agent through a slot index and a generation, and mostly just set state that the
 * next substep acts on.
 */
#include "platform/navigation/agents.h"

#include <DetourCommon.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/navigation/ground_height.h"
#include "platform/navigation/nav_internal.h"

namespace qe::nav {

namespace {

constexpr int kQueryNodes = 2048;
// Sizes the path buffer, the search limit and every corridor alike, so a path that was found fits
// the corridor it is copied to.
constexpr int kMaxCorridorPolys = 256;
constexpr int kMaxCorners = 4;
constexpr float kMaxSubstep = 1.0f / 20.0f;
constexpr Vec3 kSnapExtents{2.0f, 4.0f, 2.0f};
constexpr float kSameLevel = 1.5f;  // agents farther apart in height are on different floors
constexpr float kRestSpeed = 1e-3f;
constexpr float kPathSmoothInterval = 0.25f;  // seconds between straightening a pushed agent's corridor
constexpr float kPathSmoothReach = 30.0f;     // in agent radii
constexpr float kCornerRefresh = 0.3f;        // seconds; pushes can open a shorter way
constexpr float kCornerReached = 0.05f;       // metres
constexpr float kGoldenAngle = 2.39996323f;
constexpr std::size_t kSnappedGoals = 64;

float lengthXZ(Vec3 v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

// Keeps the direction and cuts the length: (3, 0, 4) with a limit of 2 becomes (1.2, 0, 1.6).
Vec3 clampLength(Vec3 v, float maxLength) {
    float len = glm::length(v);
    return len > maxLength && len > 0 ? v * (maxLength / len) : v;
}

// 0 at a, 1 at b, smooth between.
float smooth01(float a, float b, float x) {
    // a and b must differ, as their difference is the divisor. For a = 0, b = 2, x = 0.5, t is
    // 0.25 and the result about 0.16.
    float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Arrived still counts as having a path: the agent keeps its corridor and goes back to Walking
// when shoved too far away.
enum class Goal { None, Walking, Arrived };

// One slot of the agent table. The corridor is allocated once and stays with the slot when a later
// agent takes it over.
struct Agent {
    std::uint32_t generation = 1;
    bool alive = false;
    AgentParams params;
    dtQueryFilter filter;
    std::unique_ptr<dtPathCorridor> corridor;
    Vec3 position{}, velocity{}, desired{}, push{};
    Vec3 destination{};
    float yaw = 0;
    float remaining = 0;
    float smoothTimer = 0;
    float pushCap = 0;
    float corners[kMaxCorners * 3]{};
    unsigned char cornerFlags[kMaxCorners]{};
    int cornerCount = -1;  // -1: to be found
    // With cornersPathCount, records the corridor the corners were computed for, so that
    // refreshCorners() can tell when it has changed.
    dtPolyRef cornersFrom = 0;
    int cornersPathCount = 0;
    float cornerAge = 0;
    float pushWeight = 1;
    Goal goal = Goal::None;
    bool onMesh = false;
    bool pending = false;
    bool resting = true;  // no motion and nothing pushing: skipped until something changes
};

}  // namespace

struct AgentSystem::Impl {
    // Held by reference, so the mesh must outlive the agent system; the settings are a copy.
    const NavMesh& mesh;
    AgentSettings settings;
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query{dtAllocNavMeshQuery(),
                                                                     dtFreeNavMeshQuery};
    // Slots are reused but never erased, as an id's index is a position in here. Growth moves the
    // elements, so no Agent pointer may be kept across add().
    std::vector<Agent> agents;
    std::vector<std::uint32_t> freeSlots;
    // May hold ids of agents since removed or stopped; planPaths() drops those when they come up.
    std::deque<AgentId> pathQueue;
    std::vector<dtPolyRef> pathBuffer = std::vector<dtPolyRef>(kMaxCorridorPolys);
    detail::GroundHeights heights{mesh.detour()};
    int live = 0;
    struct Probe {
        Vec3 p;
        float radius;
        std::uint32_t index;
    };
    std::vector<Probe> probes;
    // Goals as snapped to the mesh, newest replacing oldest: animals head for the same few
    // spots again and again, and a far spot takes a widening search to snap.
    struct Snapped {
        Vec3 p;
        AreaMask mask;
        // Empty when the search found nothing; that answer is remembered as well.
        std::optional<detail::PolyPoint> found;
    };
    // Entries are not dropped when they age, so the answers hold only as long as the mesh stays
    // the same.
    std::vector<Snapped> snapped;
    std::size_t oldestSnap = 0;

    Impl(const NavMesh& m, const AgentSettings& s) : mesh(m), settings(s) {
        if (!query || dtStatusFailed(query->init(&mesh.detour(), kQueryNodes)))
            throw std::runtime_error("agent system: navigation query init failed");
    }

    // After slot 3 is removed its generation goes from 1 to 2, so the old id {3, 1} gives null
    // even when a new agent lives there.
    Agent* get(AgentId id) {
        if (!id || id.index >= agents.size()) return nullptr;
        Agent& a = agents[id.index];
        return a.alive && a.generation == id.generation ? &a : nullptr;
    }
    const Agent* get(AgentId id) const { return const_cast<Impl*>(this)->get(id); }
    // A gone agent reads as a default one: at the origin, still, off the mesh.
    const Agent& read(AgentId id) const {
        static const Agent gone{};
        const Agent* a = get(id);
        return a ? *a : gone;
    }

    // Shared by add(), which searches close by, and warp(), which searches the whole mesh. The
    // cached corners can stay: steer() ignores them without a goal, and plan() marks them as
    // unknown.
    bool place(Agent& a, Vec3 p, bool anywhere) {
        auto found = anywhere ? detail::nearestPolyAnywhere(*query, p, mesh.boundsMin(), mesh.boundsMax(),
                                                            a.params.areaMask)
                              : detail::nearestPoly(*query, p, kSnapExtents, a.params.areaMask);
        a.goal = Goal::None;
        a.pending = false;
        a.velocity = a.desired = a.push = Vec3(0);
        a.remaining = 0;
        // Awake for at least one substep, so steer() sets pushCap, which starts at 0, before
        // move() reads it.
        a.resting = false;
        if (!found) {
            a.onMesh = false;
            a.position = p;
            // 0 is Detour's null polygon.
            a.corridor->reset(0, &p.x);
            return false;
        }
        a.onMesh = true;
        a.position = found->position;
        a.corridor->reset(found->ref, &a.position.x);
        return true;
    }

    void planPaths() {
        // The budget counts per substep: step(0.1f) runs two of them and so may plan 32 paths at
        // the default of 16.
        for (int budget = settings.pathsPerStep; budget > 0 && !pathQueue.empty();) {
            AgentId id = pathQueue.front();
            pathQueue.pop_front();
            Agent* a = get(id);
            // Stale entries cost no budget. Set, stop and set again leaves the id queued twice;
            // the first entry plans and clears pending, the second is skipped here.
            if (a == nullptr || !a->pending) continue;
            --budget;
            a->pending = false;
            plan(*a);
        }
    }

    std::optional<detail::PolyPoint> snapGoal(Vec3 p, AreaMask mask) {
        for (const Snapped& s : snapped)
            // Bit for bit: only the very same point is sure of the very same answer.
            // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
            if (std::memcmp(&s.p, &p, sizeof p) == 0 && s.mask == mask) return s.found;
        auto found = detail::nearestPolyAnywhere(*query, p, mesh.boundsMin(), mesh.boundsMax(), mask);
        if (snapped.size() < kSnappedGoals) {
            snapped.push_back({p, mask, found});
        } else {
            // Once full the list is a ring: the 65th goal replaces entry 0, the 66th entry 1.
            snapped[oldestSnap] = {p, mask, found};
            oldestSnap = (oldestSnap + 1) % kSnappedGoals;
        }
        return found;
    }

    void plan(Agent& a) {
        auto end = snapGoal(a.destination, a.params.areaMask);
        dtPolyRef start = a.corridor->getFirstPoly();
        if (!end || start == 0) {
            a.goal = Goal::None;
            return;
        }
        // From here on destination() reports the snapped point, and the remaining distance is
        // measured to it.
        a.destination = end->position;
        int n = 0;
        query->findPath(start, end->ref, &a.position.x, &end->position.x, &a.filter, pathBuffer.data(), &n,
                        kMaxCorridorPolys);
        // n starts at 0, so a search that yields nothing ends here too, before pathBuffer[n - 1]
        // is read.
        if (n == 0) {
            a.goal = Goal::None;
            return;
        }
        Vec3 target = end->position;
        if (pathBuffer[n - 1] != end->ref) {
            // Unreachable goal: walk to the nearest reachable point and call that the goal.
            query->closestPointOnPoly(pathBuffer[n - 1], &end->position.x, &target.x, nullptr);
            a.destination = target;
        }
        a.corridor->setCorridor(&target.x, pathBuffer.data(), n);
        a.cornerCount = -1;
        a.goal = Goal::Walking;
        a.resting = false;
        // Staggered by slot, so agents planned together do not all straighten their corridors in
        // one substep: slot 8 starts at 0.125 s. This needs a to be an element of agents.
        a.smoothTimer = kPathSmoothInterval * static_cast<float>(&a - agents.data()) / 16.0f;
    }

    // What the path asks for, and how hard neighbours may push.
    void steer(Agent& a, float dt) {
        a.desired = Vec3(0);
        // Without a goal these stay as they are: pushes count in full, up to the agent's own
        // speed.
        a.pushWeight = 1.0f;
        a.pushCap = a.params.speed;
        if (a.goal == Goal::None) return;

        refreshCorners(a, dt);
        const float* corners = a.corners;
        const unsigned char* flags = a.cornerFlags;
        const int n = a.cornerCount;
        Vec3 prev = a.position;
        float remaining = 0;
        for (int i = 0; i < n; ++i) {
            Vec3 c{corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]};
            remaining += lengthXZ(c - prev);
            prev = c;
        }
        // At most kMaxCorners corners are known. If the last is not the end of the path, the rest
        // is taken as a straight line: corners 3 m and 5 m on plus 2 m direct give 10 m.
        if (n == 0 || !(flags[n - 1] & DT_STRAIGHTPATH_END)) remaining += lengthXZ(a.destination - prev);
        a.remaining = remaining;

        if (a.goal == Goal::Arrived) {
            // The gap between the stopping and resume distances keeps an agent from flipping
            // between states. By default the cap falls to half the speed at 0.375 m from the goal
            // and to 0 at 0.75 m, before walking resumes past 0.9 m.
            if (remaining <= settings.resumeDistance) {
                // Shoved about at the goal, but only so far.
                a.pushCap = a.params.speed * (1.0f - smooth01(0.0f, settings.arrivalSpread, remaining));
                return;
            }
            a.goal = Goal::Walking;
        }
        if (remaining <= a.params.stoppingDistance) {
            a.goal = Goal::Arrived;
            a.pushCap = a.params.speed;
            return;
        }

        // Brake so as to stop at the stopping distance rather than overshoot it.
        float braking = std::sqrt(2.0f * a.params.acceleration * (remaining - a.params.stoppingDistance));
        // The root is the speed from which the agent can still stop in the distance left. With
        // acceleration 8 and 0.01 m to go it is 0.4 m/s, below the default speed of 0.5.
        float speed = std::min(a.params.speed, braking);
        Vec3 toCorner = n > 0 ? Vec3(corners[0], corners[1], corners[2]) - a.position : Vec3(0);
        // Steering is flat; height comes from the mesh in move().
        toCorner.y = 0;
        float len = glm::length(toCorner);
        if (len > 1e-4f) a.desired = toCorner * (speed / len);
        // At 0.5 m/s and a share of 0.6 a push is at most 0.3 m/s, so one from straight ahead
        // still leaves 0.2 m/s forward.
        a.pushCap = settings.movingPushShare * speed;
        a.pushWeight = smooth01(0.0f, settings.yieldDistance, remaining);

        a.smoothTimer -= dt;
        if (a.smoothTimer <= 0 && n > 0 && !(flags[n - 1] & DT_STRAIGHTPATH_END)) {
            a.smoothTimer += kPathSmoothInterval;
            a.corridor->optimizePathVisibility(&corners[(n - 1) * 3], kPathSmoothReach * a.params.radius,
                                               query.get(), &a.filter);
            // The corridor may have changed while its first polygon and length stayed the same,
            // which refreshCorners() would not notice.
            a.cornerCount = -1;
        }
    }

    // The straight path over the whole corridor is the costly part of walking, and it only
    // changes when the agent enters another polygon, the corridor changes or a corner is reached.
    void refreshCorners(Agent& a, float dt) {
        a.cornerAge += dt;
        bool stale = a.cornerCount < 0 || a.cornerAge > kCornerRefresh ||
                     a.cornersFrom != a.corridor->getFirstPoly() ||
                     a.cornersPathCount != a.corridor->getPathCount();
        // A count of 0 is a valid result and is kept until one of the checks above asks for a new
        // search.
        if (!stale && a.cornerCount > 0) {
            Vec3 c{a.corners[0], a.corners[1], a.corners[2]};
            stale = lengthXZ(c - a.position) < kCornerReached;
        }
        if (!stale) return;
        // findCorners() has to be given this array; the polygons in it are not used.
        dtPolyRef refs[kMaxCorners];
        a.cornerCount =
            a.corridor->findCorners(a.corners, a.cornerFlags, refs, kMaxCorners, query.get(), &a.filter);
        a.cornersFrom = a.corridor->getFirstPoly();
        a.cornersPathCount = a.corridor->getPathCount();
        a.cornerAge = 0;
    }

    // Sweep along x over agents sorted by x: only neighbours that close on x are compared.
    void separate() {
        probes.clear();
        float widest = 0;
        for (std::uint32_t i = 0; i < agents.size(); ++i) {
            Agent& a = agents[i];
            // Cleared before the skip, so an agent off the mesh keeps no old push.
            a.push = Vec3(0);
            if (!a.alive || !a.onMesh) continue;
            probes.push_back({a.position, a.params.radius, i});
            widest = std::max(widest, a.params.radius);
        }
        // The index breaks ties because std::sort is not stable; equal x would otherwise leave the
        // order, and so the order of summing, open.
        std::sort(probes.begin(), probes.end(), [](const Probe& l, const Probe& r) {
            return l.p.x < r.p.x || (l.p.x == r.p.x && l.index < r.index);
        });
        const float margin = settings.separationMargin;
        for (std::size_t i = 0; i < probes.size(); ++i) {
            const Probe& a = probes[i];
            // The radii of the agents further on are not known yet, so the widest stands in for
            // them. With radius 0.3, widest 0.6 and margin 0.05 the scan can stop at 0.95 m.
            const float xReach = a.radius + widest + margin;
            for (std::size_t j = i + 1; j < probes.size() && probes[j].p.x - a.p.x < xReach; ++j) {
                const Probe& b = probes[j];
                Vec3 d = a.p - b.p;
                float reach = a.radius + b.radius + margin;
                if (std::fabs(d.z) >= reach || std::fabs(d.y) > kSameLevel) continue;
                float dist2 = d.x * d.x + d.z * d.z;
                if (dist2 >= reach * reach) continue;
                float dist = std::sqrt(dist2);
                Vec3 dir;
                if (dist > 1e-4f) {
                    dir = Vec3(d.x / dist, 0, d.z / dist);
                } else {
                    // Standing on one spot: part them along a direction fixed by the pair.
                    auto lo = std::min(a.index, b.index), hi = std::max(a.index, b.index);
                    float angle = kGoldenAngle * static_cast<float>(lo * 31 + hi);
                    // The sign makes the agent with the lower index go along the angle whichever
                    // of the two comes first in the sweep. Slots 2 and 5 use 2 * 31 + 5 = 67 times
                    // the golden angle.
                    dir = Vec3(std::cos(angle), 0, std::sin(angle)) * (a.index < b.index ? 1.0f : -1.0f);
                }
                // A speed, not a distance: a reach of 0.65 m at 0.45 m apart is 0.2 m of overlap,
                // which at rate 4 pushes both agents at 0.8 m/s in opposite directions.
                Vec3 p = dir * ((reach - dist) * settings.separationRate);
                agents[a.index].push += p;
                agents[b.index].push -= p;
            }
        }
    }

    void move(Agent& a, float dt) {
        Vec3 push = clampLength(a.push * a.pushWeight, a.pushCap);
        Vec3 want = a.desired + push;
        // Path and push share this limit: acceleration 8 over a 0.05 s substep allows a change of
        // 0.4 m/s.
        float maxChange = a.params.acceleration * dt;
        Vec3 change = clampLength(want - a.velocity, maxChange);
        a.velocity += change;
        a.velocity.y = 0;
        // Both have to be small: an agent just setting off is slow but wants to move. A walking
        // agent is stopped here but not put to rest, so it goes on being steered.
        if (glm::length(a.velocity) < kRestSpeed && glm::length(want) < kRestSpeed) {
            a.velocity = Vec3(0);
            a.resting = a.goal != Goal::Walking;
            return;
        }
        a.resting = false;
        Vec3 target = a.position + a.velocity * dt;
        Vec3 before = a.position;
        // On false the position stays as it was, and the velocity below comes out as zero.
        if (detail::movePosition(*a.corridor, &target.x, *query, a.filter, heights, pathBuffer)) {
            const float* p = a.corridor->getPos();
            a.position = Vec3(p[0], p[1], p[2]);
        }
        // Walls take away what they stop; a pushed agent does not keep sliding into them.
        a.velocity = (a.position - before) / dt;
        // The step may have gone up or down with the ground; velocity stays flat.
        a.velocity.y = 0;
        // Comes after the velocity is corrected, so the agent faces the way it really went.
        turn(a, dt);
    }

    void turn(Agent& a, float dt) {
        // A still agent keeps its heading, since a zero velocity has no direction.
        if (lengthXZ(a.velocity) < kRestSpeed) return;
        float want = glm::degrees(std::atan2(a.velocity.x, a.velocity.z));
        // Takes the short way round: from yaw 350 to a wanted 10 the difference is 20, not -340.
        // At 360 degrees per second a 0.05 s substep turns 18 of them.
        float diff = std::remainder(want - a.yaw, 360.0f);
        float maxTurn = a.params.angularSpeed * dt;
        a.yaw = repeat(a.yaw + std::clamp(diff, -maxTurn, maxTurn), 360.0f);
    }

    void substep(float dt) {
        planPaths();
        for (auto& a : agents)
            if (a.alive && a.onMesh && !a.resting) steer(a, dt);
        // All pushes are summed before anyone moves, so they rest on the same set of positions.
        separate();
        for (auto& a : agents) {
            if (!a.alive || !a.onMesh) continue;
            // A resting agent that is pushed does get moved, with the weight and cap from its last
            // steer(). If it picks up speed it is awake for the next substep.
            if (a.resting && a.push == Vec3(0) && a.goal != Goal::Walking) continue;
            move(a, dt);
        }
    }
};

AgentSystem::AgentSystem(const NavMesh& mesh, const AgentSettings& settings)
    : impl_(std::make_unique<Impl>(mesh, settings)) {}
AgentSystem::~AgentSystem() = default;

AgentId AgentSystem::add(Vec3 position, const AgentParams& params) {
    auto& s = *impl_;
    std::uint32_t index;
    if (!s.freeSlots.empty()) {
        // Lowest free slot first, so the update order does not depend on the history of removals.
        auto it = std::min_element(s.freeSlots.begin(), s.freeSlots.end());
        index = *it;
        s.freeSlots.erase(it);
    } else {
        index = static_cast<std::uint32_t>(s.agents.size());
        s.agents.emplace_back();
        s.agents.back().corridor = std::make_unique<dtPathCorridor>();
        s.agents.back().corridor->init(kMaxCorridorPolys);
    }
    // Taken only now, as emplace_back() may have moved the table.
    Agent& a = s.agents[index];
    a.alive = true;
    a.params = params;
    a.filter = detail::filterFor(params.areaMask);
    a.yaw = 0;
    // The result is not needed: an agent too far from the mesh still gets a valid id and can be
    // warped later.
    s.place(a, position, false);
    ++s.live;
    return {index, a.generation};
}

void AgentSystem::remove(AgentId id) {
    Agent* a = impl_->get(id);
    if (a == nullptr) return;
    a->alive = false;
    a->pending = false;
    // Makes ids handed out earlier stale. 0 is skipped on wrap-around because it means no agent.
    if (++a->generation == 0) a->generation = 1;
    impl_->freeSlots.push_back(id.index);
    --impl_->live;
}

bool AgentSystem::contains(AgentId id) const {
    return impl_->get(id) != nullptr;
}
int AgentSystem::count() const {
    return impl_->live;
}

bool AgentSystem::setDestination(AgentId id, Vec3 target) {
    Agent* a = impl_->get(id);
    if (a == nullptr || !a->onMesh) return false;
    a->destination = target;
    // Queued once while pending: further calls only replace the target and keep the agent's place
    // in the queue. Snapping to the mesh waits for plan().
    if (!a->pending) impl_->pathQueue.push_back(id);
    a->pending = true;
    return true;
}

void AgentSystem::stop(AgentId id) {
    Agent* a = impl_->get(id);
    if (a == nullptr) return;
    a->goal = Goal::None;
    a->pending = false;
    a->remaining = 0;
    // Awake, so that move() can brake the agent to a halt and then put it to rest.
    a->resting = false;
    // Cuts the corridor down to the polygon the agent stands on.
    if (a->onMesh) a->corridor->reset(a->corridor->getFirstPoly(), &a->position.x);
}

bool AgentSystem::warp(AgentId id, Vec3 position) {
    Agent* a = impl_->get(id);
    // If nothing on the mesh suits the agent's areas, the path is dropped all the same and the
    // agent is left off the mesh at the given position.
    return a != nullptr && impl_->place(*a, position, true);
}

void AgentSystem::setSpeed(AgentId id, float speed) {
    if (Agent* a = impl_->get(id)) a->params.speed = speed;
}

void AgentSystem::setParams(AgentId id, const AgentParams& params) {
    if (Agent* a = impl_->get(id)) {
        a->params = params;
        // The filter is derived from the area mask and has to be rebuilt with it. A path already
        // in use is kept, not searched again.
        a->filter = detail::filterFor(params.areaMask);
        a->resting = false;
    }
}

Vec3 AgentSystem::position(AgentId id) const {
    const Agent& a = impl_->read(id);
    return a.position;
}
Vec3 AgentSystem::velocity(AgentId id) const {
    const Agent& a = impl_->read(id);
    return a.velocity;
}
Vec3 AgentSystem::desiredVelocity(AgentId id) const {
    const Agent& a = impl_->read(id);
    return a.desired;
}
float AgentSystem::yawDegrees(AgentId id) const {
    const Agent& a = impl_->read(id);
    return a.yaw;
}
Vec3 AgentSystem::destination(AgentId id) const {
    const Agent& a = impl_->read(id);
    return a.destination;
}
float AgentSystem::remainingDistance(AgentId id) const {
    const Agent& a = impl_->read(id);
    // A failed plan() clears the goal but leaves the old distance in remaining, hence the check.
    return a.goal == Goal::None ? 0.0f : a.remaining;
}
bool AgentSystem::pathPending(AgentId id) const {
    const Agent& a = impl_->read(id);
    return a.pending;
}
bool AgentSystem::hasPath(AgentId id) const {
    const Agent& a = impl_->read(id);
    return a.goal != Goal::None;
}
bool AgentSystem::isOnMesh(AgentId id) const {
    const Agent& a = impl_->read(id);
    return a.onMesh;
}
const AgentParams& AgentSystem::params(AgentId id) const {
    const Agent& a = impl_->read(id);
    return a.params;
}

void AgentSystem::step(float dt) {
    while (dt > 0) {
        // step(0.12f) runs substeps of 0.05, 0.05 and about 0.02. The last one takes all of dt, so
        // the loop ends at exactly 0, and move() never divides by a zero step.
        float h = std::min(dt, kMaxSubstep);
        impl_->substep(h);
        dt -= h;
    }
}

}  // namespace qe::nav
