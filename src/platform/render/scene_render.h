// Components that put objects on screen, and the pass that draws them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/render/island.h"
#include "platform/render/model.h"
#include "platform/render/renderer.h"

namespace qe {

// Writes a model's bone pose on demand: the pose is built only for frames that
// are drawn, and only after the animation has moved.
class PoseWriter {
  public:
    virtual void writePose() = 0;

  protected:
    ~PoseWriter() = default;
};

// A model from assets/models, drawn at this object's transform.
class MeshModel : public Component {
  public:
    std::string model;  // the model's file name without ".yaml"
    Color tint{1, 1, 1, 1};
    bool castShadow = true;
    float contactShadow = 0;  // radius of the soft disc drawn under it; 0 none
    Vec2 uvOffset{0};         // scrolled by the texture helpers
    float emissive = 0;
    // Bone-local pose, set by animation; empty draws the rest pose.
    std::vector<Mat4> pose;
    // The animation on the same object that owes this model a new pose (both go
    // with their object, so the pointer never outlives the writer).
    PoseWriter* poseWriter = nullptr;
    bool poseStale = false;
    const std::vector<Mat4>& currentPose() {
        if (poseStale && poseWriter) {
            poseStale = false;
            poseWriter->writePose();
        }
        return pose;
    }
    void Awake() override;
    static void describe(TypeBuilder<MeshModel>& t);
};

// The camera the frame is drawn from.
class CameraView : public Component {
  public:
    float fov = 40;
    float nearPlane = 0.3f, farPlane = 400;
    bool orthographic = false;  // a flat side view, orthographicSize units from the middle to the top
    float orthographicSize = 5;
    static void describe(TypeBuilder<CameraView>& t);
};

// Day or night light, sky and haze for the scene it sits in.
class Environment : public Component {
  public:
    bool night = false;
    static void describe(TypeBuilder<Environment>& t);
};

// The island's ground, water and merged scenery.
class IslandGround : public Component {
  public:
    int seed = 7;
    void Awake() override;
    const gfx::Island* island() const { return island_.get(); }
    static void describe(TypeBuilder<IslandGround>& t);

  private:
    friend class SceneRenderer;
    // The day and night maps stand on the same island: it is built once per seed
    // and kept, so exchanging the maps neither rebuilds it nor uploads it again.
    std::shared_ptr<const gfx::Island> island_;
};

// Loads models once and keeps their meshes.
class ModelLibrary {
  public:
    struct Entry {
        gfx::ModelAsset asset;
        std::array<gfx::MeshId, gfx::kLodLevels> lods{};
    };
    explicit ModelLibrary(std::string folder) : folder_(std::move(folder)) {}
    // Throws DataError naming the file when the model is missing or broken.
    const Entry& get(const std::string& name, gfx::Renderer* renderer);
    bool exists(const std::string& name) const;

  private:
    std::string folder_;
    std::map<std::string, std::unique_ptr<Entry>> entries_;
};

class SceneRenderer {
  public:
    SceneRenderer(World& world, gfx::Renderer& renderer, ModelLibrary& models)
        : world_(world), renderer_(renderer), models_(models) {}
    // Queues every shown model from the active camera; false when there is no camera.
    bool begin(float aspect);
    // Takes the active camera's view; false when there is none.
    bool updateCamera(float aspect);
    gfx::Camera camera() const { return camera_; }
    // Screen pixels of a world point (z: distance in front of the camera).
    Vec3 worldToScreen(Vec3 p, Vec2 screen);
    // A ray from the camera through a screen point.
    void screenRay(Vec2 point, Vec2 screen, Vec3& origin, Vec3& direction);

  private:
    World& world_;
    gfx::Renderer& renderer_;
    ModelLibrary& models_;
    gfx::Camera camera_;
    Mat4 view_{1}, proj_{1};
    // One upload per island, kept while the renderer lives; islands are never released.
    std::map<const gfx::Island*, std::unique_ptr<gfx::Island::Drawing>> islandDrawings_;
};

}  // namespace qe
