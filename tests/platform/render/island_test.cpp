/*
 * Builds the island once from the model folder and checks its terrain heights, its walkable
 * triangles and the size of its merged scenery. The tests only read the shared instance, so their
 * order does not matter and each can run alone.
 */
#include <gtest/gtest.h>

#include "platform/render/island.h"

using namespace qe;
using namespace qe::gfx;

namespace {

const Island& island() {
    static const Island built = Island::build(QUENLORY_ASSET_DIR "/models");
    return built;
}

}  // namespace

TEST(Island, PlacesAreWhereTheGameExpectsThem) {
    const Island& i = island();
    const IslandLayout& L = i.layout();
    EXPECT_GT(i.height(L.meadow.x, L.meadow.y), 0.3f);  // dry meadow
    EXPECT_LT(i.height(L.lake.x, L.lake.y), -0.5f);     // a lake deep enough to swim
    for (Vec2 corner : {Vec2(-40, -50), Vec2(40, -50), Vec2(-40, 50), Vec2(40, 50)})
        EXPECT_LT(i.height(corner.x, corner.y), 0) << "sea at " << corner.x << ", " << corner.y;
    // The meadow is flat enough for a herd.
    for (int k = 0; k * 0.5f < 6.28f; ++k) {
        // k runs from 0 to 12, which puts 13 points half a radian apart on a circle of radius 7;
        // the last angle, 6.0, is just short of a full turn.
        const float a = k * 0.5f;
        EXPECT_NEAR(i.height(L.meadow.x + 7 * std::cos(a), L.meadow.y + 7 * std::sin(a)),
                    i.height(L.meadow.x, L.meadow.y), 0.25f);
    }
}

TEST(Island, WalkableSurfaceIsDryAndMatchesTheHeightQuery) {
    const std::vector<Vec3>& w = island().walkableTriangles();
    ASSERT_EQ(w.size() % 3, 0u);
    ASSERT_GT(w.size(), 3000u);
    bool meadowCovered = false;
    for (size_t t = 0; t < w.size(); t += 3) {
        // The centroid lies in the triangle's plane, so its y is what height() must return there
        // if both describe the same surface.
        Vec3 centre = (w[t] + w[t + 1] + w[t + 2]) / 3.0f;
        ASSERT_GT(std::min({w[t].y, w[t + 1].y, w[t + 2].y}), 0.0f);
        ASSERT_NEAR(island().height(centre.x, centre.z), centre.y, 1e-3f);
        // A triangle without area gives a NaN normal, which fails this comparison too.
        ASSERT_GT(glm::normalize(glm::cross(w[t + 1] - w[t], w[t + 2] - w[t])).y, 0.0f) << "faces down";
        meadowCovered |= glm::length(Vec2(centre.x, centre.z)) < 2;
    }
    EXPECT_TRUE(meadowCovered);
}

TEST(Island, SceneryIsMergedIntoFewMeshes) {
    const Island& i = island();
    EXPECT_LT(i.chunks().size(), 100u);
    for (const Island::Chunk& c : i.chunks())
        EXPECT_GE(c.lods[0].triangleCount(), c.lods[kCoarsestLevel].triangleCount());
}
