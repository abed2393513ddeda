/*
 * Finds the ground height under a point by testing just the detail triangles whose x/z bounds hold
 * it, and moves a path corridor at that height. The constructor works out a row of bounds per tile
 * slot, in the order of the tile's detail triangles; height() goes from a polygon reference to its
 * stretch of that row, and asks the query where no triangle answers. The bounds are taken once, so
 * the mesh must outlive the object and its tiles must not change after construction.
 */
#include "platform/navigation/ground_height.h"

#include <DetourCommon.h>

#include <algorithm>
#include <iterator>

namespace qe::nav::detail {

namespace {

// Rounding in the triangle test can take in a point a hair outside a triangle; a point this
// far outside its bounds never is.
constexpr float kBoundsMargin = 1e-3f;
// The number dtPathCorridor's own movePosition uses; another could lead to a different merged
// path.
constexpr int kMaxVisited = 16;

// A corner number below vertCount names one of the polygon's own vertices, a higher one an added
// detail vertex: with vertCount 5 and vertBase 40, v = 7 reads detail vertex 42, at float 126.
const float* detailVertex(const dtMeshTile& tile, const dtPoly& poly, const dtPolyDetail& pd,
                          unsigned char v) {
    return v < poly.vertCount ? &tile.verts[poly.verts[v] * 3]
                              : &tile.detailVerts[(pd.vertBase + (v - poly.vertCount)) * 3];
}

}  // namespace

GroundHeights::GroundHeights(const dtNavMesh& mesh) : mesh_(mesh) {
    const int count = mesh.getMaxTiles();
    if (count == 0) return;
    firstTile_ = mesh.getTile(0);
    tiles_.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        // An empty slot keeps its empty row, so a row's index stays the tile's slot number.
        if (!tile || !tile->header) continue;
        std::vector<Bounds>& bounds = tiles_[static_cast<std::size_t>(i)];
        bounds.resize(static_cast<std::size_t>(tile->header->detailTriCount));
        // Off-mesh connections stand after the ground polygons and have no detail mesh, hence the
        // second limit.
        for (int p = 0; p < tile->header->polyCount && p < tile->header->detailMeshCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            const dtPolyDetail& pd = tile->detailMeshes[p];
            for (unsigned int j = 0; j < pd.triCount; ++j) {
                const unsigned char* t = &tile->detailTris[(pd.triBase + j) * 4];
                Bounds b{1e30f, 1e30f, -1e30f, -1e30f};
                for (int k = 0; k < 3; ++k) {
                    const float* v = detailVertex(*tile, poly, pd, t[k]);
                    b = {std::min(b.minX, v[0]), std::min(b.minZ, v[2]), std::max(b.maxX, v[0]),
                         std::max(b.maxZ, v[2])};
                }
                bounds[pd.triBase + j] = {b.minX - kBoundsMargin, b.minZ - kBoundsMargin,
                                          b.maxX + kBoundsMargin, b.maxZ + kBoundsMargin};
            }
        }
    }
}

bool GroundHeights::height(const dtNavMeshQuery& query, dtPolyRef ref, const float* pos,
                           float* height) const {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(mesh_.getTileAndPolyByRef(ref, &tile, &poly)) || !dtVisfinite2D(pos)) return false;
    // Tiles lie in one array inside the mesh, so the distance from slot 0 is the row number.
    const auto tileIndex = static_cast<std::size_t>(std::distance(firstTile_, tile));
    const auto ip = static_cast<unsigned int>(poly - tile->polys);
    if (poly->getType() == DT_POLYTYPE_OFFMESH_CONNECTION || tileIndex >= tiles_.size() ||
        static_cast<int>(ip) >= tile->header->detailMeshCount)
        return dtStatusSucceed(query.getPolyHeight(ref, pos, height));

    float verts[DT_VERTS_PER_POLYGON * 3];
    const int nv = poly->vertCount;
    for (int i = 0; i < nv; ++i) dtVcopy(&verts[i * 3], &tile->verts[poly->verts[i] * 3]);
    if (!dtPointInPolygon(pos, verts, nv)) return false;

    const dtPolyDetail& pd = tile->detailMeshes[ip];
    const Bounds* bounds = tiles_[tileIndex].data() + pd.triBase;
    const float x = pos[0], z = pos[2];
    for (unsigned int j = 0; j < pd.triCount; ++j) {
        const Bounds& b = bounds[j];
        if (x < b.minX || x > b.maxX || z < b.minZ || z > b.maxZ) continue;
        const unsigned char* t = &tile->detailTris[(pd.triBase + j) * 4];
        float h = 0;
        if (dtClosestHeightPointTriangle(pos, detailVertex(*tile, *poly, pd, t[0]),
                                         detailVertex(*tile, *poly, pd, t[1]),
                                         detailVertex(*tile, *poly, pd, t[2]), h)) {
            *height = h;
            return true;
        }
    }
    // Over no triangle (on an edge, or a thin one): the mesh's own answer, which then takes
    // the nearest edge.
    return dtStatusSucceed(query.getPolyHeight(ref, pos, height));
}

bool movePosition(dtPathCorridor& corridor, const float* target, const dtNavMeshQuery& query,
                  const dtQueryFilter& filter, const GroundHeights& heights,
                  std::vector<dtPolyRef>& scratch) {
    const dtPolyRef* path = corridor.getPath();
    const int count = corridor.getPathCount();
    const float* pos = corridor.getPos();
    float result[3];
    dtPolyRef visited[kMaxVisited];
    int nvisited = 0;
    if (!dtStatusSucceed(
            query.moveAlongSurface(path[0], pos, target, &filter, result, visited, &nvisited, kMaxVisited)))
        return false;
    // Merged in a copy, because path points into the corridor, which reset() overwrites. The copy
    // does not grow scratch, so it must already hold count entries.
    std::copy(path, path + count, scratch.begin());
    const int merged =
        dtMergeCorridorStartMoved(scratch.data(), count, static_cast<int>(scratch.size()), visited, nvisited);
    // height() leaves h alone when it fails, so the agent then keeps its former height.
    float h = pos[1];
    heights.height(query, scratch[0], result, &h);
    result[1] = h;
    float goal[3];
    dtVcopy(goal, corridor.getTarget());
    // reset() sets the position but also makes it the target and cuts the path to one polygon;
    // setCorridor() then puts back the goal saved above and the merged path.
    corridor.reset(scratch[0], result);
    corridor.setCorridor(goal, scratch.data(), merged);
    return true;
}

}  // namespace qe::nav::detail
