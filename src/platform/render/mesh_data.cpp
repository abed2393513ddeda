/*
 * Builds triangle meshes of rounded shapes on the CPU. Round shapes begin as a profile of (radius,
 * y) points listed from bottom to top, which revolve spins about the y axis; cones and cylinders
 * reach it through lathe, which closes the ends and rounds the corners, while ellipsoids and
 * capsules hand it a finished curve. Boxes are made either as one curved grid per face or, at
 * coarse levels, with a flat bevel per edge. The level only selects step counts from the tables,
 * and append merges finished parts into a larger mesh.
 */
#include "platform/render/mesh_data.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace qe::gfx {
namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kHalfPi = 1.57079632679f;
// Points on each rounded corner of a profile, per level.
constexpr std::array<int, 5> kCornerPoints = {4, 2, 1, 1, 1};
// Steps across each rounded edge of a box, per level.
// The share of a box's length up to which its rounding is one bevel at the coarse levels.
constexpr float kBevelledRounding = 0.1f;
constexpr std::array<int, 5> kBoxEdgeSteps = {3, 2, 1, 1, 1};
constexpr std::array<int, 5> kSegmentsAround = {20, 10, 5, 4, 3};

// Keeps a level within 0 to 4, so it can index the five-entry tables above.
int clampLevel(int level) {
    return std::clamp(level, kFinestLevel, kThinCrowdLevel);
}

// Replaces each interior corner of the polyline with a quadratic curve that
// meets both edges tangentially, so smooth normals have no crease to hide.
std::vector<Vec2> roundCorners(const std::vector<Vec2>& p, float rounding, int points) {
    if (p.size() < 3 || rounding <= 0) return p;
    std::vector<Vec2> out{p.front()};
    for (size_t i = 1; i + 1 < p.size(); ++i) {
        Vec2 in = p[i] - p[i - 1], outDir = p[i + 1] - p[i];
        float lin = glm::length(in), lout = glm::length(outDir);
        // A curve takes at most half of either edge, so the curves of two neighbouring corners
        // cannot overlap. With rounding 0.08 between edges 0.1 and 1 long, s is 0.05.
        float s = std::min({rounding, lin * 0.5f, lout * 0.5f});
        // An edge of no length would make the divisions below fail, so such a corner stays sharp.
        if (s <= 1e-6f) {
            out.push_back(p[i]);
            continue;
        }
        Vec2 a = p[i] - in / lin * s, b = p[i] + outDir / lout * s;
        // Both ends of the curve are included: 4 gives five points, while 1 gives just a and b, a
        // straight bevel.
        for (int k = 0; k <= points; ++k) {
            float t = float(k) / float(points);
            out.push_back((1 - t) * (1 - t) * a + 2 * (1 - t) * t * p[i] + t * t * b);
        }
    }
    out.push_back(p.back());
    return out;
}

// Revolves a profile whose ends lie on the axis. `flatCaps` closes a flat end with
// its ring alone, two triangles fewer than a fan from the middle (the crowd shape's
// ends, too small for the middle's normal to show).
MeshData revolve(const std::vector<Vec2>& profile, int segments, bool flatCaps = false) {
    MeshData m;
    size_t rings = profile.size();
    float length = 0;
    std::vector<float> along{0};
    // Distance travelled along the profile up to each point; divided by the total it becomes the v
    // texture coordinate, 0 at the bottom and 1 at the top.
    for (size_t i = 1; i < rings; ++i) along.push_back(length += glm::length(profile[i] - profile[i - 1]));
    // Normal of each profile point: average of the neighbouring edge normals.
    auto edgeNormal = [&](size_t i) {  // edge i..i+1; outward is (dy, -dr)
        // The turn is outward only for a profile that runs bottom to top: a wall going straight up
        // has t = (0, 1) and normal (1, 0), away from the axis. Repeated points give a zero normal
        // and so no weight in the average.
        Vec2 t = profile[i + 1] - profile[i];
        float l = glm::length(t);
        return l > 1e-9f ? Vec2(t.y, -t.x) / l : Vec2(0);
    };
    for (size_t i = 0; i < rings; ++i) {
        Vec2 n(0);
        if (i > 0) n += edgeNormal(i - 1);
        if (i + 1 < rings) n += edgeNormal(i);
        if (profile[i].x <= 0) n = Vec2(0, i == 0 ? -1 : 1);  // poles point along the axis
        float nl = glm::length(n);
        // Opposite neighbouring normals can cancel out; pointing away from the axis then avoids a
        // division by zero.
        n = nl > 1e-9f ? n / nl : Vec2(1, 0);
        // Each ring holds segments + 1 vertices. The last sits exactly on the first, thanks to the
        // angle being reset to 0, but has u = 1, so a texture does not run backwards across the
        // seam.
        for (int j = 0; j <= segments; ++j) {
            float phi = j == segments ? 0.0f : kTwoPi * float(j) / float(segments);
            float c = std::cos(phi), s = std::sin(phi);
            float r = std::max(profile[i].x, 0.0f);
            Vertex v;
            v.position = r > 0 ? Vec3(r * c, profile[i].y, r * s) : Vec3(0, profile[i].y, 0);
            v.normal = glm::normalize(Vec3(n.x * c, n.y, n.x * s));
            v.uv = {float(j) / float(segments), length > 0 ? along[i] / length : 0};
            m.vertices.push_back(v);
        }
    }
    auto at = [&](size_t i, int j) { return uint32_t(i * size_t(segments + 1) + size_t(j)); };
    for (size_t i = 0; i + 1 < rings; ++i) {
        bool bottomPole = profile[i].x <= 0, topPole = profile[i + 1].x <= 0;
        // Two points on the axis enclose no surface.
        if (bottomPole && topPole) continue;
        // A cap is flat when the pole and the ring beside it share a y. With 4 segments the ring
        // is closed by 2 triangles instead of 4, and the end pole's vertices stay in the mesh
        // unused. The two index orders keep the bottom cap facing down and the top cap facing up.
        if (flatCaps && (bottomPole || topPole) && profile[i].y == profile[i + 1].y) {
            size_t ring = bottomPole ? i + 1 : i;
            for (int j = 1; j + 1 < segments; ++j)
                if (bottomPole)
                    m.indices.insert(m.indices.end(), {at(ring, 0), at(ring, j), at(ring, j + 1)});
                else
                    m.indices.insert(m.indices.end(), {at(ring, j), at(ring, 0), at(ring, j + 1)});
            continue;
        }
        for (int j = 0; j < segments; ++j) {
            // Each cell between two rings is two triangles. Where one ring is a pole, one of them
            // would have two corners at the same spot, so it is left out.
            if (!topPole) m.indices.insert(m.indices.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            if (!bottomPole) m.indices.insert(m.indices.end(), {at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    }
    return m;
}

// Returns points + 1 points, both ends included; angles are in radians.
std::vector<Vec2> arc(Vec2 center, float radius, float from, float to, int points) {
    std::vector<Vec2> out;
    for (int k = 0; k <= points; ++k) {
        float a = from + (to - from) * float(k) / float(points);
        out.push_back(center + radius * Vec2(std::cos(a), std::sin(a)));
    }
    return out;
}

}  // namespace

int segmentsAround(int level) {
    return kSegmentsAround[size_t(clampLevel(level))];
}

Bounds MeshData::bounds() const {
    // A mesh without vertices gets a box of zero size at the origin.
    if (vertices.empty()) return {};
    Bounds b{vertices[0].position, vertices[0].position};
    for (const Vertex& v : vertices) {
        b.min = glm::min(b.min, v.position);
        b.max = glm::max(b.max, v.position);
    }
    return b;
}

void MeshData::append(const MeshData& part, const Mat4& transform) {
    // The part's indices count from its own first vertex, so they are shifted by the number
    // already here. The part must be a different mesh, because this one's vertices grow while the
    // part's are read.
    auto base = uint32_t(vertices.size());
    // The inverse transpose keeps normals perpendicular to the surface under uneven scaling. It
    // needs a transform that can be inverted, so no axis may be scaled to 0.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // A negative determinant means the transform mirrors, which would turn every triangle inside
    // out; swapping two corners below turns them back.
    bool flips = glm::determinant(glm::mat3(transform)) < 0;
    for (Vertex v : part.vertices) {
        v.position = Vec3(transform * Vec4(v.position, 1));
        v.normal = glm::normalize(normalMatrix * v.normal);
        vertices.push_back(v);
    }
    for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        uint32_t a = part.indices[i], b = part.indices[i + 1], c = part.indices[i + 2];
        if (flips) std::swap(b, c);
        indices.insert(indices.end(), {base + a, base + b, base + c});
    }
}

void MeshData::append(const MeshData& part, const Mat4& transform, Color color, uint8_t bone, float glow) {
    // Remembers where the new vertices start, so that only they are painted and bound, replacing
    // the colours and bones they came with.
    size_t first = vertices.size();
    append(part, transform);
    // Limits to 0..1 before scaling, so values outside cannot wrap round in a byte; 0.5 becomes
    // 128.
    auto byte = [](float f) { return uint8_t(std::lround(std::clamp(f, 0.0f, 1.0f) * 255)); };
    for (size_t i = first; i < vertices.size(); ++i) {
        Vertex& v = vertices[i];
        v.color[0] = byte(color.r);
        v.color[1] = byte(color.g);
        v.color[2] = byte(color.b);
        v.color[3] = byte(glow);
        v.bone = bone;
    }
}

void MeshData::shade(float factor, size_t fromVertex) {
    // Only red, green and blue are scaled; the glow in the fourth byte stays. Results are capped
    // at 255 and fractions are cut off. Passing the vertex count from before an append shades just
    // the newly added part.
    for (size_t i = fromVertex; i < vertices.size(); ++i)
        for (int c = 0; c < 3; ++c)
            vertices[i].color[c] = uint8_t(std::clamp(float(vertices[i].color[c]) * factor, 0.0f, 255.0f));
}

MeshData ellipsoid(Vec3 radii, int level) {
    int segments = segmentsAround(level);
    // Half as many rings as segments, but at least 3: level 0 has 20 segments and 10 rings, level
    // 4 has 3 and 3.
    int rings = std::max(segments / 2, 3);
    std::vector<Vec2> profile;
    for (int i = 0; i <= rings; ++i) {
        float a = -kHalfPi + kHalfPi * 2 * float(i) / float(rings);
        // The ends are set to exactly 0 because the cosine of a rounded quarter turn is not quite
        // 0, and revolve recognises a pole by its radius.
        profile.emplace_back(i == 0 || i == rings ? 0.0f : std::cos(a), std::sin(a));
    }
    MeshData m = revolve(profile, segments);
    for (Vertex& v : m.vertices) {
        v.position *= radii;
        // The profile is a unit sphere stretched by the radii, so normals are divided by them to
        // stay perpendicular; no radius may be 0.
        v.normal = glm::normalize(v.normal / radii);
    }
    return m;
}

MeshData capsule(float radius, float height, int level) {
    int segments = segmentsAround(level);
    int quarter = std::max(segments / 4, 2);
    // Half the length of the straight wall. When the height is less than twice the radius this is
    // 0 and the result is a full sphere: radius 0.5 with height 0.6 comes out 1 high.
    float half = std::max(height * 0.5f - radius, 0.0f);
    // The wall needs no points of its own: it is the edge from the end of the lower arc to the
    // start of the upper one.
    std::vector<Vec2> profile = arc({0, -half}, radius, -kHalfPi, 0, quarter);
    std::vector<Vec2> top = arc({0, half}, radius, 0, kHalfPi, quarter);
    profile.insert(profile.end(), top.begin(), top.end());
    // Exact zeros on the axis, so that revolve sees poles here.
    profile.front() = {0, -half - radius};
    profile.back() = {0, half + radius};
    return revolve(profile, segments);
}

MeshData cone(float radiusBottom, float radiusTop, float height, float rounding, int level) {
    float h = height * 0.5f;
    std::vector<Vec2> profile{{0, -h}, {radiusBottom, -h}};
    // A pointed cone goes straight to the axis point added next, which would otherwise be listed
    // twice.
    if (radiusTop > 0) profile.emplace_back(radiusTop, h);
    profile.emplace_back(0, h);
    return lathe(profile, level, rounding);
}

MeshData cylinder(float radius, float height, float rounding, int level) {
    return cone(radius, radius, height, rounding, level);
}

MeshData lathe(std::vector<Vec2> profile, int level, float rounding) {
    if (profile.empty()) return {};
    // Closing an open end adds a flat cap, and also makes the former end an interior corner that
    // roundCorners will round.
    if (profile.front().x > 0) profile.insert(profile.begin(), Vec2(0, profile.front().y));
    if (profile.back().x > 0) profile.emplace_back(0, profile.back().y);
    int lv = clampLevel(level);
    // From the crowd level on, flat ends are closed without a middle point.
    return revolve(roundCorners(profile, rounding, kCornerPoints[size_t(lv)]), segmentsAround(lv),
                   lv >= kCrowdLevel);
}

namespace {

// A box whose rounded edges are each one flat bevel and whose corners are one
// triangle: 44 triangles where a box rounded in two steps takes 108.
MeshData bevelledBox(Vec3 size, float r) {
    Vec3 half = size * 0.5f, inner = half - r;
    MeshData m;
    // The point of face `a` (on the side `sign`) nearest the inner corner `q`.
    auto onFace = [&](Vec3 q, int a, float sign) {
        Vertex v;
        v.normal = Vec3(0);
        v.normal[a] = sign;
        // The inner corner lies r inside each face, so a step of r along the axis lands on the
        // face itself.
        v.position = q + v.normal * r;
        int u = (a + 1) % 3, w = (a + 2) % 3;
        v.uv = {(v.position[u] + half[u]) / size[u], (v.position[w] + half[w]) / size[w]};
        return v;
    };
    // A flat convex polygon, wound to face `outward`; a side of no width (a box as thin
    // as its rounding) is left out.
    auto polygon = [&](std::initializer_list<Vertex> corners, Vec3 outward) {
        // Every polygon brings its own vertices, and the triangles fan out from its first corner.
        auto base = uint32_t(m.vertices.size());
        m.vertices.insert(m.vertices.end(), corners);
        for (uint32_t k = 1; k + 1 < uint32_t(corners.size()); ++k) {
            Vec3 a = m.vertices[base].position, b = m.vertices[base + k].position,
                 c = m.vertices[base + k + 1].position;
            // The sign tells whether the corners run the right way round for `outward`, so callers
            // may list them in either direction.
            float facing = glm::dot(glm::cross(b - a, c - a), outward);
            if (std::fabs(facing) < 1e-10f) continue;
            if (facing < 0)
                m.indices.insert(m.indices.end(), {base, base + k + 1, base + k});
            else
                m.indices.insert(m.indices.end(), {base, base + k, base + k + 1});
        }
    };
    for (int a = 0; a < 3; ++a) {
        int u = (a + 1) % 3, w = (a + 2) % 3;
        for (float sa : {-1.0f, 1.0f}) {
            Vec3 out(0);
            out[a] = sa;
            auto inside = [&](float su, float sw) {
                Vec3 q(0);
                q[a] = sa * inner[a];
                q[u] = su * inner[u];
                q[w] = sw * inner[w];
                return q;
            };
            polygon({onFace(inside(-1, -1), a, sa), onFace(inside(1, -1), a, sa), onFace(inside(1, 1), a, sa),
                     onFace(inside(-1, 1), a, sa)},
                    out);
            // Without rounding the six faces already meet, and there are no bevels or corners to
            // fill.
            if (r <= 0) continue;
            // The bevel along axis w between this face and the face across u.
            for (float su : {-1.0f, 1.0f}) {
                // Each face handles only the edges across u; those across w are reached when w's
                // own faces take their turn. Every one of the 12 edges is thus built once.
                Vec3 edgeOut = out;
                edgeOut[u] = su;
                // The corners keep the normals of the two faces they touch, so shading blends
                // across the flat bevel.
                polygon({onFace(inside(su, -1), a, sa), onFace(inside(su, 1), a, sa),
                         onFace(inside(su, 1), u, su), onFace(inside(su, -1), u, su)},
                        edgeOut);
            }
        }
    }
    if (r > 0)
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f})
                for (float sz : {-1.0f, 1.0f}) {
                    Vec3 q = Vec3(sx, sy, sz) * inner;
                    polygon({onFace(q, 0, sx), onFace(q, 1, sy), onFace(q, 2, sz)}, Vec3(sx, sy, sz));
                }
    return m;
}

}  // namespace

MeshData roundedBox(Vec3 size, float radius, int level) {
    Vec3 half = size * 0.5f;
    // The rounding can be at most half the shortest side: a box of 1 by 0.2 by 1 asked for 0.3
    // gets 0.1.
    float r = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    Vec3 inner = half - r;
    // Levels 2 and up have a single step. There a unit box with rounding 0.08 becomes a bevelled
    // box, while one with 0.2 goes through the grid below.
    int arcSteps = kBoxEdgeSteps[size_t(clampLevel(level))];
    // A small rounding in one bevel looks the same from afar; a large one would show its corners.
    if (arcSteps == 1 && r <= kBevelledRounding * std::max({size.x, size.y, size.z}))
        return bevelledBox(size, r);
    // Sample coordinates along one axis: a rounded edge, the flat middle, the other edge.
    auto samples = [&](float h, float in) {
        // With h = 0.5, in = 0.4 and two steps the samples are about -0.5, -0.47, -0.4, 0.4, 0.47
        // and 0.5.
        std::vector<float> s;
        for (int k = 0; k <= arcSteps; ++k)
            s.push_back(-in - (h - in) * std::cos(kHalfPi * float(k) / float(arcSteps)));
        for (int k = arcSteps; k >= 0; --k)
            s.push_back(in + (h - in) * std::cos(kHalfPi * float(k) / float(arcSteps)));
        // The ends are set to exactly h, and equal neighbours are dropped: without rounding only
        // -h and h remain, which avoids triangles of no area.
        s.front() = -h;
        s.back() = h;
        s.erase(std::unique(s.begin(), s.end()), s.end());
        return s;
    };
    std::array<std::vector<float>, 3> axis = {samples(half.x, inner.x), samples(half.y, inner.y),
                                              samples(half.z, inner.z)};
    MeshData m;
    for (int a = 0; a < 3; ++a) {
        for (float sign : {1.0f, -1.0f}) {
            // u, v chosen so cross(u, v) is the outward face normal.
            int u = (a + 1) % 3, v = (a + 2) % 3;
            if (sign < 0) std::swap(u, v);
            const auto& us = axis[size_t(u)];
            const auto& vs = axis[size_t(v)];
            auto base = uint32_t(m.vertices.size());
            for (float sv : vs) {
                for (float su : us) {
                    Vec3 p(0);
                    p[a] = sign * half[a];
                    p[u] = su;
                    p[v] = sv;
                    // Pulls the point on the sharp box onto the rounded one: q is the nearest
                    // point of the inner box, and the vertex sits r away from it. Each face covers
                    // an edge's rounding up to 45 degrees, where the neighbouring face's grid
                    // meets it.
                    Vec3 q = glm::clamp(p, -inner, inner);
                    Vec3 d = p - q;
                    Vertex vert;
                    Vec3 faceNormal(0);
                    faceNormal[a] = sign;
                    // Without rounding p and q coincide and give no direction, so the face's own
                    // normal is used.
                    vert.normal = glm::length(d) > 1e-7f ? glm::normalize(d) : faceNormal;
                    vert.position = q + vert.normal * r;
                    vert.uv = {(su + half[u]) / size[u], (sv + half[v]) / size[v]};
                    m.vertices.push_back(vert);
                }
            }
            auto nu = uint32_t(us.size());
            for (uint32_t j = 0; j + 1 < vs.size(); ++j)
                for (uint32_t i = 0; i + 1 < nu; ++i) {
                    uint32_t p00 = base + j * nu + i, p10 = p00 + 1, p01 = p00 + nu, p11 = p01 + 1;
                    m.indices.insert(m.indices.end(), {p00, p10, p11, p00, p11, p01});
                }
        }
    }
    return m;
}

MeshData mirrorX(const MeshData& mesh) {
    MeshData m;
    // The scale by -1 has a negative determinant, so append also restores the winding; colours and
    // bones carry over.
    m.append(mesh, glm::scale(Mat4(1.0f), Vec3(-1, 1, 1)));
    return m;
}

}  // namespace qe::gfx
