/*
 * Bakes a triangle soup into a one-tile Detour mesh, saves and reloads that tile, and answers
 * point, path and ray questions on it. build() runs Recast's stages in order, each working on the
 * result of those before, and passes the tile's bytes to adopt(); load() reads such bytes from a
 * file and ends in the same adopt(). Failures go through fail(), whose exception build() lets out
 * and load() turns into an empty result. The queries first snap their points to a polygon with the
 * helpers in detail, then work from that polygon's reference.
 */
#include "platform/navigation/nav_mesh.h"

#include <Recast.h>
#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "platform/navigation/nav_internal.h"

namespace qe::nav {

namespace {

// Detour's builder refuses polygons with more vertices than DT_VERTS_PER_POLYGON, which is 6.
constexpr int kMaxVertsPerPoly = 6;
constexpr float kDetailSampleDistance = 6.0f;  // in cells
constexpr float kDetailSampleMaxError = 1.0f;  // in cells
// The most nodes one path search may open; a search that runs out ends with the best path found so
// far.
constexpr int kQueryNodes = 4096;
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;
constexpr int kMaxGrowSteps = 24;  // each doubles the search box: 2 m grows past any island

constexpr std::uint32_t kFileMagic = 0x5641'4E51;  // "QNAV"
// Has to change with the layout of FileHeader or BuildSettings: load() has no other sign that a
// header was written with different fields.
constexpr std::uint32_t kFileVersion = 1;

// Written and read as raw bytes, so BuildSettings must stay plain data without pointers, and a
// file suits only programs with the same layout and byte order.
struct FileHeader {
    std::uint32_t magic = kFileMagic;
    std::uint32_t version = kFileVersion;
    BuildSettings settings;
    float boundsMin[3]{}, boundsMax[3]{};
    std::uint32_t dataSize = 0;
};

// Recast's build steps each allocate; these free them whatever path we leave by.
struct RecastBuild {
    // False turns off Recast's logging and timers.
    rcContext ctx{false};
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcContourSet* cset = rcAllocContourSet();
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    ~RecastBuild() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

// Never returns, so the callers go on without an else.
void fail(const char* step) {
    throw std::runtime_error(std::string("navigation mesh build failed: ") + step);
}

Vec3 fromDt(const float* v) {
    return {v[0], v[1], v[2]};
}

}  // namespace

void TriangleSoup::addTriangles(const std::vector<Vec3>& verts, const std::vector<std::uint32_t>& idx,
                                bool walkable) {
    // Indices in idx count from the new vertices: with 4 vertices already in the soup, index 2 is
    // stored as 6.
    auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), verts.begin(), verts.end());
    for (auto i : idx) indices.push_back(base + i);
    // The resize gives earlier triangles that have no flag yet the value false; the fill then sets
    // just the last idx.size() / 3 entries, two for a quad.
    blocked.resize(triangleCount(), false);
    std::fill(blocked.end() - static_cast<std::ptrdiff_t>(idx.size() / 3), blocked.end(), !walkable);
}

void TriangleSoup::addQuad(Vec2 minXZ, Vec2 maxXZ, float y) {
    addTriangles({{minXZ.x, y, minXZ.y}, {maxXZ.x, y, minXZ.y}, {maxXZ.x, y, maxXZ.y}, {minXZ.x, y, maxXZ.y}},
                 {0, 2, 1, 0, 3, 2});
}

void TriangleSoup::addBox(Vec3 lo, Vec3 hi, bool walkableTop) {
    // Sides and bottom never count as ground; the top only when asked.
    std::vector<Vec3> v = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z},
                           {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    addTriangles(
        v, {0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7, 0, 2, 1, 0, 3, 2}, false);
    addTriangles(v, {4, 5, 6, 4, 6, 7}, walkableTop);
    // The faces are only a shell. build() uses this record to clear the ground inside the block as
    // well.
    solids.push_back({lo, hi, walkableTop});
}

float Path::length() const {
    float sum = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) sum += glm::distance(corners[i - 1], corners[i]);
    return sum;
}

// Detour's objects come from its own allocator and must go back through its free functions.
void NavMesh::MeshDeleter::operator()(dtNavMesh* m) const {
    dtFreeNavMesh(m);
}
void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* q) const {
    dtFreeNavMeshQuery(q);
}

NavMesh::NavMesh() = default;
// query_ keeps the address of the mesh object. A move hands that object over without relocating
// it, so the query stays valid.
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;
NavMesh::~NavMesh() = default;

// Throws std::runtime_error at the first stage that fails, and also when the soup is empty or
// nothing in it can be walked on.
NavMesh NavMesh::build(const TriangleSoup& soup, const BuildSettings& s) {
    if (soup.triangleCount() == 0) fail("no triangles");
    const int nverts = static_cast<int>(soup.vertices.size());
    const int ntris = static_cast<int>(soup.triangleCount());
    // Recast reads the vertices as packed floats, which needs Vec3 to be three floats with no
    // padding.
    const float* verts = &soup.vertices[0].x;
    std::vector<int> tris(soup.indices.begin(), soup.indices.end());

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlopeDegrees;
    // World units become whole cells, rounded to the strict side: height and radius up, climb
    // down. With cells 0.2 high, a height of 1.7 gives 9 cells and a climb of 0.5 gives 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
    cfg.maxSimplificationError = s.maxEdgeError;
    // An area in world units becomes a count of cells: 2 with cells of 0.25 is 2 / 0.0625 = 32,
    // and the merge limit is then 160.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
    cfg.mergeRegionArea = cfg.minRegionArea * 5;
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    cfg.detailSampleDist = kDetailSampleDistance * s.cellSize;
    cfg.detailSampleMaxError = kDetailSampleMaxError * s.cellHeight;
    rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    // Slope decides ground whatever the winding, so we judge it here rather than in Recast.
    const float minUp = std::cos(glm::radians(s.maxSlopeDegrees));
    // Triangles that are blocked, too steep or without area keep the null area. They are still
    // rasterized below, so they stand in the way as obstacles.
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), RC_NULL_AREA);
    for (int t = 0; t < ntris; ++t) {
        // Triangles beyond the end of blocked count as not blocked.
        if (soup.blocked.size() > static_cast<std::size_t>(t) && soup.blocked[t]) continue;
        Vec3 a = soup.vertices[soup.indices[t * 3]], b = soup.vertices[soup.indices[t * 3 + 1]],
             c = soup.vertices[soup.indices[t * 3 + 2]];
        Vec3 n = glm::cross(b - a, c - a);
        float len = glm::length(n);
        // A triangle without area has no normal, and the length test keeps it from dividing by
        // zero. The absolute value matters: addQuad's winding points up, that of addBox's top
        // points down.
        if (len > 0 && std::fabs(n.y) / len >= minUp) areas[t] = RC_WALKABLE_AREA;
    }

    RecastBuild rb;
    if (!rcCreateHeightfield(&rb.ctx, *rb.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        fail("heightfield");
    if (!rcRasterizeTriangles(&rb.ctx, verts, nverts, tris.data(), areas.data(), ntris, *rb.solid,
                              cfg.walkableClimb))
        fail("rasterize");
    // The first filter turns low steps into ground and would undo the ledge filter, so it runs
    // before it. All three must come before compaction, which keeps only walkable spans.
    rcFilterLowHangingWalkableObstacles(&rb.ctx, cfg.walkableClimb, *rb.solid);
    rcFilterLedgeSpans(&rb.ctx, cfg.walkableHeight, cfg.walkableClimb, *rb.solid);
    rcFilterWalkableLowHeightSpans(&rb.ctx, cfg.walkableHeight, *rb.solid);
    if (!rcBuildCompactHeightfield(&rb.ctx, cfg.walkableHeight, cfg.walkableClimb, *rb.solid, *rb.chf))
        fail("compact heightfield");
    // Done before the erosion, so that agents keep their radius away from blocks too.
    for (const auto& solid : soup.solids) {
        // Everything standing inside the block, down to its base; its top stays if it is ground.
        float bottom = solid.min.y - s.cellHeight;
        // With cells 0.2 high and a climb of 0.5, a block from y 0 to 1.5 is cleared from -0.2 to
        // 1.7, or only to 1.0 when its top is ground, which leaves the surface at 1.5 alone.
        float top = solid.walkableTop ? solid.max.y - s.agentClimb : solid.max.y + s.cellHeight;
        // A walkable block lower than the climb leaves nothing to clear: a top at 0.2 gives -0.3,
        // below the bottom at -0.2.
        if (top <= bottom) continue;
        const float lo[3] = {solid.min.x, bottom, solid.min.z};
        const float hi[3] = {solid.max.x, top, solid.max.z};
        rcMarkBoxArea(&rb.ctx, lo, hi, RC_NULL_AREA, *rb.chf);
    }
    // Pulls the ground back from its borders by the agent's radius, so that an agent's centre may
    // go right up to a polygon's edge.
    if (!rcErodeWalkableArea(&rb.ctx, cfg.walkableRadius, *rb.chf)) fail("erode");
    // The regions are grown from this field, so it has to exist first.
    if (!rcBuildDistanceField(&rb.ctx, *rb.chf)) fail("distance field");
    if (!rcBuildRegions(&rb.ctx, *rb.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) fail("regions");
    if (!rcBuildContours(&rb.ctx, *rb.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *rb.cset))
        fail("contours");
    if (!rcBuildPolyMesh(&rb.ctx, *rb.cset, cfg.maxVertsPerPoly, *rb.pmesh)) fail("polygons");
    if (!rcBuildPolyMeshDetail(&rb.ctx, *rb.pmesh, *rb.chf, cfg.detailSampleDist, cfg.detailSampleMaxError,
                               *rb.dmesh))
        fail("detail mesh");
    if (rb.pmesh->npolys == 0) fail("no walkable surface");

    for (int i = 0; i < rb.pmesh->npolys; ++i) {
        // The flag is read from the area before the area is cleared. Query filters choose by flag,
        // and one shared area gives every polygon the same cost.
        rb.pmesh->flags[i] = rb.pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkable : 0;
        rb.pmesh->areas[i] = 0;
    }

    // These are pointers into rb, not copies, so rb must live until dtCreateNavMeshData has packed
    // them into its own block.
    dtNavMeshCreateParams params{};
    params.verts = rb.pmesh->verts;
    params.vertCount = rb.pmesh->nverts;
    params.polys = rb.pmesh->polys;
    params.polyAreas = rb.pmesh->areas;
    params.polyFlags = rb.pmesh->flags;
    params.polyCount = rb.pmesh->npolys;
    params.nvp = rb.pmesh->nvp;
    params.detailMeshes = rb.dmesh->meshes;
    params.detailVerts = rb.dmesh->verts;
    params.detailVertsCount = rb.dmesh->nverts;
    params.detailTris = rb.dmesh->tris;
    params.detailTriCount = rb.dmesh->ntris;
    // In world units here, not in cells as in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, rb.pmesh->bmin);
    rcVcopy(params.bmax, rb.pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The tree lets box searches, such as the one for the nearest polygon, skip most of the tile.
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) fail("detour data (too many vertices?)");

    NavMesh nm;
    nm.settings_ = s;
    nm.boundsMin_ = fromDt(rb.pmesh->bmin);
    nm.boundsMax_ = fromDt(rb.pmesh->bmax);
    nm.adopt(data, size);
    return nm;
}

// Takes over data whether it succeeds or throws, so callers must not free it. After a successful
// init, DT_TILE_FREE_DATA makes the mesh free it.
void NavMesh::adopt(unsigned char* data, int size) {
    mesh_.reset(dtAllocNavMesh());
    if (!mesh_ || dtStatusFailed(mesh_->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);  // a tile that failed to go in still belongs to us
        fail("detour init");
    }
    query_.reset(dtAllocNavMeshQuery());
    // The data is the mesh's by now, so a failure here frees nothing by hand.
    if (!query_ || dtStatusFailed(query_->init(mesh_.get(), kQueryNodes))) fail("query init");
}

bool NavMesh::save(const std::string& path) const {
    // The const reference picks Detour's public getTile; the overload for a non-const mesh is
    // private.
    const dtNavMesh& m = *mesh_;
    const dtMeshTile* tile = m.getTile(0);
    if (tile == nullptr || tile->header == nullptr) return false;
    FileHeader h;
    h.settings = settings_;
    std::memcpy(h.boundsMin, &boundsMin_.x, sizeof h.boundsMin);
    std::memcpy(h.boundsMax, &boundsMax_.x, sizeof h.boundsMax);
    h.dataSize = static_cast<std::uint32_t>(tile->dataSize);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(reinterpret_cast<const char*>(tile->data), tile->dataSize);
    // A failed open or write leaves the stream in a failed state, so this one test covers the
    // steps above.
    return static_cast<bool>(out);
}

std::optional<NavMesh> NavMesh::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    FileHeader h;
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return std::nullopt;
    // The read has overwritten the header's default values, so these tests see what the file
    // holds.
    if (h.magic != kFileMagic || h.version != kFileVersion || h.dataSize == 0) return std::nullopt;
    auto* data = static_cast<unsigned char*>(dtAlloc(h.dataSize, DT_ALLOC_PERM));
    if (data == nullptr) return std::nullopt;
    if (!in.read(reinterpret_cast<char*>(data), h.dataSize)) {
        dtFree(data);
        return std::nullopt;
    }
    NavMesh nm;
    nm.settings_ = h.settings;
    nm.boundsMin_ = fromDt(h.boundsMin);
    nm.boundsMax_ = fromDt(h.boundsMax);
    // adopt() frees the data when it throws, so the handler must not.
    try {
        nm.adopt(data, static_cast<int>(h.dataSize));
    } catch (const std::runtime_error&) {
        return std::nullopt;  // a file of the right size holding no valid tile
    }
    return nm;
}

int NavMesh::polygonCount() const {
    const dtMeshTile* tile = static_cast<const dtNavMesh&>(*mesh_).getTile(0);
    return tile && tile->header ? tile->header->polyCount : 0;
}

std::optional<Vec3> NavMesh::nearestPoint(Vec3 p, Vec3 halfExtents, AreaMask mask) const {
    auto found = detail::nearestPoly(*query_, p, halfExtents, mask);
    if (!found) return std::nullopt;
    return found->position;
}

std::optional<Vec3> NavMesh::nearestPointAnywhere(Vec3 p, AreaMask mask) const {
    auto found = detail::nearestPolyAnywhere(*query_, p, boundsMin_, boundsMax_, mask);
    if (!found) return std::nullopt;
    return found->position;
}

bool NavMesh::isOnMesh(Vec3 p, float verticalTolerance, AreaMask mask) const {
    // Points on an edge count: the mesh's own nearest points lie there.
    constexpr float kEdgeReach = 0.01f;
    // Detour picks polygons whose bounds touch the box, and their nearest point can still lie
    // outside it. So the distance is measured again below: 0.005 off an edge passes, 0.02 does
    // not.
    auto found = detail::nearestPoly(*query_, p, {kEdgeReach, verticalTolerance, kEdgeReach}, mask);
    if (!found) return false;
    Vec3 d = found->position - p;
    return d.x * d.x + d.z * d.z <= kEdgeReach * kEdgeReach && std::fabs(d.y) <= verticalTolerance;
}

// An early return gives a path without corners. Although const, this writes search state into
// query_, so one mesh must not serve searches on several threads at once.
Path NavMesh::findPath(Vec3 from, Vec3 to, AreaMask mask) const {
    Path path;
    auto start = detail::nearestPolyAnywhere(*query_, from, boundsMin_, boundsMax_, mask);
    auto end = detail::nearestPolyAnywhere(*query_, to, boundsMin_, boundsMax_, mask);
    if (!start || !end) return path;
    dtQueryFilter filter = detail::filterFor(mask);
    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int npolys = 0;
    dtStatus st = query_->findPath(start->ref, end->ref, &start->position.x, &end->position.x, &filter,
                                   polys.data(), &npolys, kMaxPathPolys);
    if (dtStatusFailed(st) || npolys == 0) return path;

    Vec3 goal = end->position;
    if (polys[npolys - 1] != end->ref) {
        // The goal cannot be reached: head for the closest point of the last polygon instead.
        query_->closestPointOnPoly(polys[npolys - 1], &end->position.x, &goal.x, nullptr);
    }
    std::vector<float> corners(kMaxCorners * 3);
    int ncorners = 0;
    if (dtStatusFailed(query_->findStraightPath(&start->position.x, &goal.x, polys.data(), npolys,
                                                corners.data(), nullptr, nullptr, &ncorners, kMaxCorners)))
        return path;
    path.corners.reserve(static_cast<std::size_t>(ncorners));
    for (int i = 0; i < ncorners; ++i) path.corners.push_back(fromDt(&corners[i * 3]));
    // A route cut off at kMaxPathPolys also ends in a polygon other than the goal's, and so counts
    // as partial.
    path.status = polys[npolys - 1] == end->ref && !dtStatusDetail(st, DT_PARTIAL_RESULT)
                      ? PathStatus::Complete
                      : PathStatus::Partial;
    return path;
}

SurfaceRayHit NavMesh::raycast(Vec3 from, Vec3 to, AreaMask mask) const {
    SurfaceRayHit out;
    auto start = detail::nearestPolyAnywhere(*query_, from, boundsMin_, boundsMax_, mask);
    if (!start) return out;
    dtQueryFilter filter = detail::filterFor(mask);
    std::vector<dtPolyRef> visited(kMaxPathPolys);
    int nvisited = 0;
    float t = 0;
    float normal[3] = {0, 0, 0};
    // The ray runs in x and z only, so the end takes the start's height and to.y has no effect.
    Vec3 end = {to.x, start->position.y, to.z};
    if (dtStatusFailed(query_->raycast(start->ref, &start->position.x, &end.x, &filter, &t, normal,
                                       visited.data(), &nvisited, kMaxPathPolys)))
        return out;
    out.hit = t <= 1.0f;  // Detour reports FLT_MAX when the ray reached its end
    // t is a fraction of the way: from x 0 to 10, a t of 0.4 stops at 4. It is used only on a hit,
    // since otherwise it is FLT_MAX.
    Vec3 stop = out.hit ? start->position + (end - start->position) * t : end;
    if (nvisited > 0) {
        // The ground may rise or fall along the ray, so the height comes from the last polygon
        // crossed; if that fails, the start's height stays.
        float h = stop.y;
        if (dtStatusSucceed(query_->getPolyHeight(visited[nvisited - 1], &stop.x, &h))) stop.y = h;
    }
    out.position = stop;
    out.normal = out.hit ? fromDt(normal) : Vec3(0);
    // Measured in plan, without the climb.
    out.distance = glm::distance(Vec2(start->position.x, start->position.z), Vec2(stop.x, stop.z));
    return out;
}

namespace detail {

// A polygon passes when it shares at least one flag with the mask, so a polygon with no flags
// never does.
dtQueryFilter filterFor(AreaMask mask) {
    dtQueryFilter f;
    f.setIncludeFlags(mask);
    f.setExcludeFlags(0);
    return f;
}

std::optional<PolyPoint> nearestPoly(const dtNavMeshQuery& q, Vec3 p, Vec3 halfExtents, AreaMask mask) {
    dtQueryFilter filter = filterFor(mask);
    PolyPoint out;
    // Detour reports success even when the box holds no polygon and then leaves the reference at
    // 0, hence the second test.
    if (dtStatusFailed(q.findNearestPoly(&p.x, &halfExtents.x, &filter, &out.ref, &out.position.x)) ||
        out.ref == 0)
        return std::nullopt;
    return out;
}

std::optional<PolyPoint> nearestPolyAnywhere(const dtNavMeshQuery& q, Vec3 p, Vec3 boundsMin, Vec3 boundsMax,
                                             AreaMask mask) {
    // The box that surely holds the whole mesh, seen from p; growing past it finds nothing new.
    Vec3 reach = glm::max(glm::abs(boundsMax - p), glm::abs(p - boundsMin)) + Vec3(1.0f);
    Vec3 extents = NavMesh::kDefaultExtents;
    for (int i = 0; i < kMaxGrowSteps; ++i) {
        if (auto found = nearestPoly(q, p, extents, mask)) return found;
        // Tested after the search, so that the box of full reach is itself searched once before
        // giving up.
        if (glm::all(glm::greaterThanEqual(extents, reach))) break;
        // Doubles each axis but stops at its reach: from 2 with a reach of 151 it goes 4, 8 and so
        // on to 128, then 151. The inner max keeps a small mesh from shrinking the box below the
        // default.
        extents = glm::min(extents * 2.0f, glm::max(reach, NavMesh::kDefaultExtents));
    }
    return std::nullopt;
}

}  // namespace detail

}  // namespace qe::nav
