// Small components that objects carry for looks alone: a white flash on
// pictures, flowing water, a scrolling texture and an animal's name bar.
#pragma once

#include <string>
#include <vector>

#include "platform/core/registry.h"
#include "platform/core/routine.h"
#include "platform/render/scene_render.h"
#include "platform/ui/widgets.h"

// Flashes the object's picture, or every picture of its hierarchy, with the flash material.
class whiteflash : public qe::Component {
  public:
    static constexpr float kStepSeconds = 0.2f;  // each half of the three-step flash

    float delay = 0.05f;                   // seconds of the one-step flash
    std::string effectMaterial = "white";  // the flash material

    void Start() override;
    void OnDisable() override;

    void FlashWhite();      // one step: flash, then back
    void FlashWhite_zzz();  // three steps over the whole hierarchy

    const std::vector<std::string>& originalMaterials() const { return originalMater; }
    static void describe(qe::TypeBuilder<whiteflash>& t);

  private:
    qe::Routine flashOnce();
    qe::Routine flashThrice();
    void restoreHierarchy();

    qe::Ref<qe::Image> render;
    std::string _originalMater;
    // One slot per object of the hierarchy, pictures or not; the pictures beside them.
    std::vector<std::string> originalMater;
    std::vector<qe::Ref<qe::Image>> flashed_;
    bool hierarchyFlashed_ = false;
};

// Makes a water surface flow: every model drawn with the same mesh scrolls together.
class WaterScroller : public qe::Component {
  public:
    static constexpr float kCrossFlow = 0.1f;  // the sideways drift, against the main flow
    static constexpr float kRefreshSeconds = 0.5f;

    float scrollSpeed = 0.1f;

    void Update() override;
    static void describe(qe::TypeBuilder<WaterScroller>& t);

  private:
    void refreshShared();
    std::vector<qe::Ref<qe::MeshModel>> shared_;
    size_t seenObjects_ = 0;
    double refreshedAt_ = -1;
};

// Scrolls its model's texture along one axis, wrapping to 0 at 1.
class ScrollUV : public qe::Component {
  public:
    enum class Direction { Vertical = 0, Horizontal = 1 };

    float speed = 0;  // offset units per second
    Direction direction = Direction::Vertical;
    qe::Vec2 offset{0};
    float timeSinceLastCalled = 0;
    float delay = 2;  // a frame this long or longer is skipped, so a hitch never jumps the texture

    void Awake() override;
    void Update() override;
    static void describe(qe::TypeBuilder<ScrollUV>& t);

  private:
    qe::Ref<qe::MeshModel> suv;
};

// An animal's name bar: name, level and faith.
class nameBarManager : public qe::Component {
  public:
    qe::Ref<qe::Label> animalLv;
    qe::Ref<qe::Label> animalName;
    qe::Ref<qe::Slider> faithSlider;
    qe::Ref<qe::Label> sliderText;

    void SetText(const std::string& id, int lev);
    void SetFaith(float max, float faith);
    static void describe(qe::TypeBuilder<nameBarManager>& t);
};
