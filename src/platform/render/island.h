// The first island, built procedurally: x -40..40, z -50..50 metres, the sea
// at y = 0. A home meadow around the origin with a lake beside it and a cave
// mound at its western edge; clearings for the village (north-west), the mine
// (north-east, against the hills) and the ranch (south-west); a race track
// looping through the open south-east; paths, a sand rim, woods and hills, a
// cottage with a wood pile, fences, rocks, flowers and lanterns. The
// clearings are plain wild grass: the village, mine and ranch buildings are
// scene props shown when the area opens. Scenery is merged per ground cell
// into a few meshes with three levels of detail; the walkable surface is kept
// apart for navigation.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/mesh_data.h"
#include "platform/render/model.h"
#include "platform/render/renderer.h"

namespace qe::gfx {

// A round patch of ground: a clearing, or the footprint of something animals walk around.
struct Disc {
    Vec2 centre;
    float radius;
};

// A fixed view of a place: the orbit camera looks at `subject` from `distance`
// with the given yaw and pitch (degrees; yaw 0 looks along +z).
struct PlaceView {
    Vec3 subject;
    float yaw, pitch, distance;
    Vec3 eye(float targetHeight = 1) const;
};

struct IslandLayout {
    Vec2 meadow{0, 0};
    float meadowRadius = 10;
    Vec2 lake{12.5f, 9.5f};
    Vec2 lakeRadii{6.0f, 4.5f};
    Vec3 house{-4.5f, 0, 7.0f};  // x, facing (yaw degrees), z
    Vec2 woodPile{-1.6f, 7.6f};
    Vec2 caveMound{-17.0f, 3.5f};  // the cave's mouth opens to the south of it
    float caveMoundRadius = 4.5f;
    Disc village{{-16.0f, 24.0f}, 11.0f};
    Disc mine{{17.0f, 28.0f}, 9.0f};
    Disc ranch{{-16.0f, -24.0f}, 10.5f};
    float villageHeight = 1.3f, mineHeight = 1.6f, ranchHeight = 0.7f;
    // The race course from the start to the finish, long way round; the short
    // race cuts from the third point to the eighth.
    std::vector<Vec2> raceCourse{{1, -12.5f}, {11, -10}, {20, -16}, {28, -26},  {22, -37},
                                 {8, -40},    {-3, -33}, {13, -23}, {2, -18.5f}};
    float trackWidth = 4.2f;
    // Buildings and big props that animals walk around (the cottage is added on its own).
    std::vector<Disc> footprints;
    // Floors that animals walk on but that stay bare sand: the two battle rings.
    std::vector<Disc> floors{{{3.5f, -6.5f}, 3.8f}, {{-10.5f, 19.5f}, 3.8f}};
    // Views that must stay clear of trees.
    std::vector<PlaceView> views;
    Vec2 boatPivot{0, 0};
    float boatRadius = 55;

    IslandLayout();
};

class Island {
  public:
    // Builds the island from the models in `modelDir` (tree_round.yaml, house.yaml...).
    static Island build(const std::string& modelDir, unsigned seed = 7);

    // Ground height at a point: the terrain surface, below 0 under water.
    float height(float x, float z) const;
    const IslandLayout& layout() const { return layout_; }
    // Land the animals may walk on, as triangles (three points each), for the navigation mesh.
    const std::vector<Vec3>& walkableTriangles() const { return walkable_; }
    // True when the straight line between two points passes above the ground and
    // clear of every tree, rock and building of the island's own scenery.
    bool lineOfSight(Vec3 from, Vec3 to) const;

    struct Chunk {
        MeshData lods[kLodLevels];
        bool castsShadow = false;
    };
    const std::vector<Chunk>& chunks() const { return chunks_; }
    // Trees, rocks, the cottage and the like: copies of a few models, drawn instanced.
    struct Group {
        const ModelAsset* model;
        std::vector<Instance> instances;
        float lodScale;
    };
    const std::vector<Group>& groups() const { return groups_; }
    // Where lanterns and windows light the ground at night.
    const std::vector<Vec3>& lamps() const { return lamps_; }
    const MeshData& waterMesh() const { return water_; }
    // The terrain height as a texture for the water's depth and foam.
    int heightMapSize() const { return heightMapSize_; }
    const std::vector<uint8_t>& heightMapRgba() const { return heightMap_; }
    WaterSettings waterSettings(TextureId heightMap) const;

    // Uploads the meshes once and queues them every frame.
    class Drawing {
      public:
        Drawing(const Island& island, Renderer& renderer);
        void draw(Renderer& renderer, float seconds) const;

      private:
        std::vector<DrawItem> items_;
        struct Copies {
            std::array<MeshId, kLodLevels> lods;
            const std::vector<Instance>* instances;
            float lodScale;
        };
        std::vector<Copies> copies_;
        DrawItem water_;
        std::vector<Vec3> lamps_;
    };

  private:
    IslandLayout layout_;
    int columns_ = 0, rows_ = 0;
    Vec2 gridMin_{0};
    float cell_ = 1;
    std::vector<float> heights_;
    std::vector<Vec3> walkable_;
    std::vector<Chunk> chunks_;
    std::vector<std::unique_ptr<ModelAsset>> models_;
    std::vector<Group> groups_;
    std::vector<Vec3> lamps_;
    struct Blocker {
        Vec3 centre;
        float radius;
    };
    std::vector<Blocker> blockers_;
    MeshData water_;
    int heightMapSize_ = 0;
    std::vector<uint8_t> heightMap_;
    Vec2 heightMapMin_{0}, heightMapExtent_{1};
};

}  // namespace qe::gfx
