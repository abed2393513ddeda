// Meshes on the CPU side: vertices, indices and builders of rounded shapes.
//
// Winding: for every triangle (a, b, c), cross(b - a, c - a) points out of the
// surface. In the left-handed world that makes front faces clockwise on screen.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace qe::gfx {

struct Vertex {
    Vec3 position{0};
    Vec3 normal{0, 1, 0};
    uint8_t color[4] = {255, 255, 255, 0};  // rgb albedo; a is glow (lit windows, lanterns)
    Vec2 uv{0};
    uint8_t bone = 0;  // rigid skinning: the one bone this vertex follows
    uint8_t pad[3] = {0, 0, 0};
};

struct Bounds {
    Vec3 min{0}, max{0};
    Vec3 center() const { return (min + max) * 0.5f; }
    float radius() const { return glm::length(max - min) * 0.5f; }
};

// Tessellation levels: 0 is the finest, each further level is coarser.
inline constexpr int kFinestLevel = 0;
inline constexpr int kCoarsestLevel = 2;
// Coarser still, for a crowd of small copies drawn together; distance alone never picks it.
inline constexpr int kCrowdLevel = 3;
// The crowd's thin parts (legs): three sides round.
inline constexpr int kThinCrowdLevel = 4;
// Segments around a full turn at each level.
int segmentsAround(int level);

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;

    size_t triangleCount() const { return indices.size() / 3; }
    bool empty() const { return indices.empty(); }
    Bounds bounds() const;

    // Appends `part` moved by `transform`, painted `color`, glowing by `glow`
    // (0..1) and bound to `bone`. A mirroring transform keeps the winding outward.
    void append(const MeshData& part, const Mat4& transform, Color color, uint8_t bone = 0, float glow = 0);
    // Appends as is, keeping the part's own colours and bones.
    void append(const MeshData& part, const Mat4& transform = Mat4(1.0f));
    // Multiplies vertex colours by a factor (per-instance tone variation).
    void shade(float factor, size_t fromVertex = 0);
};

// All shapes are centred on the origin with y up and smooth normals.
MeshData ellipsoid(Vec3 radii, int level);
// Total height includes both round ends.
MeshData capsule(float radius, float height, int level);
// A rounded cone; radiusTop 0 makes a point, equal radii a cylinder.
MeshData cone(float radiusBottom, float radiusTop, float height, float rounding, int level);
MeshData cylinder(float radius, float height, float rounding, int level);
// Revolves a profile of (radius, y) points, bottom to top, about the y axis.
// Ends off the axis are closed; corners are rounded by `rounding`.
MeshData lathe(std::vector<Vec2> profile, int level, float rounding = 0.05f);
MeshData roundedBox(Vec3 size, float radius, int level);
// The part seen in a mirror across x = 0.
MeshData mirrorX(const MeshData& mesh);

}  // namespace qe::gfx
