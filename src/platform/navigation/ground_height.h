// The height of the ground under a walking agent, and the corridor move that uses it.
//
// The mesh finds the height over a polygon by trying its detail triangles one after another
// until one holds the point, which on rolling ground is a dozen triangles for every step of
// every agent. Here each triangle's bounds are kept from the start, so only the one or two a
// point can lie over are tried, in the mesh's own order and with its own test: the height
// found is the very same.
#pragma once

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <vector>

namespace qe::nav::detail {

class GroundHeights {
  public:
    explicit GroundHeights(const dtNavMesh& mesh);
    // As dtNavMeshQuery::getPolyHeight: false, and `height` untouched, when the point is not
    // over the polygon.
    bool height(const dtNavMeshQuery& query, dtPolyRef ref, const float* pos, float* height) const;

  private:
    struct Bounds {
        float minX, minZ, maxX, maxZ;
    };
    const dtNavMesh& mesh_;
    const dtMeshTile* firstTile_ = nullptr;
    std::vector<std::vector<Bounds>> tiles_;  // by tile, then detail triangle
};

// dtPathCorridor::movePosition with the height taken from `heights`: the corridor ends as that
// call would leave it. `scratch` holds the corridor's greatest path.
bool movePosition(dtPathCorridor& corridor, const float* target, const dtNavMeshQuery& query,
                  const dtQueryFilter& filter, const GroundHeights& heights, std::vector<dtPolyRef>& scratch);

}  // namespace qe::nav::detail
