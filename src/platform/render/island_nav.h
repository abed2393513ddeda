// The island's walkable surface as the navigation mesh: the dry, gentle ground
// with the footprints of buildings and big props cut out. Day and night share
// it, whichever areas are open.
#pragma once

#include <memory>
#include <string>

#include "platform/navigation/nav_mesh.h"
#include "platform/render/island.h"

namespace qe::gfx {

// The ground triangles and a solid block over every footprint.
nav::TriangleSoup navigationSoup(const Island& island);

// Builds the island's navigation mesh.
nav::NavMesh buildNavMesh(const Island& island);

// Where the build bakes the mesh of the island of this seed.
std::string bakedNavMeshPath(const std::string& bakedRoot, int seed);

// The mesh baked beside the assets when there is one for this island, else a fresh build.
std::unique_ptr<nav::NavMesh> islandNavMesh(const Island& island, const std::string& bakedPath);

}  // namespace qe::gfx
