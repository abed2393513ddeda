/*
 * Holds the height lookup and corridor move under test against Detour's own on a bumpy mesh,
 * asking for exactly equal results. The mesh is built once and shared, while each test makes its
 * own query, heights and filter. One test samples a grid of points, the other walks two corridors
 * side by side for many steps.
 */
#include "platform/navigation/ground_height.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/navigation/nav_internal.h"

namespace qe::nav {
namespace {

constexpr int kMaxPath = 256;

// Rolling ground, so that every polygon carries many detail triangles at other heights.
const NavMesh& hills() {
    // Built at the first call and kept until the program ends, so what the fixtures take from it
    // stays valid.
    static const NavMesh mesh = [] {
        TriangleSoup soup;
        constexpr int kCells = 40;
        std::vector<Vec3> verts;
        std::vector<std::uint32_t> idx;
        for (int i = 0; i <= kCells; ++i)
            for (int j = 0; j <= kCells; ++j) {
                float x = static_cast<float>(i) - kCells / 2.0f, z = static_cast<float>(j) - kCells / 2.0f;
                verts.push_back({x, 1.5f * std::sin(x * 0.4f) * std::cos(z * 0.3f), z});
            }
        for (int i = 0; i < kCells; ++i)
            for (int j = 0; j < kCells; ++j) {
                // Vertices were pushed with z running fastest, 41 to a row, so at(1, 0) is 41.
                auto at = [](int a, int b) { return static_cast<std::uint32_t>(a * (kCells + 1) + b); };
                // Both triangles wind so that their normals point up: the +z edge crossed with the
                // +x edge gives +y.
                idx.insert(idx.end(), {at(i, j), at(i, j + 1), at(i + 1, j), at(i + 1, j), at(i, j + 1),
                                       at(i + 1, j + 1)});
            }
        soup.addTriangles(verts, idx);
        return NavMesh::build(soup);
    }();
    return mesh;
}

struct Fixture {
    // Detour allocates the query with its own allocator, so it must go back through
    // dtFreeNavMeshQuery and not delete.
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query{dtAllocNavMeshQuery(),
                                                                     dtFreeNavMeshQuery};
    detail::GroundHeights heights{hills().detour()};
    dtQueryFilter filter = detail::filterFor(kWalkable);
    Fixture() { query->init(&hills().detour(), 2048); }
};

TEST(GroundHeight, SameHeightAsTheMeshEverywhere) {
    Fixture f;
    int over = 0, off = 0;
    for (float x = -21; x <= 21; x += 0.37f)
        for (float z = -21; z <= 21; z += 0.41f) {
            auto near = detail::nearestPoly(*f.query, {x, 0, z}, {1, 4, 1}, kWalkable);
            if (!near) continue;
            // The point itself, and one nudged off the polygon the search found.
            for (Vec3 p : {Vec3{x, 0, z}, Vec3{x + 0.9f, 0, z - 0.6f}}) {
                // Both start alike, so the comparison below also holds when a lookup fails and
                // leaves its output alone.
                float theirs = -100, ours = -100;
                bool found = dtStatusSucceed(f.query->getPolyHeight(near->ref, &p.x, &theirs));
                EXPECT_EQ(f.heights.height(*f.query, near->ref, &p.x, &ours), found) << x << ", " << z;
                EXPECT_EQ(ours, theirs) << x << ", " << z;
                (found ? over : off) += 1;
            }
        }
    // Guards against a loop that passes because it hardly compared anything: both outcomes must be
    // common.
    EXPECT_GT(over, 5000);
    EXPECT_GT(off, 100);
}

// Walkers crossing the hills, bending their way and running into the edge of the mesh, end each
// step exactly where Detour's own corridor move puts them, on the same corridor.
TEST(GroundHeight, CorridorMovesAsDetourDoes) {
    Fixture f;
    std::vector<dtPolyRef> scratch(kMaxPath);
    float lowest = 100, highest = -100;
    for (Vec3 start : {Vec3{-15, 0, -15}, Vec3{0, 0, 0}, Vec3{12, 0, -3}, Vec3{-4, 0, 17}}) {
        auto near = detail::nearestPoly(*f.query, start, {2, 4, 2}, kWalkable);
        ASSERT_TRUE(near);
        dtPathCorridor ours, theirs;
        ours.init(kMaxPath);
        theirs.init(kMaxPath);
        ours.reset(near->ref, &near->position.x);
        theirs.reset(near->ref, &near->position.x);
        for (int step = 0; step < 1500; ++step) {
            // Turns 0.004 rad a step at 0.06 units a step, a circle of radius 15 on open ground;
            // 1500 steps make 6 rad, nearly a full round.
            float heading = 0.7f * start.x + 0.004f * static_cast<float>(step);
            const float* at = theirs.getPos();
            float target[3] = {at[0] + 0.06f * std::cos(heading), at[1], at[2] + 0.06f * std::sin(heading)};
            bool moved = theirs.movePosition(target, f.query.get(), &f.filter);
            // Both corridors get the same target, taken from theirs; ASSERT stops at the first
            // step that differs, since later ones would only carry the difference on.
            ASSERT_EQ(detail::movePosition(ours, target, *f.query, f.filter, f.heights, scratch), moved);
            for (int k = 0; k < 3; ++k) ASSERT_EQ(ours.getPos()[k], theirs.getPos()[k]) << step;
            ASSERT_EQ(ours.getPathCount(), theirs.getPathCount()) << step;
            for (int k = 0; k < theirs.getPathCount(); ++k) ASSERT_EQ(ours.getPath()[k], theirs.getPath()[k]);
            lowest = std::min(lowest, theirs.getPos()[1]);
            highest = std::max(highest, theirs.getPos()[1]);
        }
    }
    EXPECT_GT(highest - lowest, 1.5f);  // they did go up and down
}

}  // namespace
}  // namespace qe::nav
