/*
 * Checks the mesh builders by geometry rather than by stored vertex lists. A table of shapes is
 * built at several levels of detail, and vertices are welded by position so that edges can be
 * matched across uv seams. Closedness, winding and normals are then tested on the welded
 * triangles. The other tests compare triangle counts between levels and check what append writes
 * into the vertices.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "platform/render/mesh_data.h"

using namespace qe;
using namespace qe::gfx;

namespace {

// Vertices at one place are one point of the surface, whatever their uv seams.
std::vector<int> weld(const MeshData& m) {
    std::map<std::tuple<long, long, long>, int> ids;
    std::vector<int> out;
    for (const Vertex& v : m.vertices) {
        // Rounding to a grid of 1/10000 absorbs float noise: x = 0.50001 and x = 0.49998 both give
        // 5000.
        auto key = std::make_tuple(std::lround(v.position.x * 1e4), std::lround(v.position.y * 1e4),
                                   std::lround(v.position.z * 1e4));
        // emplace leaves an existing entry alone, so a repeated place gets its first id back and a
        // new one gets the next free number.
        out.push_back(ids.emplace(key, int(ids.size())).first->second);
    }
    return out;
}

struct Shape {
    const char* name;
    std::function<MeshData(int level)> build;
};

const Shape kShapes[] = {
    {"ellipsoid",
     [](int l) {
         return ellipsoid({0.5f, 0.8f, 0.3f}, l);
     }},
    {"capsule", [](int l) { return capsule(0.3f, 1.4f, l); }},
    {"cone", [](int l) { return cone(0.6f, 0, 1.2f, 0.1f, l); }},
    {"cylinder", [](int l) { return cylinder(0.4f, 0.5f, 0.08f, l); }},
    {"lathe",
     [](int l) {
         return lathe({{0.3f, 0}, {0.5f, 0.4f}, {0.2f, 1.0f}}, l);
     }},
    {"rounded box",
     [](int l) {
         return roundedBox({1.0f, 0.6f, 2.0f}, 0.15f, l);
     }},
    {"mirrored box",
     [](int l) {
         return mirrorX(roundedBox({1.0f, 0.6f, 2.0f}, 0.15f, l));
     }},
};

}  // namespace

TEST(MeshBuilders, ShapesAreClosedWithOutwardNormals) {
    for (const Shape& shape : kShapes) {
        for (int level = kFinestLevel; level <= kThinCrowdLevel; ++level) {
            SCOPED_TRACE(std::string(shape.name) + " level " + std::to_string(level));
            MeshData m = shape.build(level);
            ASSERT_FALSE(m.empty());
            std::vector<int> id = weld(m);
            // Closed: every edge is shared by exactly two triangles, once each way round.
            std::map<std::pair<int, int>, int> edges;
            // Signed volume, summed over the tetrahedra between each face and the centre. Swapping
            // two corners of a face flips the sign of its share, so a shape wound inside out comes
            // to a negative total.
            double volume = 0;
            Vec3 centre = m.bounds().center();
            for (size_t t = 0; t < m.indices.size(); t += 3) {
                int a = id[m.indices[t]], b = id[m.indices[t + 1]], c = id[m.indices[t + 2]];
                ASSERT_TRUE(a != b && b != c && a != c) << "degenerate triangle " << t / 3;
                // Edges are kept with their direction. Two neighbouring triangles that are wound
                // alike walk their common edge opposite ways, as (4, 7) and (7, 4), so each
                // directed edge should be counted once.
                for (auto e : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) ++edges[e];
                Vec3 pa = m.vertices[m.indices[t]].position, pb = m.vertices[m.indices[t + 1]].position,
                     pc = m.vertices[m.indices[t + 2]].position;
                // Left unnormalised, since only the sign of the dot product with the vertex
                // normals counts; the small negative bound there leaves room for rounding at near
                // right angles.
                Vec3 face = glm::cross(pb - pa, pc - pa);
                volume += glm::dot(pa - centre, glm::cross(pb - centre, pc - centre)) / 6.0;
                // Smooth normals agree with the face they belong to.
                for (uint32_t k = 0; k < 3; ++k)
                    EXPECT_GT(glm::dot(m.vertices[m.indices[t + k]].normal, face), -1e-6f)
                        << "triangle " << t / 3;
            }
            for (const auto& [edge, count] : edges) {
                EXPECT_EQ(count, 1) << "edge used twice the same way";
                EXPECT_EQ(edges.count({edge.second, edge.first}), 1u) << "open edge";
            }
            EXPECT_GT(volume, 0) << "faces point inwards";
        }
    }
}

TEST(MeshBuilders, CoarserLevelsHaveFewerTriangles) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        EXPECT_GT(shape.build(0).triangleCount(), shape.build(1).triangleCount());
        EXPECT_GT(shape.build(1).triangleCount(), shape.build(2).triangleCount());
    }
}

TEST(MeshBuilders, AppendMovesPaintsAndBinds) {
    MeshData m;
    // Radius 1 moved to x = 5 spans 4 to 6, hence the centre of 5 and width of 2 below.
    m.append(ellipsoid(Vec3(1), kFinestLevel), glm::translate(Mat4(1.0f), {5, 0, 0}), Color::hex(0xff0000), 3,
             1.0f);
    Bounds b = m.bounds();
    EXPECT_NEAR(b.center().x, 5, 1e-4);
    EXPECT_NEAR(b.max.x - b.min.x, 2, 1e-4);
    EXPECT_EQ(m.vertices[0].color[0], 255);
    EXPECT_EQ(m.vertices[0].color[1], 0);
    EXPECT_EQ(m.vertices[0].color[3], 255);  // glow
    EXPECT_EQ(m.vertices[0].bone, 3);
}
