// The walkable surface of the field, baked from triangles, with the queries
// that animals and taps need: nearest point, on-mesh test, paths, surface rays.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace qe::nav {

// Area bits a query may use. Everything the bake marks walkable carries bit 0.
using AreaMask = std::uint16_t;
inline constexpr AreaMask kWalkable = 1;
inline constexpr AreaMask kAllAreas = 0xffff;

// Triangles of the ground plus every obstacle standing on it. Winding does not
// matter: a triangle is walkable when it is flat enough and not marked blocked.
struct TriangleSoup {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
    std::vector<bool> blocked;           // per triangle; true: never walkable (roofs, rocks)
    // Closed obstacles: their hollow insides would otherwise bake as rooms nobody can enter.
    struct Solid {
        Vec3 min, max;
        bool walkableTop;
    };
    std::vector<Solid> solids;

    void addTriangles(const std::vector<Vec3>& verts, const std::vector<std::uint32_t>& idx,
                      bool walkable = true);
    // A flat rectangle at height y spanning min..max on x and z.
    void addQuad(Vec2 minXZ, Vec2 maxXZ, float y);
    // A solid block on the ground; its top is blocked unless walkableTop.
    void addBox(Vec3 min, Vec3 max, bool walkableTop = false);
    std::size_t triangleCount() const { return indices.size() / 3; }
};

struct BuildSettings {
    float agentRadius = 0.3f;  // the mesh keeps this far from walls
    float agentHeight = 1.0f;
    float agentClimb = 0.3f;  // highest step an animal walks up
    float maxSlopeDegrees = 45.0f;
    float cellSize = 0.15f;
    float cellHeight = 0.1f;
    float minRegionArea = 4.0f;  // square metres; smaller islands of mesh are dropped
    float maxEdgeLength = 12.0f;
    float maxEdgeError = 1.3f;  // in cells
};

enum class PathStatus { Invalid, Partial, Complete };

struct Path {
    PathStatus status = PathStatus::Invalid;
    std::vector<Vec3> corners;  // start, turns, end; all on the mesh
    float length() const;
};

struct SurfaceRayHit {
    bool hit = false;  // true: an edge of the mesh stopped the ray before its end
    Vec3 position{};   // where it stopped (the end when nothing was hit)
    Vec3 normal{};     // the edge's normal in xz; zero when nothing was hit
    float distance = 0;
};

class NavMesh {
  public:
    // Throws std::runtime_error when the triangles give no walkable surface.
    static NavMesh build(const TriangleSoup& soup, const BuildSettings& settings = {});
    // Nothing when the file is missing, truncated or from another format version.
    static std::optional<NavMesh> load(const std::string& path);
    bool save(const std::string& path) const;

    NavMesh(NavMesh&&) noexcept;
    NavMesh& operator=(NavMesh&&) noexcept;
    ~NavMesh();

    // The closest point of the mesh, searching within halfExtents around p.
    std::optional<Vec3> nearestPoint(Vec3 p, Vec3 halfExtents = kDefaultExtents,
                                     AreaMask mask = kWalkable) const;
    // The same with no distance limit: the search box grows until it finds the mesh.
    std::optional<Vec3> nearestPointAnywhere(Vec3 p, AreaMask mask = kWalkable) const;
    // True when p lies over a polygon and within verticalTolerance of its surface.
    bool isOnMesh(Vec3 p, float verticalTolerance = 0.5f, AreaMask mask = kWalkable) const;
    // Ends that lie off the mesh are moved to their nearest mesh points.
    Path findPath(Vec3 from, Vec3 to, AreaMask mask = kWalkable) const;
    // Walks from `from` towards `to` over the surface and stops at the first edge.
    SurfaceRayHit raycast(Vec3 from, Vec3 to, AreaMask mask = kWalkable) const;

    const BuildSettings& settings() const { return settings_; }
    Vec3 boundsMin() const { return boundsMin_; }
    Vec3 boundsMax() const { return boundsMax_; }
    int polygonCount() const;

    // For the agent system, which runs its own queries over the same mesh.
    const dtNavMesh& detour() const { return *mesh_; }

    static constexpr Vec3 kDefaultExtents{2.0f, 4.0f, 2.0f};

  private:
    NavMesh();
    void adopt(unsigned char* data, int size);  // takes ownership of Detour-allocated data

    struct MeshDeleter {
        void operator()(dtNavMesh* m) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* q) const;
    };

    BuildSettings settings_;
    Vec3 boundsMin_{}, boundsMax_{};
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
};

}  // namespace qe::nav
