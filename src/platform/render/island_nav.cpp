/*
 * Gathers the island's walkable triangles and a solid block per footprint into the input of the
 * navigation mesh, then supplies the mesh either loaded from a given path or built on the spot.
 */
#include "platform/render/island_nav.h"

namespace qe::gfx {
namespace {
constexpr float kFootprintHeight = 2.5f;
}

nav::TriangleSoup navigationSoup(const Island& island) {
    nav::TriangleSoup soup;
    const std::vector<Vec3>& ground = island.walkableTriangles();
    std::vector<std::uint32_t> indices(ground.size());
    // The points already come three to a triangle, so point i simply gets index i.
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint32_t>(i);
    soup.addTriangles(ground, indices);
    // A square block round each disc: close enough for something an animal walks round.
    for (const Disc& f : island.layout().footprints) {
        // The block starts 0.5 below the ground at the disc's centre and ends 2 above it, so it
        // still reaches ground that dips slightly within the disc.
        float floor = island.height(f.centre.x, f.centre.y) - 0.5f;
        soup.addBox({f.centre.x - f.radius, floor, f.centre.y - f.radius},
                    {f.centre.x + f.radius, floor + kFootprintHeight, f.centre.y + f.radius});
    }
    return soup;
}

nav::NavMesh buildNavMesh(const Island& island) {
    return nav::NavMesh::build(navigationSoup(island));
}

std::string bakedNavMeshPath(const std::string& bakedRoot, int seed) {
    return bakedRoot + "/navigation/island-" + std::to_string(seed) + ".nav";
}

std::unique_ptr<nav::NavMesh> islandNavMesh(const Island& island, const std::string& bakedPath) {
    // An empty path skips loading, and a failed load falls through to the build.
    if (!bakedPath.empty())
        if (std::optional<nav::NavMesh> baked = nav::NavMesh::load(bakedPath))
            return std::make_unique<nav::NavMesh>(std::move(*baked));
    return std::make_unique<nav::NavMesh>(buildNavMesh(island));
}

}  // namespace qe::gfx
