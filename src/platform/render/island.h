// The first island, built procedurally: x -40..40, z -50..50 metres, the sea
// at y = 0. A home meadow around the origin, a lake beside it, paths, a sand
// rim, woods and hills, a cottage with a wood pile, fences, rocks, flowers
// and lanterns. Scenery is merged per ground cell into a few meshes with
// three levels of detail; the walkable surface is kept apart for navigation.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/mesh_data.h"
#include "platform/render/model.h"
#include "platform/render/renderer.h"

namespace qe::gfx {

struct IslandLayout {
    Vec2 meadow{0, 0};
    float meadowRadius = 10;
    Vec2 lake{12.5f, 9.5f};
    Vec2 lakeRadii{6.0f, 4.5f};
    Vec3 house{-4.5f, 0, 7.0f};  // x, facing (yaw degrees), z
    Vec2 woodPile{-1.6f, 7.6f};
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
    MeshData water_;
    int heightMapSize_ = 0;
    std::vector<uint8_t> heightMap_;
    Vec2 heightMapMin_{0}, heightMapExtent_{1};
};

}  // namespace qe::gfx
