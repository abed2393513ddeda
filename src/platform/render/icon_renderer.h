// Pictures of models away from the scene: icons with a clear background,
// cards with a soft one, and posed views for contact sheets.
//
//   IconRenderer icons;                       // opens its own headless canvas on first use
//   ModelAsset cow = ModelAsset::load(QUENLORY_ASSET_DIR "/models/animals/21-dairy-cow.yaml");
//   icons.icon(cow).writePng("cow-icon.png");  // 128 x 128, transparent around the animal
//   icons.card(cow).writePng("cow-card.png");  // 256 x 320 on a soft background
//
// ModelPoser turns an animation player's bone channels into a pose, the way
// the scene's animator does, so a sheet or a test can pose a model alone.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/player.h"
#include "platform/render/model.h"
#include "platform/render/renderer.h"

namespace qe::gfx {

// Collects "bones/NAME" channels into bone-local transforms of one model.
class ModelPoser : public anim::Sink {
  public:
    explicit ModelPoser(const ModelAsset& model);
    void apply(const anim::Channel& channel, const anim::Value& value) override;
    void event(const anim::Event&) override {}
    // Back to the rest pose.
    void reset();
    std::vector<Mat4> localPose() const;
    std::vector<Mat4> palette() const { return model_->palette(localPose()); }
    // Bones the channels named that the model lacks.
    const std::vector<std::string>& missingBones() const { return missing_; }

  private:
    struct BonePose {
        Vec3 position{0};  // added to the rest position
        Vec3 rotation{0};  // Euler degrees after the rest rotation
        Vec3 scale{1};
    };
    const ModelAsset* model_;
    std::vector<BonePose> bones_;
    std::vector<int> boneOfChannel_;  // -2 not looked up yet, -1 not a bone of this model
    std::vector<std::string> missing_;
};

// The lowest point of a level of detail in a pose: what stands on the ground.
float lowestPoint(const MeshData& mesh, const std::vector<Mat4>& palette);

struct ViewAngle {
    float yaw = 215;   // around the model; 180 looks at its face (models face +z)
    float pitch = 14;  // above the horizon, degrees
};

class IconRenderer {
  public:
    static constexpr int kIconSize = 128;
    static constexpr int kCardWidth = 256, kCardHeight = 320;

    IconRenderer();
    ~IconRenderer();
    IconRenderer(const IconRenderer&) = delete;
    IconRenderer& operator=(const IconRenderer&) = delete;

    // The model on a clear background, framed to fill the square.
    Image icon(const ModelAsset& model, ViewAngle angle = {});
    // The model standing on a soft background with its shadow under it.
    Image card(const ModelAsset& model, Color background = Color::hex(0xfff1cf), ViewAngle angle = {});
    // A view of `width` x `height` (at most the canvas) with a clear background; `palette` poses the
    // model and null draws the rest pose. `frame` fixes the framing so several poses line up; empty
    // bounds frame this model alone.
    Image view(const ModelAsset& model, const std::vector<Mat4>* palette, int width, int height,
               ViewAngle angle, Bounds frame = {});

  private:
    struct Canvas;
    std::unique_ptr<Canvas> canvas_;
    Canvas& canvas();
};

// Lays one picture over another at (x, y) from the top left, blending by the top one's alpha.
void blit(Image& onto, const Image& picture, int x, int y);
// A blank picture of one colour.
Image filled(int width, int height, Color color);

}  // namespace qe::gfx
