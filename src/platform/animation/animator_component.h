// Plays an animation controller on a scene object: curves move the object
// and its children, and events call handlers by name on the object.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/player.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/render/scene_render.h"

namespace qe {

class Animator : public Component, public anim::Sink, public PoseWriter {
  public:
    std::string controller;        // a controller file below assets/animations, without ".yaml"
    bool playing = true;           // a disabled animator keeps its place and writes nothing
    bool restartOnEnable = false;  // each showing of the object plays its clips from the start

    void Awake() override;
    void OnEnable() override;
    anim::Player* player() { return player_.get(); }
    void SetInteger(const std::string& name, int v);
    void SetBool(const std::string& name, bool v);
    void SetFloat(const std::string& name, float v);
    void SetTrigger(const std::string& name);
    void Play(const std::string& state);
    int GetInteger(const std::string& name) const;
    std::string state() const;
    // Advances every animator; the engine calls it once a frame, after the frame step.
    static void updateAll(World& world, float dt);
    static void describe(TypeBuilder<Animator>& t);

    void apply(const anim::Channel& channel, const anim::Value& value) override;
    void event(const anim::Event& event) override;

  private:
    // Bones of the object's model, animated by channels on "bones/NAME".
    struct BonePose {
        Vec3 position{0};  // added to the rest position
        Vec3 rotation{0};  // Euler degrees after the rest rotation
        Vec3 scale{1};
    };
    void applyBone(const anim::Channel& channel, const anim::Value& value);
    void writePose() override;
    const gfx::ModelAsset* modelAsset(const MeshModel& model);
    const gfx::ModelAsset* asset_ = nullptr;  // the asset of the model named `assetOf_`
    std::string assetOf_;
    std::vector<BonePose> bones_;
    bool bonesOnly_ = false;          // every channel moves a bone: sampled only when a pose is wanted
    std::vector<int> boneOfChannel_;  // -2 unresolved, -1 not a bone
    GameObject* target(const anim::Channel& channel);
    std::unique_ptr<anim::Player> player_;
    std::vector<ObjRef> bound_;  // by channel index
    std::vector<bool> resolved_;
};

}  // namespace qe
