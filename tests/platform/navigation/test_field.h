// A small meadow with a wall across its middle, baked once for all navigation tests.
#pragma once

#include "platform/navigation/nav_mesh.h"

namespace qe::nav::test {

inline constexpr float kHalfField = 20.0f;
inline constexpr Vec3 kWallMin{-1.0f, 0.0f, -6.0f};
inline constexpr Vec3 kWallMax{1.0f, 2.0f, 6.0f};

inline TriangleSoup meadowSoup() {
    TriangleSoup soup;
    soup.addQuad({-kHalfField, -kHalfField}, {kHalfField, kHalfField}, 0.0f);
    soup.addBox(kWallMin, kWallMax);
    return soup;
}

inline const NavMesh& meadow() {
    static const NavMesh mesh = NavMesh::build(meadowSoup());
    return mesh;
}

// True when p stands inside the wall grown by `grow` on each side.
inline bool insideWall(Vec3 p, float grow) {
    return p.x > kWallMin.x - grow && p.x < kWallMax.x + grow && p.z > kWallMin.z - grow &&
           p.z < kWallMax.z + grow;
}

}  // namespace qe::nav::test
