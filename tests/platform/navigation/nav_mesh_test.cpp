#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/navigation/test_field.h"

namespace qe::nav {
namespace {

using test::meadow;

constexpr Vec3 kWest{-6, 0, 0};
constexpr Vec3 kEast{6, 0, 0};

bool pathAvoidsWall(const Path& path) {
    constexpr int kSamples = 50;
    for (std::size_t i = 1; i < path.corners.size(); ++i)
        for (int s = 0; s <= kSamples; ++s)
            if (test::insideWall(glm::mix(path.corners[i - 1], path.corners[i], s / float(kSamples)), 0.1f))
                return false;
    return true;
}

TEST(NavMesh, NearestPointFindsTheMeshFromFarAway) {
    const Vec3 far{300, 40, -500};
    EXPECT_FALSE(meadow().nearestPoint(far).has_value());  // the plain search box is too small
    auto p = meadow().nearestPointAnywhere(far);
    ASSERT_TRUE(p.has_value());
    // The meadow's corner nearest to that point, pulled in by the agent radius.
    EXPECT_NEAR(p->x, test::kHalfField, 0.5f);
    EXPECT_NEAR(p->z, -test::kHalfField, 0.5f);
    EXPECT_TRUE(meadow().isOnMesh(*p));
}

TEST(NavMesh, IsOnMesh) {
    struct Case {
        Vec3 p;
        bool on;
    };
    const Case cases[] = {
        {{5, 0, 5}, true},   {{5, 0.3f, 5}, true},  // standing a little above the ground
        {{0, 0, 0}, false},                         // inside the wall
        {{0, 2, 0}, false},                         // on the wall's blocked top
        {{5, 3, 5}, false},                         // high in the air
        {{25, 0, 0}, false},                        // beyond the meadow
    };
    for (const auto& c : cases)
        EXPECT_EQ(meadow().isOnMesh(c.p), c.on) << c.p.x << "," << c.p.y << "," << c.p.z;
}

TEST(NavMesh, PathGoesAroundTheWall) {
    Path path = meadow().findPath(kWest, kEast);
    ASSERT_EQ(path.status, PathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().x, kWest.x, 0.01f);
    EXPECT_NEAR(path.corners.back().x, kEast.x, 0.01f);
    EXPECT_TRUE(pathAvoidsWall(path));
    // Around the end of the wall: at least the two legs to its corner and back.
    EXPECT_GT(path.length(), 2.0f * std::hypot(6.0f, 6.0f));
    EXPECT_LT(path.length(), 2.0f * std::hypot(7.5f, 7.0f));

    // Off-mesh ends snap to the mesh; in the open the path is straight.
    Path open = meadow().findPath({-10, 0, 15}, {10, 5, 15});
    EXPECT_EQ(open.status, PathStatus::Complete);
    EXPECT_EQ(open.corners.size(), 2u);
}

TEST(NavMesh, RaycastStopsAtTheWall) {
    SurfaceRayHit hit = meadow().raycast(kWest, kEast);
    ASSERT_TRUE(hit.hit);
    const float edge = test::kWallMin.x - meadow().settings().agentRadius;
    EXPECT_NEAR(hit.position.x, edge, 0.2f);
    EXPECT_NEAR(hit.distance, edge - kWest.x, 0.2f);
    EXPECT_LT(hit.normal.x, -0.9f);  // facing back the way the ray came

    SurfaceRayHit clear = meadow().raycast({-6, 0, 10}, {6, 0, 10});
    EXPECT_FALSE(clear.hit);
    EXPECT_NEAR(clear.position.x, 6, 1e-3f);
    EXPECT_NEAR(clear.distance, 12, 1e-3f);
}

TEST(NavMesh, SavedMeshLoadsAndAnswersAlike) {
    const auto dir = std::filesystem::temp_directory_path() / "quenlory_navmesh_test";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "meadow.nav").string();
    ASSERT_TRUE(meadow().save(file));
    auto loaded = NavMesh::load(file);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->polygonCount(), meadow().polygonCount());
    EXPECT_EQ(loaded->settings().agentRadius, meadow().settings().agentRadius);

    const Vec3 probes[] = {{300, 40, -500}, {0, 0, 0}, {-7, 1, 3}, {12, 0, -19}};
    for (Vec3 p : probes) {
        EXPECT_EQ(loaded->nearestPointAnywhere(p), meadow().nearestPointAnywhere(p));
        EXPECT_EQ(loaded->isOnMesh(p), meadow().isOnMesh(p));
        EXPECT_EQ(loaded->findPath(p, kEast).corners, meadow().findPath(p, kEast).corners);
        EXPECT_EQ(loaded->raycast(p, kEast).position, meadow().raycast(p, kEast).position);
    }

    // A cut-short file is refused rather than half read.
    const auto size = std::filesystem::file_size(file);
    std::filesystem::resize_file(file, size / 2);
    EXPECT_FALSE(NavMesh::load(file).has_value());
    EXPECT_FALSE(NavMesh::load((dir / "missing.nav").string()).has_value());
    std::filesystem::remove_all(dir);
}

TEST(NavMesh, BuildRefusesGroundlessTriangles) {
    TriangleSoup walls;
    walls.addBox({0, 0, 0}, {1, 3, 1});
    EXPECT_THROW(NavMesh::build(walls), std::runtime_error);
    EXPECT_THROW(NavMesh::build(TriangleSoup{}), std::runtime_error);
}

}  // namespace
}  // namespace qe::nav
