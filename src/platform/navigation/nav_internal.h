// Detour helpers shared by the mesh queries and the agent system.
#pragma once

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <optional>

#include "platform/navigation/nav_mesh.h"

namespace qe::nav::detail {

struct PolyPoint {
    dtPolyRef ref = 0;
    Vec3 position{};
};

dtQueryFilter filterFor(AreaMask mask);
std::optional<PolyPoint> nearestPoly(const dtNavMeshQuery& q, Vec3 p, Vec3 halfExtents, AreaMask mask);
// Grows the search box from the default until it finds a polygon or covers the whole mesh.
std::optional<PolyPoint> nearestPolyAnywhere(const dtNavMeshQuery& q, Vec3 p, Vec3 boundsMin, Vec3 boundsMax,
                                             AreaMask mask);

}  // namespace qe::nav::detail
