// Models described in YAML: a skeleton of named bones and parts made of
// rounded shapes. Each model is built at three levels of detail; vertices
// follow one bone each (rigid skinning), moved by a palette of bone matrices.
//
//   bones:
//     - {name: root}
//     - {name: crown, parent: root, position: [0, 1.6, 0]}
//   parts:
//     - {name: trunk, shape: cone, size: [0.4, 1.8, 0.4], top: 0.25, position: [0, 0.9, 0],
//        color: "#8a5a3b"}
//     - {name: puff_l, shape: ellipsoid, size: [1, 0.9, 1], position: [0.6, 2, 0], bone: crown,
//        mirror: true}
//
// Shapes: ellipsoid, capsule, cone (top diameter `top`), cylinder, box (edge
// radius `rounding`), lathe (`profile` of [radius, y] points, scaled by size).
// Sizes are full extents in metres, rotations Euler degrees. A mirrored part
// gets a twin across x = 0; a bone named *_l then hands the twin to *_r.
// `glow` (0..1) lights a part at night; `coarser: 1` tessellates a small
// detail one level coarser than the rest.
#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/render/mesh_data.h"

namespace qe::gfx {

inline constexpr int kLodLevels = 3;
inline constexpr int kMaxBones = 32;

// "file:line: parts[2] (leaf): what is wrong".
class ModelError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct Bone {
    std::string name;
    int parent = -1;
    Vec3 position{0};  // rest pose, relative to the parent
    Quat rotation{1, 0, 0, 0};
};

class ModelAsset {
  public:
    static ModelAsset load(const std::string& path);
    static ModelAsset parse(const std::string& yaml, const std::string& sourceName);

    const std::string& name() const { return name_; }
    const std::vector<Bone>& bones() const { return bones_; }
    int boneIndex(const std::string& name) const;  // -1 when missing
    const MeshData& lod(int level) const { return lods_[size_t(level)]; }
    Bounds bounds() const { return bounds_; }
    // The shape of a copy in a crowd, a few pixels tall: the coarsest level at its
    // coarsest shapes, without the parts too small to see at that size.
    const MeshData& crowd() const { return crowd_; }
    // Hands the meshes over to whoever draws them, leaving the bones, the bounds and
    // the palettes: a model's shapes are then kept once, not once here and once there.
    std::array<MeshData, kLodLevels> takeLods();
    MeshData takeCrowd() { return std::move(crowd_); }

    // Bone-local transforms of the rest pose, to be changed by animation.
    std::vector<Mat4> restPose() const;
    // Skinning matrices for a pose of bone-local transforms.
    std::vector<Mat4> palette(const std::vector<Mat4>& localPose) const;

  private:
    std::string name_;
    std::vector<Bone> bones_;
    std::vector<Mat4> inverseRest_;
    MeshData lods_[kLodLevels];
    MeshData crowd_;
    Bounds bounds_;
};

}  // namespace qe::gfx
